/*
 * Checks which object a traffic simulation is centred on. A vehicle takes precedence over the
 * player, and the player is remembered meanwhile so that the focus can return to it. The focus
 * changes as soon as it is set, while the simulation's own position catches up when a frame is
 * stepped. Destroyed objects must drop out without being cleared by hand.
 */
#include "packages/traffic_sim/traffic_simulation.h"

#include "engine/core/scene.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using trafficsim::TrafficSimulation;

namespace {
struct Rig {
    engine::testing::World w;
    TrafficSimulation& sim = w.Create("Traffic").AddComponent<TrafficSimulation>();
    engine::Object& player = w.Create("Player");
    engine::Object& car = w.Create("Car");
    Rig() {
        player.transform().SetPosition({10, 0, 5});
        car.transform().SetPosition({-40, 0, 80});
    }
};
}  // namespace

TEST(TrafficSimulation, FollowsPlayerThenVehicleThenPlayerAgain) {
    Rig r;
    EXPECT_EQ(r.sim.focus(), nullptr);
    r.sim.SetPlayer(&r.player.transform());
    r.w.StepFrames(1);
    EXPECT_EQ(r.sim.focus(), &r.player.transform());
    EXPECT_EQ(r.sim.transform().position(), engine::Vector3(10, 0, 5));

    r.sim.SetVehicle(&r.car.transform());
    // Moved after SetVehicle, so the expected z of 90 shows that the position is read during the
    // frame and not stored when the vehicle was set.
    r.car.transform().SetPosition({-40, 0, 90});  // the car drives on
    r.w.StepFrames(1);
    EXPECT_EQ(r.sim.focus(), &r.car.transform());
    EXPECT_EQ(r.sim.transform().position(), engine::Vector3(-40, 0, 90));
    // This point is 110 m from the centre at (-40, 0, 90); the next one is about 264 m away.
    EXPECT_TRUE(r.sim.InRange({-40, 0, 200}));
    EXPECT_FALSE(r.sim.InRange({200, 0, 200}));

    r.sim.ClearVehicle();
    r.w.StepFrames(1);
    EXPECT_EQ(r.sim.focus(), &r.player.transform());
    // The history holds object names in focus order, and the empty focus at the start leaves no
    // entry.
    EXPECT_EQ((r.sim.focusHistory()), (std::vector<std::string>{"Player", "Car", "Player"}));
}

TEST(TrafficSimulation, NewPlayerWhileInAVehicleKeepsTheVehicleFocus) {
    Rig r;
    r.sim.SetVehicle(&r.car.transform());
    r.sim.SetPlayer(&r.player.transform());
    EXPECT_EQ(r.sim.focus(), &r.car.transform());
    r.sim.ClearVehicle();
    EXPECT_EQ(r.sim.focus(), &r.player.transform());
}

TEST(TrafficSimulation, DestroyedVehicleFallsBackToThePlayer) {
    Rig r;
    r.sim.SetPlayer(&r.player.transform());
    r.sim.SetVehicle(&r.car.transform());
    r.w.StepFrames(1);
    // ClearVehicle is not called here. The simulation has to notice the loss itself, and vehicle()
    // must then read null instead of pointing at a destroyed object.
    engine::Destroy(r.car);
    r.w.StepFrames(2);
    EXPECT_EQ(r.sim.focus(), &r.player.transform());
    EXPECT_EQ(r.sim.vehicle(), nullptr);
}

TEST(TrafficSimulation, LostFocusKeepsTheLastCentre) {
    Rig r;
    r.sim.SetFocus(&r.car.transform());
    // This frame lets the centre take the car's position before the car goes. No player was set,
    // so there is nothing to fall back to afterwards.
    r.w.StepFrames(1);
    engine::Destroy(r.car);
    r.w.StepFrames(2);
    EXPECT_EQ(r.sim.focus(), nullptr);
    EXPECT_EQ(r.sim.centre(), engine::Vector3(-40, 0, 80));
}

TEST(TrafficSimulation, InstanceIsTheLiveOneAndClearsOnDestroy) {
    Rig r;
    EXPECT_TRUE(TrafficSimulation::instance == &r.sim);
    // After the next frame r.sim refers to a destroyed component, so the last check goes through
    // the static instance alone.
    engine::Destroy(r.sim.object());
    r.w.StepFrames(1);
    EXPECT_FALSE(TrafficSimulation::instance);
}
