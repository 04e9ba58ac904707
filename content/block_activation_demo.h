// The city-block activation of the gameplay scene: a root "AITrafficPedManager" whose blocks are
// the city's blocks (ids as on their volumes), each listing its buildings and the demo NPCs and
// parked cars that live there (found by name; a missing name is skipped), and a BlockTrigger on
// both player models. Call it after the city, the rig and the demo NPCs are built.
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

// The demo NPCs and cars by block. The police sentry by the spawn is left out: the demo strikes it
// down and a dead NPC listed in a block would be shown again when its block is entered anew.
std::vector<BlockResident> DemoBlockResidents();

AITrafficPedManager& AddBlockActivation(engine::Scene& scene, const City& city, const GameplayRig& rig,
                                        const std::vector<BlockResident>& residents = DemoBlockResidents());

}  // namespace content
