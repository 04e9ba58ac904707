/*
 * Checks that the traffic simulation's focus follows the player: two frames put it on the rig's
 * male character, the enter event moves it to the vehicle passed along, and the exit event brings
 * it back. Both events act at once, with no frame stepped before the check.
 */
#include "content/gameplay_rig.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "gameplay/traffic_sim_adapter.h"
#include "packages/traffic_sim/traffic_simulation.h"

#include <gtest/gtest.h>

namespace {

TEST(TrafficSimAdapter, FollowsTheLivePlayerAndItsVehicle) {
    engine::testing::World w;
    content::GameplayRig rig;
    engine::Ref<engine::Object> car;
    w.Build([&](engine::Scene& s) {
        s.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
        s.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();
        rig = content::BuildGameplayRig(s);
        car = s.CreateObject("car");
    });
    w.StepFrames(2);
    auto& sim = *trafficsim::TrafficSimulation::instance;
    EXPECT_EQ(sim.focus(), &rig.male->transform());
    GameManager::OnEnterVehicleAction.raise(car->transform());
    EXPECT_EQ(sim.focus(), &car->transform());
    GameManager::OnExitVehicleAction.raise();
    EXPECT_EQ(sim.focus(), &rig.male->transform());
}

}  // namespace
