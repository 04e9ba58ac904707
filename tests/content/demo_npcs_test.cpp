// The demo's NPCs in the demo city with the gameplay rig: the sentry notices the player and
// fires, the drivers take the parked cars and drive them round block 2, the park exercisers
// exercise, the patrols walk, and the tally counts the sentry's death.
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/gameplay_rig.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/block_id.h"
#include "npc/car_occupy.h"
#include "npc/npc_ai.h"
#include "npc/npc_car_controller.h"
#include "npc/npc_driver.h"
#include "npc/npc_shooter.h"
#include "npc/park_ped_exersing.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoNpcs, TheCityComesAlive) {
    engine::testing::World w;
    content::DemoNpcs npcs;
    content::GameplayRig rig;
    engine::Vector3 spawn{0.0f};
    w.Build([&](engine::Scene& s) {
        const content::City city = content::BuildCity(s);
        spawn = city.playerSpawn;
        for (const content::CityBlock& block : city.blocks)  // as the gameplay scene has them
            if (block.volume) block.volume->AddComponent<BlockId>().id = block.id;
        rig = content::BuildGameplayRig(s, {.spawn = city.playerSpawn, .ground = false});
        npcs = content::AddDemoNpcs(s, rig.gm.get());
    });
    ASSERT_EQ(npcs.cars.size(), 2u);
    ASSERT_TRUE(npcs.sentry);
    EXPECT_EQ(rig.gm->cars.size(), 2u) << "the parked cars are the drivers' free cars";
    std::vector<engine::Vector3> parked;
    for (auto& car : npcs.cars) parked.push_back(car->transform().position());

    w.StepSeconds(4.0f);
    ASSERT_TRUE(rig.gm->player);
    EXPECT_EQ(npcs.sentry->currentTarget(), nullptr) << "at the spawn the player stands just out of sight";
    // The player walks a few steps north along the sidewalk, toward the sentry.
    rig.gm->player->SetPosition(spawn + engine::Vector3(0, 0, 3));
    w.StepSeconds(6.0f);
    EXPECT_EQ(npcs.sentry->currentTarget(), rig.gm->player.get()) << "the sentry notices the player";
    EXPECT_TRUE(w.log().Contains("Bullet hit " + rig.gm->player->object().name)) << "and fires at it";
    EXPECT_LT(rig.gm->currentHealth, rig.gm->maxHealth);

    w.StepSeconds(18.0f);  // the tally strikes the sentry at 20 s
    EXPECT_TRUE(npcs.sentry->isDead());
    EXPECT_TRUE(w.log().Contains("NPC down: PoliceSentry (police: True), deaths counted: 1"));
    EXPECT_EQ(npcs.tally->deaths(), 1);
    EXPECT_FALSE(npcs.sentry->object().activeSelf()) << "hidden 5 s after its death";

    for (size_t i = 0; i < npcs.cars.size(); ++i) {
        SCOPED_TRACE(npcs.cars[i]->name);
        auto* occupy = npcs.cars[i]->GetComponent<CarOccupy>();
        ASSERT_TRUE(occupy->isOccupied);
        ASSERT_TRUE(occupy->currentUser);
        EXPECT_EQ(occupy->currentUser->GetComponent<NPC_Driver>()->GetCurrentCar(), npcs.cars[i].get());
        EXPECT_TRUE(npcs.cars[i]->GetComponent<NPCCarController>()->isDriving());
        EXPECT_GT(engine::math::Distance(npcs.cars[i]->transform().position(), parked[i]), 15.0f) << "driven off";
    }
    for (auto& ped : npcs.exercisers) {
        SCOPED_TRACE(ped->object().name);
        EXPECT_EQ(ped->object().GetComponent<engine::Animator>()->GetBool("PlayAction"), ped->isExercisePed);
    }
    int walked = 0;
    for (auto& brain : npcs.brains)
        if (brain && brain->currentIndex() > 0) ++walked;
    EXPECT_GE(walked, 4) << "the patrols walk their routes";
    EXPECT_EQ(w.log().Count("NPCCarController missing!"), 0);
    EXPECT_EQ(w.log().Count("No NavMeshAgent!"), 0);
}

}  // namespace
