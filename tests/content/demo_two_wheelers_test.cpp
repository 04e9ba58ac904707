/*
 * Rides a bicycle and a scooter through the demo city by on-screen pedals, axes and keys, and
 * checks how they park, move, lean and stand. Every test builds its own Demo, whose constructor
 * builds the city, looks the vehicles up by object name and lets time pass until both are parked.
 * A test then steps the world, directly or through Play, and reads positions, roll and the log
 * afterwards. An input set in one step of Play stays in force until a later step changes it.
 */
#include "content/city.h"
#include "content/demo_two_wheelers.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "packages/motorbike/motorbike_controller.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/scooty_controller.h"
#include "vehicles/scooty_ui_manager.h"
#include "vehicles/touch_button_scooty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using engine::testing::World;

namespace {

// DeltaAngle turns the Euler angle into a signed lean: 350 degrees comes back as -10. Without it a
// slight lean to one side would fail the limits on std::fabs below.
float Roll(const engine::Transform& t) { return engine::math::DeltaAngle(0.0f, t.localEulerAngles().z); }

// The demo city with the two-wheelers of the gameplay scene.
struct Demo {
    World w;
    // The same options go to the city, the two-wheelers and RoadLine, so a test measures against
    // the road that was built.
    content::CityOptions city;
    engine::Ref<pelvark::BicycleVehicle> bike;
    engine::Ref<ScootyController> scooter;
    engine::Ref<ScootyUIManager> manager;

    Demo() {
        w.Build([&](engine::Scene& s) {
            content::BuildCity(s, city);
            content::AddDemoTwoWheelers(s, city);
        });
        // These names have to match the ones AddDemoTwoWheelers gives its objects.
        bike = engine::UI::FindElement("PedalTwoWheeler")->GetComponent<pelvark::BicycleVehicle>();
        scooter = engine::UI::FindElement("TestModeScooter")->GetComponent<ScootyController>();
        manager = engine::UI::FindElement("ScootyUIManager")->GetComponent<ScootyUIManager>();
        w.StepSeconds(2.5f);  // both have parked themselves by now
    }
    // Plays timed UI or input actions, each at its time (s) from now.
    void Play(float length, std::initializer_list<std::pair<float, std::function<void()>>> steps) {
        // The step times count from the start of Play while StepSeconds takes a duration, so each
        // round advances by the difference: steps at 0.2 and 0.4 run 0.2 s each. Steps have to be
        // listed in ascending time, or the difference turns negative.
        float t = 0.0f;
        for (const auto& [at, act] : steps) {
            w.StepSeconds(at - t);
            t = at;
            act();
        }
        // Runs what is left after the last action: with length 10 and a last step at 7, the brake
        // acts for 3 s.
        w.StepSeconds(length - t);
    }
};

TEST(DemoTwoWheelers, OneControllerEachAndTheSceneRule) {
    Demo d;
    engine::Object& bikeRoot = d.bike->object();
    engine::Object& scooterRoot = d.scooter->object();
    EXPECT_EQ(bikeRoot.GetComponent<ScootyController>(), nullptr);
    EXPECT_EQ(bikeRoot.GetComponent<motorbike::MotorbikeController>(), nullptr);
    EXPECT_EQ(scooterRoot.GetComponent<pelvark::BicycleVehicle>(), nullptr);
    EXPECT_EQ(scooterRoot.GetComponent<motorbike::MotorbikeController>(), nullptr);
    EXPECT_TRUE(d.scooter->isTesting);
    EXPECT_GT(d.bike->turnSmoothing, 0.0f);
    EXPECT_GT(d.bike->leanSmoothing, 0.0f);
    EXPECT_GT(d.bike->steerReductorAmmount, 0.0f);
    // The pedals act through this manager, so its active vehicle is the one the later taps move.
    EXPECT_EQ(d.manager->activeScooty.get(), d.bike.get());
    EXPECT_TRUE(bikeRoot.CompareTag("Untagged") || bikeRoot.tag.empty());  // not a world scooter

    std::set<TouchButtonScooty::ButtonType> types;
    for (TouchButtonScooty* pedal : engine::UI::FindElement("TwoWheelerPedals")->GetComponentsInChildren<TouchButtonScooty>()) {
        EXPECT_EQ(pedal->manager.get(), d.manager.get());
        types.insert(pedal->type);
    }
    // The set drops repeats, so 5 means five different kinds of pedal; a doubled kind in place of
    // a missing one would give 4.
    EXPECT_EQ(types.size(), 5u);
    EXPECT_TRUE(d.w.log().Count("Kestrune WARNING") == 0);
    // Both parked on their own: the bike 0.75 s, the scooter 2 s after the first frame.
    EXPECT_TRUE(d.bike->rb()->isKinematic());
    // Kinematic is how these tests read "parked": forces and gravity do not move such a body.
    EXPECT_TRUE(d.scooter->rb()->isKinematic());
}

TEST(DemoTwoWheelers, TheDemoRidesStayOnTheOuterRoadAndUpright) {
    Demo d;
    // One value serves both rides: the bike travels along x and is compared in z, the scooter
    // travels along z and is compared in x.
    const float outer = content::RoadLine(d.city, 0);
    const engine::Vector3 bikeStart = d.bike->transform().position();
    float maxRoll = 0.0f;
    // Roll is sampled only when a step calls this, so maxRoll is the largest of the samples and
    // not the peak of the ride.
    auto watch = [&] { maxRoll = std::max(maxRoll, std::fabs(Roll(d.bike->transform()))); };
    using engine::UI;
    // Left is held for 0.5 s, right for 1 s and left for 0.5 s again, so the turns roughly cancel
    // and the bike keeps to the road.
    d.Play(10.0f, {{0.2f, [] { UI::Tap("TwoWheelerPedals/startEngine"); }},
                   {0.4f, [] { UI::PointerDown("TwoWheelerPedals/Gas"); }},
                   {4.0f, [] { UI::PointerDown("TwoWheelerPedals/Left"); }},
                   {4.5f, [&] { watch(); UI::PointerUp("TwoWheelerPedals/Left"); UI::PointerDown("TwoWheelerPedals/Right"); }},
                   {5.0f, watch},
                   {5.5f, [&] { watch(); UI::PointerUp("TwoWheelerPedals/Right"); UI::PointerDown("TwoWheelerPedals/Left"); }},
                   {6.0f, [&] { watch(); UI::PointerUp("TwoWheelerPedals/Left"); }},
                   {7.0f, [] { UI::PointerUp("TwoWheelerPedals/Gas"); UI::PointerDown("TwoWheelerPedals/Brake"); }}});
    const engine::Vector3 bikeEnd = d.bike->transform().position();
    EXPECT_GT(bikeEnd.x - bikeStart.x, 40.0f);
    EXPECT_LT(std::fabs(bikeEnd.z - outer), 6.0f);  // still on the 12 m road
    EXPECT_LT(d.bike->currentSpeed(), 0.1f);
    EXPECT_LE(maxRoll, d.bike->maxLeanAngle + 0.5f);
    // The lower bound shows that the bike did lean; one that ignored the steering would pass the
    // upper bound alone.
    EXPECT_GT(maxRoll, 10.0f);
    EXPECT_TRUE(d.w.log().Contains("PedalTwoWheeler speed"));
    EXPECT_TRUE(d.w.log().Contains("PedalTwoWheeler stopped"));

    const engine::Vector3 scooterStart = d.scooter->transform().position();
    float scooterRoll = 0.0f;
    auto watchScooter = [&] { scooterRoll = std::max(scooterRoll, std::fabs(Roll(d.scooter->transform()))); };
    // The scooter is driven by axes and the space key. A fifth of full steering goes one way from
    // 3.0 to 4.0 s and the other way until 5.2 s; the throttle ends at 5.7 s, where space goes
    // down for 3.5 s.
    d.Play(9.5f, {{0.2f, [] { UI::Tap("TestScooterControls/StartEngine"); }},
                  {0.5f, [] { engine::Input::SetAxis("Vertical", 1.0f); }},
                  {3.0f, [&] { watchScooter(); engine::Input::SetAxis("Horizontal", 0.2f); }},
                  {3.5f, watchScooter},
                  {4.0f, [&] { watchScooter(); engine::Input::SetAxis("Horizontal", -0.2f); }},
                  {4.6f, watchScooter},
                  {5.2f, [&] { watchScooter(); engine::Input::SetAxis("Horizontal", 0.0f); }},
                  {5.7f, [&] { watchScooter(); engine::Input::SetAxis("Vertical", 0.0f); engine::Input::SetKey("space", true); }},
                  {9.2f, [] { engine::Input::SetKey("space", false); }}});
    const engine::Vector3 scooterEnd = d.scooter->transform().position();
    EXPECT_GT(scooterEnd.z - scooterStart.z, 25.0f);
    EXPECT_LT(std::fabs(scooterEnd.x - outer), 6.0f);
    // The centre of mass below the tyres makes it a pendulum: it swings into the turns and back.
    EXPECT_LT(scooterRoll, 35.0f);
    // Swinging up to 35 degrees is allowed on the way, but after the stop the scooter has to stand
    // upright again.
    EXPECT_LT(std::fabs(Roll(d.scooter->transform())), 2.0f);
    EXPECT_LT(engine::math::Magnitude(d.scooter->rb()->velocity()), 0.2f);
    EXPECT_TRUE(d.w.log().Contains("TestModeScooter stopped"));
    EXPECT_EQ(d.w.log().CountLevel(engine::LogLevel::Warning), 0);
}

TEST(DemoTwoWheelers, TenIdleMinutesLeaveThemParkedInPlace) {
    Demo d;
    const engine::Vector3 bike = d.bike->transform().position(), scooter = d.scooter->transform().position();
    // A slow creep would add up here: 0.01 m in 600 s allows less than 0.02 mm a second.
    d.w.StepSeconds(600.0f);
    EXPECT_LT(engine::math::Distance(d.bike->transform().position(), bike), 0.01f);
    EXPECT_LT(engine::math::Distance(d.scooter->transform().position(), scooter), 0.01f);
    EXPECT_LT(std::fabs(Roll(d.bike->transform())), 0.5f);
    EXPECT_FALSE(d.w.log().Contains("speed"));
    EXPECT_EQ(d.w.log().CountLevel(engine::LogLevel::Warning), 0);
}

TEST(DemoTwoWheelers, StartedAndLeftStandingTheBikeStaysUpForMinutes) {
    Demo d;
    engine::UI::Tap("TwoWheelerPedals/startEngine");
    d.w.StepSeconds(1.0f);
    // A body that is still kinematic could not fall over, and the five minutes below would prove
    // nothing.
    ASSERT_FALSE(d.bike->rb()->isKinematic());
    // Taken after the first second, so settling on the wheels does not count as drift.
    const engine::Vector3 start = d.bike->transform().position();
    d.w.StepSeconds(300.0f);
    EXPECT_LT(std::fabs(Roll(d.bike->transform())), 0.5f);
    EXPECT_LT(engine::math::Distance(d.bike->transform().position(), start), 0.5f);
    EXPECT_TRUE(d.bike->OnGround());
}

}  // namespace
