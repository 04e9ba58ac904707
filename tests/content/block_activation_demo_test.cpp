// The demo's block activation in the demo city: the player starts in block 5, so the other blocks'
// buildings and NPCs are hidden; walking into block 6 brings its buildings and patrols back; the
// NPC drivers and their cars are in no block; the block trigger rides along in a car.
#include "content/block_activation_demo.h"
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/demo_traffic.h"
#include "content/props_demo.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "npc/ai_traffic_ped_manager.h"
#include "npc/block_id.h"
#include "npc/block_trigger.h"
#include "npc/kinematic_traffic_car.h"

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

struct DemoCity {
    engine::testing::World w;
    content::GameplayRig rig;
    content::CityOptions options;
    content::DemoTraffic traffic;

    DemoCity() {
        options.volumeLayer = content::kBlockVolumeLayer;  // as the gameplay scene has them
        w.Build([&](engine::Scene& s) {
            const content::City city = content::BuildCity(s, options);
            for (const content::CityBlock& block : city.blocks)
                if (block.volume) block.volume->AddComponent<BlockId>().id = block.id;
            rig = content::BuildGameplayRig(s, {.spawn = city.playerSpawn, .ground = false});
            rig.male->layer = rig.female->layer = 8;  // the player models' layer
            content::AddDemoNpcs(s, rig.gm.get());
            traffic = content::AddDemoTraffic(s, *rig.gm, options);
            content::AddDemoProps(s, options);
            content::AddBlockActivation(s, city, rig);
        });
    }
};

TEST(BlockActivationDemo, TheBlocksThatHoldThePlayerAreShown) {
    DemoCity d;
    engine::testing::World& w = d.w;
    content::GameplayRig& rig = d.rig;
    const content::CityOptions& options = d.options;
    ASSERT_TRUE(AITrafficPedManager::instance);
    EXPECT_EQ(AITrafficPedManager::instance->blocks.size(), 9u);
    EXPECT_FALSE(w.log().Contains("AddBlockActivation: no object")) << "every demo resident is found";
    w.StepSeconds(0.5f);
    ASSERT_TRUE(rig.gm->player);
    EXPECT_EQ(rig.gm->activeBlockIDs, std::vector<int>{5});
    EXPECT_TRUE(Shown("City/Buildings/Block5"));
    EXPECT_TRUE(Shown("NPCs/PoliceSentry"));
    for (const char* hidden : {"City/Buildings/Block6", "City/Buildings/Block1", "NPCs/ArmedNPC_B6_1",
                               "NPCs/ParkPed_1", "Football"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    for (const char* roaming : {"NPCs/DriverNPC_2", "NPCCars/ParkedCar_1", "NPCCars/ParkedCar_2"})
        EXPECT_TRUE(Shown(roaming)) << roaming << " is in no block";

    rig.gm->player->SetPosition(content::BlockCenter(options, 6) + engine::Vector3(-26.0f, 0.0f, 0.0f));
    w.StepSeconds(0.2f);
    EXPECT_EQ(rig.gm->activeBlockIDs, std::vector<int>{6});
    EXPECT_TRUE(Shown("City/Buildings/Block6"));
    EXPECT_TRUE(Shown("NPCs/ArmedNPC_B6_1"));
    EXPECT_TRUE(Shown("NPCs/ArmedNPC_B6_2"));
    EXPECT_FALSE(Shown("City/Buildings/Block5"));
    EXPECT_FALSE(Shown("NPCs/ArmedNPC_B8_1"));
}

// The block trigger sits on an always-active carrier that follows the car the player drives:
// after a ride from block 5 into block 2 and the exit there, the list holds exactly block 2.
TEST(BlockActivationDemo, AfterARideIntoAnotherBlockOnlyThatBlockIsListed) {
    DemoCity d;
    GameManager& gm = *d.rig.gm;
    EXPECT_EQ(d.rig.male->GetComponent<BlockTrigger>(), nullptr) << "not on the player models";
    EXPECT_EQ(d.rig.female->GetComponent<BlockTrigger>(), nullptr);
    engine::Object* carrier = engine::Find("BlockTriggerCarrier");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->layer, content::kBlockTriggerLayer);
    d.w.StepSeconds(0.5f);
    ASSERT_EQ(gm.activeBlockIDs, std::vector<int>{5});

    gm.EnterCar(d.traffic.cars[0]->GetComponent<CarIndex>()->carIndex);  // the parked first car by the spawn
    d.w.StepSeconds(1.2f);
    ASSERT_TRUE(gm.currentCarr);
    ASSERT_FALSE(gm.player->object().activeSelf()) << "the model is hidden during the ride";
    // The ride: the drivable car goes down the west road into block 2.
    engine::Object& car = *gm.currentCarr;
    car.transform().SetPosition(content::BlockCenter(d.options, 2) + engine::Vector3(-33.0f, 0.6f, 12.0f));
    d.w.StepSeconds(0.5f);
    EXPECT_EQ(gm.activeBlockIDs, std::vector<int>{2}) << "during the ride";
    EXPECT_TRUE(Shown("City/Buildings/Block2"));
    EXPECT_FALSE(Shown("City/Buildings/Block5"));

    gm.ExitCar();
    d.w.StepSeconds(1.5f);
    ASSERT_TRUE(gm.player->object().activeSelf());
    EXPECT_EQ(gm.activeBlockIDs, std::vector<int>{2}) << "on foot again, beside the car";
    EXPECT_TRUE(Shown("City/Buildings/Block2"));
    EXPECT_FALSE(Shown("City/Buildings/Block5"));
    EXPECT_GT(d.w.log().Count("player enter wotj n;pcl"), 1);
}

}  // namespace
