/*
 * Switches each block's objects on or off by whether the block's id is in the given list.
 */
#include "npc/ai_traffic_ped_manager.h"

#include <algorithm>

void AITrafficPedManager::Awake() { instance = this; }

void AITrafficPedManager::UpdateBlocks(std::vector<int> activeBlockIDs) {
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int id = blocks[b].blockID;
        const bool active = std::find(activeBlockIDs.begin(), activeBlockIDs.end(), id) != activeBlockIDs.end();
        // Both bounds are tested on each pass, because a callback run by SetActive may shrink
        // either list.
        for (size_t i = 0; b < blocks.size() && i < blocks[b].objectsInBlock.size(); ++i) {
            const engine::Ref<engine::Object> obj = blocks[b].objectsInBlock[i];  // a copy: SetActive may edit the list
            if (obj) obj->SetActive(active);
        }
    }
}
