// The demo's traffic in the real city: the loop cars keep driving round block 5, and the play
// script's car sequence (walk to the parked car, take it over, drive south, leave it, drive a
// spawned car) works with the taps and holds the script sends, at the script's times.
#include "content/city.h"
#include "content/demo_traffic.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"
#include "gameplay/game_manager.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/car_physics/car_physics_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::testing::World;
using engine::Vector3;

namespace {

// Shared set-up for both tests. The world is declared first, so it is destroyed last, after the
// handles to what was built in it.
struct Demo {
    World w;
    content::City city;
    content::GameplayRig rig;
    content::DemoTraffic traffic;
    Demo() {
        w.Build([&](engine::Scene& s) {
            city = content::BuildCity(s);
            content::RigOptions o;
            o.spawn = city.playerSpawn;
            // The city already supplies the ground.
            o.ground = false;
            rig = content::BuildGameplayRig(s, o);
            traffic = content::AddDemoTraffic(s, *rig.gm);
        });
    }
    // Runs `fn` at each time (seconds since the start, in order), as a play script does.
    void Play(const std::vector<std::pair<float, std::function<void()>>>& lines) {
        // Times are absolute, and only the gap to the previous line is stepped: 3.0 after 3.0 runs
        // at once, 3.4 after 3.0 steps 0.4 s. An earlier time would pull the clock back and make
        // the lines after it run late.
        float now = 0.0f;
        for (const auto& [at, fn] : lines) {
            if (at > now) w.StepSeconds(at - now);
            now = at;
            fn();
        }
    }
};

// Unlike activeSelf, this is also false when a parent is inactive, so a button on a hidden canvas
// counts as not active. A missing object gives false too.
bool Active(const char* name) {
    engine::Object* o = engine::FindIncludingInactive(name);
    return o && o->activeInHierarchy();
}

}  // namespace

TEST(DemoTraffic, LoopCarsKeepDrivingRoundTheCentreBlock) {
    Demo d;
    const size_t n = d.traffic.cars.size();
    ASSERT_EQ(n, 5u);
    ASSERT_EQ(d.rig.gm->cars.size(), n);
    ASSERT_EQ(d.rig.gm->driveCarList.size(), n);
    std::vector<int> laps(n, 0), last(n, 0);
    for (int second = 0; second < 100; ++second) {
        d.w.StepSeconds(1.0f);
        // Starts at 1 because car 0 is the parked one, checked after the loop.
        for (size_t i = 1; i < n; ++i) {
            const KinematicTrafficCar& car = *d.traffic.cars[i];
            // The waypoint index falls only when the route starts over, so a drop since the last
            // second, say from 3 to 0, counts as one lap.
            if (car.currentIndex() < last[i]) ++laps[i];
            last[i] = car.currentIndex();
            // Block 5 reaches 30 m from the origin, so the limit of 27 lets a car cut 3 m over the
            // kerb.
            const Vector3 p = car.transform().position();
            // On the ring road round the centre block (corners may brush the kerb).
            ASSERT_TRUE(std::abs(p.x) > 27.0f || std::abs(p.z) > 27.0f) << "car " << i << " left the road";
        }
    }
    for (size_t i = 1; i < n; ++i) EXPECT_GE(laps[i], 2) << "car " << i;
    EXPECT_LT(d.traffic.cars[0]->transform().position().z, -17.0f) << "the parked car stays put";
}

TEST(DemoTraffic, ScriptedCarSequence) {
    Demo d;
    GameManager& gm = *d.rig.gm;
    const engine::Ref<engine::Object> parked = d.traffic.cars[0]->object();
    // Declared outside the script because three of its lines share it: the one at 12.3 s fills it,
    // those at 15.0 s and 17.0 s read it.
    engine::Ref<engine::Object> spawned;
    // An axis or a pressed button holds its value until a later line releases it, so the time
    // between two lines is how long the input lasts: 2 s north, 0.4 s west, 3.5 s of throttle.
    d.Play({
        {1.0f, [] { engine::Input::SetAxis("Vertical", 1.0f); }},
        {3.0f, [] { engine::Input::SetAxis("Vertical", 0.0f); }},
        {3.0f, [] { engine::Input::SetAxis("Horizontal", -1.0f); }},
        {3.4f, [] { engine::Input::SetAxis("Horizontal", 0.0f); }},
        {3.5f, [&] { ASSERT_TRUE(Active("carEnterbutton")) << "the walk north and a step west reached the parked car"; }},
        {3.6f, [] { engine::UI::Tap("carEnterbutton"); }},
        {5.0f,
         [&] {
             EXPECT_TRUE(Active("exitcarbutton"));
             EXPECT_FALSE(parked->activeSelf());
             // Taking the car over is a swap: the traffic car is hidden and the twin at the same
             // index becomes the current car.
             EXPECT_TRUE(gm.currentCarr == d.traffic.twins[0]);
         }},
        {5.1f, [] { engine::UI::PointerDown("Canvas/carcanvas/throttleButton"); }},
        {8.6f, [] { engine::UI::PointerUp("Canvas/carcanvas/throttleButton"); }},
        {8.6f, [] { engine::UI::PointerDown("Canvas/carcanvas/handbrakeButton"); }},
        {10.1f, [] { engine::UI::PointerUp("Canvas/carcanvas/handbrakeButton"); }},
        {10.2f,
         [&] {
             // Measured before the tap, since leaving the car empties currentCarr.
             EXPECT_LT(gm.currentCarr->transform().position().z, -40.0f) << "driven south into block 2";
             engine::UI::Tap("exitcarbutton");
         }},
        {11.7f,
         [&] {
             EXPECT_TRUE(Active("playercanvas"));
             EXPECT_FALSE(gm.currentCarr);
             EXPECT_FALSE(parked->activeSelf()) << "the traffic car taken stays hidden";
             EXPECT_TRUE(gm.isNewTrafficCar) << "the player stands at the new-traffic vehicle";
             EXPECT_TRUE(Active("carEnterbutton"));
         }},
        {11.8f, [] { engine::UI::Tap("carEnterbutton"); }},
        {12.3f,
         [&] {
             EXPECT_TRUE(gm.isEnteredInNewTraffic);
             EXPECT_TRUE(Active("driveCarCam"));
             EXPECT_FALSE(Active("NewTrafficVehicle"));
             // Looked up by its clone name, as the car exists only once the player has entered the
             // new-traffic vehicle.
             spawned = engine::Find("NewTrafficDriveCar(Clone)");
             ASSERT_TRUE(spawned);
         }},
        {12.4f, [] { engine::UI::PointerDown("Canvas/carcanvas/throttleButton"); }},
        {14.4f, [] { engine::UI::PointerUp("Canvas/carcanvas/throttleButton"); }},
        {14.5f,
         [&] {
             // In the spawned car the enter button also serves as the exit, where the first car
             // used exitcarbutton.
             EXPECT_TRUE(Active("carEnterbutton")) << "the car button leaves the spawned car";
             engine::UI::Tap("carEnterbutton");
         }},
        {15.0f,
         [&] {
             EXPECT_FALSE(gm.isEnteredInNewTraffic);
             EXPECT_TRUE(Active("playercanvas"));
             // Only 0.5 s after the exit tap, the car must still be showing; the next line looks
             // again 2.5 s after the tap.
             EXPECT_TRUE(spawned->activeSelf());
         }},
        {17.0f, [&] { EXPECT_FALSE(spawned->activeSelf()) << "hidden 2 s after the exit"; }},
    });
    EXPECT_EQ(d.w.log().Count("Car swap aborted"), 0);
    EXPECT_EQ(d.w.log().Count("refused"), 0);
}
