// The city-block activation of the gameplay scene: a root "AITrafficPedManager" whose blocks are
// the city's blocks (ids as on their volumes), each listing its buildings and the demo NPCs and
// props that live there (found by name; a missing name is skipped), and the root
// "BlockTriggerCarrier": an always-active object on kBlockTriggerLayer with a kinematic body, a
// small trigger, BlockTrigger and BlockTriggerFollower, which keeps it at the vehicle the player
// moves with or at the live player. Call it after the city, the rig, the demo NPCs and props are
// built; the block layers' collision matrix is set here too (SetBlockLayerCollisions).
#pragma once

#include "content/city.h"
#include "content/gameplay_rig.h"

#include <string>
#include <vector>

class AITrafficPedManager;

namespace content {

struct BlockResident {
    std::string name;  // an object's name, searched in the whole scene (inactive included)
    int block = 0;
};

// The demo NPCs and props by block. Left out: the police sentry by the spawn (the demo strikes it
// down, and a dead NPC listed in a block would be shown again when its block is entered anew),
// and the NPC drivers and the cars they take, which roam the city (a driven car must not vanish
// with the block it started in).
std::vector<BlockResident> DemoBlockResidents();

// The carrier of BlockTrigger, at `at`.
engine::Object& BuildBlockTriggerCarrier(engine::Scene& scene, const engine::Vector3& at);

AITrafficPedManager& AddBlockActivation(engine::Scene& scene, const City& city, const GameplayRig& rig,
                                        const std::vector<BlockResident>& residents = DemoBlockResidents());

}  // namespace content
