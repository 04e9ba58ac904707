// The demo's block activation in the demo city: the player starts in block 5, so the other blocks'
// buildings and NPCs are hidden; walking into block 6 brings its buildings and patrols back.
#include "content/block_activation_demo.h"
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/ai_traffic_ped_manager.h"
#include "npc/block_id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the object's own active flag, not its parents'. The lookup has to include inactive
// objects, since hidden ones are what the test asks about; a path that finds nothing also gives
// false.
bool Shown(const std::string& path) {
    engine::Object* o = engine::FindIncludingInactive(path);
    return o && o->activeSelf();
}

TEST(BlockActivationDemo, TheBlocksThatHoldThePlayerAreShown) {
    engine::testing::World w;
    content::GameplayRig rig;
    content::CityOptions options;
    options.volumeLayer = 11;  // as the gameplay scene has them
    w.Build([&](engine::Scene& s) {
        const content::City city = content::BuildCity(s, options);
        // The volume carries the same number as its block, which is what activeBlockIDs is
        // compared with below. A block may come without a volume, hence the check.
        for (const content::CityBlock& block : city.blocks)
            if (block.volume) block.volume->AddComponent<BlockId>().id = block.id;
        rig = content::BuildGameplayRig(s, {.spawn = city.playerSpawn, .ground = false});
        content::AddDemoNpcs(s, rig.gm.get());
        // Added after the NPCs, because the log check below expects each resident to be found by
        // then.
        content::AddBlockActivation(s, city, rig);
    });
    ASSERT_TRUE(AITrafficPedManager::instance);
    EXPECT_EQ(AITrafficPedManager::instance->blocks.size(), 9u);
    EXPECT_FALSE(w.log().Contains("AddBlockActivation: no object")) << "every demo resident is found";
    w.StepSeconds(0.5f);
    ASSERT_TRUE(rig.gm->player);
    // Compares the whole list, so a second active block would fail it as well as a wrong one.
    EXPECT_EQ(rig.gm->activeBlockIDs, std::vector<int>{5});
    EXPECT_TRUE(Shown("City/Buildings/Block5"));
    EXPECT_TRUE(Shown("NPCs/PoliceSentry"));
    for (const char* hidden : {"City/Buildings/Block6", "City/Buildings/Block1", "NPCs/ArmedNPC_B6_1",
                               "NPCs/ParkPed_1", "NPCs/DriverNPC_2", "NPCCars/ParkedCar_1"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    // Block 6 is centred 72 m east of block 5 and reaches 30 m each way, so 26 m west of its
    // centre is x = 46, 4 m inside its edge at x = 42.
    rig.gm->player->SetPosition(content::BlockCenter(options, 6) + engine::Vector3(-26.0f, 0.0f, 0.0f));
    w.StepSeconds(0.2f);
    EXPECT_EQ(rig.gm->activeBlockIDs, std::vector<int>{6});
    EXPECT_TRUE(Shown("City/Buildings/Block6"));
    EXPECT_TRUE(Shown("NPCs/ArmedNPC_B6_1"));
    EXPECT_TRUE(Shown("NPCs/ArmedNPC_B6_2"));
    EXPECT_FALSE(Shown("City/Buildings/Block5"));
    // Block 8's patrol stays hidden, so the move brings back block 6's residents and not everyone.
    EXPECT_FALSE(Shown("NPCs/ArmedNPC_B8_1"));
}

}  // namespace
