// GameManager: city-block activation. The ids of the block volumes that hold the player, in the
// order of entry and each once; every change asks the block manager to show and hide the blocks.
#include "gameplay/game_manager.h"

#include "npc/ai_traffic_ped_manager.h"

#include <algorithm>

void GameManager::AddBlock(int id) {
    if (std::find(activeBlockIDs.begin(), activeBlockIDs.end(), id) != activeBlockIDs.end()) return;
    activeBlockIDs.push_back(id);
    UpdateTraffic();
}

void GameManager::RemoveBlock(int id) {
    auto it = std::find(activeBlockIDs.begin(), activeBlockIDs.end(), id);
    if (it == activeBlockIDs.end()) return;
    activeBlockIDs.erase(it);
    UpdateTraffic();
}

void GameManager::UpdateTraffic() {
    if (AITrafficPedManager::instance) AITrafficPedManager::instance->UpdateBlocks(activeBlockIDs);
}
