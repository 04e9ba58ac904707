/*
 * Drives the on-screen pedals with simulated pointer events and checks three things: the state
 * left in the manager, the lines logged, and what arrives at a bicycle. Most tests start from the
 * Pedals fixture, while the last one builds ground and a complete vehicle. A press or release is
 * followed by a stepped frame before its result is read. One frame is enough for the manager's
 * state, but a vehicle sees the change only in the physics step of the frame after that.
 */
#include "content/demo_two_wheelers.h"
#include "content/ui_helpers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/scooty_ui_manager.h"
#include "vehicles/touch_button_scooty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::testing::World;
using Type = TouchButtonScooty::ButtonType;

namespace {

// The pedal bridge and its five pedals on a canvas, plus a pedal of an unknown type and one
// without a manager; no vehicle unless a test adds one.
engine::testing::WorldOptions OneStepFrames() {
    engine::testing::WorldOptions o;
    o.frameDt = 0.02f;  // one physics step a frame
    return o;
}

struct Pedals {
    // Declared first so that it is destroyed last: the references below go before the world that
    // holds their objects.
    World w{OneStepFrames()};
    engine::Ref<ScootyUIManager> manager;
    engine::Ref<engine::Object> canvas;

    Pedals() {
        w.Build([&](engine::Scene& s) {
            ScootyUIManager& m = content::BuildScootyUIManager(s);
            canvas = content::BuildScootyPedals(s, m, nullptr);
            // The value is cast in to give a pedal a type that should trigger no action;
            // UnknownTypeAndMissingManagerOnlyLogTheDown depends on that.
            Add(s, "Unknown", static_cast<Type>(7), &m);
            Add(s, "Orphan", Type::Gas, nullptr);
            manager = m;
        });
        w.StepFrames(1);
    }
    // Parents the pedal to the canvas, so canvas must be set before the first call; Down and Up
    // find the pedal by its path under that parent.
    void Add(engine::Scene&, const std::string& name, Type type, ScootyUIManager* m) {
        auto& pedal = content::MakeImage(canvas->transform(), name).object().AddComponent<TouchButtonScooty>();
        pedal.type = type;
        // A null m leaves the pedal's manager reference unassigned, which is how the Orphan pedal
        // is made.
        if (m) pedal.manager = *m;
    }
    // Returns after the frame that delivers the press, so the manager's state can be read at once;
    // a vehicle needs one more frame.
    void Down(const std::string& name) {
        engine::UI::PointerDown("TwoWheelerPedals/" + name);
        w.StepFrames(1);
    }
    void Up(const std::string& name) {
        engine::UI::PointerUp("TwoWheelerPedals/" + name);
        w.StepFrames(1);
    }
};

struct Event {
    const char* pedal;
    bool down;
};

// The manager keeps one value per axis, not a set of held pedals. Gas down gives 1, Reverse down
// then gives -1, and Gas up gives 0 although Reverse is still held.
TEST(TouchPedals, LastPedalEventWins) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        float vertical, horizontal;
        bool brake;
    };
    const std::vector<Case> cases = {
        {"gas held", {{"Gas", true}}, 1.0f, 0.0f, false},
        {"gas released while reverse held", {{"Gas", true}, {"Reverse", true}, {"Gas", false}}, 0.0f, 0.0f, false},
        {"reverse after gas", {{"Gas", true}, {"Reverse", true}}, -1.0f, 0.0f, false},
        {"gas clears the brake", {{"Brake", true}, {"Gas", true}}, 1.0f, 0.0f, false},
        {"reverse clears the brake", {{"Brake", true}, {"Reverse", true}}, -1.0f, 0.0f, false},
        {"brake after gas keeps the throttle", {{"Gas", true}, {"Brake", true}}, 1.0f, 0.0f, true},
        {"brake released", {{"Brake", true}, {"Brake", false}}, 0.0f, 0.0f, false},
        {"right released while left held", {{"Left", true}, {"Right", true}, {"Right", false}}, 0.0f, 0.0f, false},
        {"left then right", {{"Left", true}, {"Right", true}}, 0.0f, 1.0f, false},
        {"left released", {{"Left", true}, {"Left", false}}, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no held pedal or axis value carries over to the next
        // one.
        Pedals p;
        for (const Event& e : c.events) e.down ? p.Down(e.pedal) : p.Up(e.pedal);
        // Exact comparison works because the expected values are 0, 1 and -1, which a float holds
        // without rounding.
        EXPECT_EQ(p.manager->vertical(), c.vertical) << c.what;
        EXPECT_EQ(p.manager->horizontal(), c.horizontal) << c.what;
        EXPECT_EQ(p.manager->brake(), c.brake) << c.what;
    }
}

TEST(TouchPedals, GasLogsDownThenGasTwice) {
    Pedals p;
    // Drops whatever building the scene logged, so the counts below cover the pedal events only.
    p.w.log().Clear();
    p.Down("Gas");
    std::vector<std::string> ours;
    // Keeps just the lines that start with the prefix, so unrelated log output cannot upset the
    // comparison of order.
    for (const auto& line : p.w.log().Lines())
        if (line.text.rfind("pointer is", 0) == 0) ours.push_back(line.text);
    EXPECT_EQ(ours, (std::vector<std::string>{"pointer is down", "pointer is gas", "pointer is gas"}));
    p.Up("Gas");
    p.Down("Reverse");
    p.Up("Reverse");
    // Three lines from the gas press plus one from the reverse press make 4, so neither release
    // may log a matching line.
    EXPECT_EQ(p.w.log().Count("pointer is"), 4);  // the reverse pedal logs its down only
}

TEST(TouchPedals, UnknownTypeAndMissingManagerOnlyLogTheDown) {
    Pedals p;
    // Gas is held first to make a wrong release visible: if either odd pedal cleared the axis,
    // vertical would fall from 1 to 0.
    p.Down("Gas");
    p.w.log().Clear();
    p.Down("Unknown");
    p.Up("Unknown");
    EXPECT_EQ(p.w.log().Count("pointer is down"), 1);
    EXPECT_EQ(p.w.log().Count("pointer is gas"), 0);
    EXPECT_EQ(p.manager->vertical(), 1.0f);  // its pointer-up released nothing

    p.Down("Orphan");
    p.Up("Orphan");
    // The count is cumulative, as the log was not cleared after the Unknown pedal: one down from
    // each.
    EXPECT_EQ(p.w.log().Count("pointer is down"), 2);
    EXPECT_EQ(p.w.log().Count("pointer is gas"), 0);
    EXPECT_EQ(p.manager->vertical(), 1.0f);
    EXPECT_EQ(p.w.log().CountLevel(engine::LogLevel::Error), 0);
}

TEST(TouchPedals, PedalHiddenWhileHeldIsReleased) {
    Pedals p;
    p.Down("Gas");
    p.Down("Left");
    ASSERT_EQ(p.manager->vertical(), 1.0f);
    // Only the Gas object is deactivated, so the Left pedal must keep its -1 until the canvas
    // itself is hidden.
    engine::UI::FindElement("TwoWheelerPedals/Gas")->SetActive(false);
    p.w.StepFrames(1);
    EXPECT_EQ(p.manager->vertical(), 0.0f);
    EXPECT_EQ(p.manager->horizontal(), -1.0f);
    p.canvas->SetActive(false);  // hiding the whole canvas releases the rest
    p.w.StepFrames(1);
    EXPECT_EQ(p.manager->horizontal(), 0.0f);
    EXPECT_TRUE(p.w.log().Contains("(deactivated while held)"));
}

TEST(TouchPedals, SelectScootyTakesTheBicycleOnTheObjectAndKeepsThePedals) {
    Pedals p;
    engine::Ref<pelvark::BicycleVehicle> first, second;
    engine::Ref<engine::Object> plain;
    p.w.Build([&](engine::Scene& s) {
        // No wheels or contacts are assigned, which the vehicle's null checks allow; the test
        // reads only its inputs and braking flag.
        first = s.CreateObject("BikeA").AddComponent<pelvark::BicycleVehicle>();
        second = s.CreateObject("BikeB").AddComponent<pelvark::BicycleVehicle>();
        plain = s.CreateObject("NoBike");
    });
    p.w.StepFrames(1);
    p.Down("Gas");
    p.Down("Right");
    // Nothing selected yet: the pedals hold their state and drive nothing.
    EXPECT_EQ(first->verticalInput, 0.0f);

    p.manager->SelectScooty(&first->object());
    EXPECT_TRUE(p.w.log().Contains("Scooty Selected: BikeA (pelvark::BicycleVehicle)"));
    p.w.StepFrames(1);
    EXPECT_EQ(first->verticalInput, 1.0f);
    EXPECT_EQ(first->horizontalInput, 1.0f);

    p.manager->SelectScooty(&second->object());
    p.Down("Brake");
    p.w.StepFrames(1);  // the press lands after the physics step of its frame
    EXPECT_EQ(second->VerticalInput(), 1.0f);  // the held gas carried over
    EXPECT_TRUE(second->braking);
    EXPECT_FALSE(first->braking);

    p.w.log().Clear();
    // An object without a bicycle clears the active vehicle and logs an empty name, the same line
    // a null selection gives.
    p.manager->SelectScooty(plain.get());
    EXPECT_FALSE(p.manager->activeScooty);
    p.manager->SelectScooty(nullptr);
    const auto lines = p.w.log().Lines();
    // An assertion that stops the test, because the next lines index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Scooty Selected: ");
    EXPECT_EQ(lines[1].text, "Scooty Selected: ");
}

// The demo's pedal two-wheeler on a flat ground: a pointer-down on Gas reaches the rear motor in
// the next physics step once the vehicle is started.
TEST(TouchPedals, GasPressReachesTheRearMotorAtTheNextPhysicsStep) {
    World w(OneStepFrames());
    engine::Ref<pelvark::BicycleVehicle> bike;
    engine::Ref<pelvark::BicycleControlsExample> controls;
    w.Build([&](engine::Scene& s) {
        engine::Object& ground = s.CreateObject("Ground");
        ground.AddComponent<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        // The box is 1 high, so lowering it by 0.5 puts its top face at y = 0, the height the
        // vehicle is placed at.
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ScootyUIManager& m = content::BuildScootyUIManager(s);
        engine::Object& root = content::BuildPedalTwoWheeler(s, {0.0f, 0.0f, 0.0f}, 0.0f);
        bike = root.GetComponent<pelvark::BicycleVehicle>();
        controls = root.GetComponent<pelvark::BicycleControlsExample>();
        m.activeScooty = bike;
        content::BuildScootyPedals(s, m, controls.get());
    });
    // Five frames are 0.1 s, well short of the 0.75 s park delay, so the tap comes before the body
    // would be parked.
    w.StepFrames(5);
    engine::UI::Tap("TwoWheelerPedals/startEngine");
    w.StepFrames(2);
    ASSERT_TRUE(controls->controllingBike);
    engine::WheelCollider* rear = bike->rearWheel.get();
    ASSERT_EQ(rear->motorTorque(), 0.0f);

    engine::UI::PointerDown("TwoWheelerPedals/Gas");
    w.StepFrames(1);  // delivered in this frame's input step, after its physics step
    EXPECT_EQ(rear->motorTorque(), 0.0f);
    w.StepFrames(1);
    // A held Gas gives a vertical input of 1, so the torque is the full motorForce; the front
    // wheel gets none because only the rear is driven.
    EXPECT_FLOAT_EQ(rear->motorTorque(), bike->motorForce);
    EXPECT_EQ(bike->frontWheel->motorTorque(), 0.0f);

    engine::UI::PointerUp("TwoWheelerPedals/Gas");
    // The first frame delivers the release and the second runs the physics step that writes the
    // zero torque.
    w.StepFrames(2);
    EXPECT_EQ(rear->motorTorque(), 0.0f);
}

}  // namespace
