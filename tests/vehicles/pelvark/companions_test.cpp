/*
 * Tests the helpers that sit around the bicycle: the contact sensor, the controls that park and
 * start it, the targets that hands and feet follow, and the display copy of the wheel friction
 * curves. Parked supplies the demo bike on a ground for the control tests, and the other tests
 * build small scenes of their own. Most checks step the world first, because the helpers update
 * with the frames or physics steps. The control tests also depend on how much time has passed
 * since the first frame.
 */
#include "content/demo_two_wheelers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/pelvark/bike_ik_targets.h"
#include "vehicles/pelvark/contact_provider.h"
#include "vehicles/pelvark/wheel_friction_curve_visual.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

// The sensor test counts single physics steps, which works only if a frame holds exactly one.
engine::testing::WorldOptions OneStepFrames() {
    engine::testing::WorldOptions o;
    o.frameDt = 0.02f;  // one physics step a frame
    return o;
}

// A leave clears the flag without counting who is still inside, so the sensor reports no contact
// for one step although the second sphere never moved. Users of GetContact have to tolerate that
// gap.
TEST(ContactProvider, ALeaveClearsTheContactUntilTheNextStayOfAnotherCollider) {
    World w(OneStepFrames());
    engine::Ref<pelvark::ContactProvider> sensor;
    engine::Ref<engine::Rigidbody> leaver;
    w.Build([&](engine::Scene& s) {
        engine::Object& zone = s.CreateObject("Sensor");
        zone.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        sensor = zone.AddComponent<pelvark::ContactProvider>();
        for (const char* name : {"Leaver", "Stayer"}) {
            engine::Object& o = s.CreateObject(name);
            // The zone reaches from -1 to 1 and each sphere spans 0.4 to 0.8 from its centre, so
            // both are fully inside and do not touch each other.
            o.transform().SetPosition({o.name == "Leaver" ? -0.6f : 0.6f, 0.0f, 0.0f});
            o.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
            auto& rb = o.AddComponent<engine::Rigidbody>();
            // Kinematic bodies are not pulled down by gravity, so the spheres stay put until the
            // test moves one.
            rb.SetIsKinematic(true);
            if (o.name == "Leaver") leaver = rb;
        }
    });
    EXPECT_FALSE(sensor->GetContact());
    w.StepFrames(3);
    ASSERT_TRUE(sensor->GetContact());
    leaver->transform().SetPosition({10.0f, 0.0f, 0.0f});
    w.StepFrames(1);
    EXPECT_FALSE(sensor->GetContact());  // the stayer is still inside
    w.StepFrames(1);
    EXPECT_TRUE(sensor->GetContact());   // its next stay report
}

// The demo's pedal two-wheeler standing on a flat ground.
struct Parked {
    World w{OneStepFrames()};
    engine::Ref<pelvark::BicycleVehicle> bike;
    engine::Ref<pelvark::BicycleControlsExample> controls;
    engine::Ref<engine::Rigidbody> rb;

    // No frame is stepped here: the parking delay counts from the first frame, so each test
    // controls the clock from zero.
    Parked() {
        w.Build([&](engine::Scene& s) {
            engine::Object& ground = s.CreateObject("Ground");
            ground.AddComponent<engine::BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
            ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
            engine::Object& root = content::BuildPedalTwoWheeler(s, {0.0f, 0.0f, 0.0f}, 0.0f);
            bike = root.GetComponent<pelvark::BicycleVehicle>();
            controls = root.GetComponent<pelvark::BicycleControlsExample>();
            rb = root.GetComponent<engine::Rigidbody>();
        });
    }
};

// The two checks at 0.7 s and 0.8 s bracket the delay of 0.75 s. Until then the body is free but
// the vehicle is not in control.
TEST(BicycleControlsExample, ParksThreeQuartersOfASecondAfterItsFirstFrame) {
    Parked p;
    p.w.StepSeconds(0.7f);
    EXPECT_FALSE(p.rb->isKinematic());
    EXPECT_FALSE(p.bike->isInControl());  // handed over every frame: not started yet
    EXPECT_EQ(p.rb->constraints(), engine::RigidbodyConstraints::None);
    p.w.StepSeconds(0.1f);
    EXPECT_TRUE(p.rb->isKinematic());
    p.w.StepSeconds(5.0f);
    EXPECT_TRUE(p.rb->isKinematic());
    EXPECT_TRUE(p.controls->baseparticles->isPlaying());
}

// Started at 0.3 s and checked at 1.3 s, well past the 0.75 s mark: a park that is still pending
// when the engine starts must not take effect later.
TEST(BicycleControlsExample, StartedBeforeTheParkStaysUnderItsRider) {
    Parked p;
    p.w.StepSeconds(0.3f);
    p.controls->startEngine();
    p.w.StepSeconds(1.0f);
    EXPECT_FALSE(p.rb->isKinematic());
    EXPECT_TRUE(p.controls->controllingBike);
    EXPECT_TRUE(p.bike->isInControl());
}

TEST(BicycleControlsExample, StartHidesTheIdleEffectAndFreezesTheRollWhileGrounded) {
    Parked p;
    // Past the parking delay, so the start below has to undo the kinematic state and not merely
    // prevent it.
    p.w.StepSeconds(1.0f);
    ASSERT_TRUE(p.rb->isKinematic());
    // The string must match the method's name, so renaming startEngine means changing it here as
    // well.
    ASSERT_TRUE(p.controls->CallMethod("startEngine"));  // bound by name to the start control
    EXPECT_FALSE(p.rb->isKinematic());
    EXPECT_FALSE(p.controls->baseparticles->isPlaying());
    EXPECT_FALSE(p.controls->baseparticles->object().activeSelf());
    // The roll is frozen only while the bike reports ground contact, so the released body gets two
    // steps before the check.
    p.w.StepFrames(2);
    ASSERT_TRUE(p.bike->OnGround());
    EXPECT_EQ(p.rb->constraints(), engine::RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(p.bike->isInControl());

    // Lifted off the ground: the roll is free in the solver (and still imposed by the vehicle).
    p.rb->transform().SetPosition({0.0f, 3.0f, 0.0f});
    // Two steps are too short for the bike to fall back from 3 m, so it is still airborne when
    // checked.
    p.w.StepFrames(2);
    EXPECT_FALSE(p.bike->OnGround());
    EXPECT_EQ(p.rb->constraints(), engine::RigidbodyConstraints::None);
}

// The targets take the world position of the grip or pedal. For the left hand the rotation is the
// grip's local Euler angles plus the offset: (10, 0, 0) and (0, 0, 90) give (10, 0, 90).
TEST(BikeIKTargets, HandsFollowTheGripsWithTheirOffsetsAndFeetThePedals) {
    World w;
    engine::Ref<pelvark::BikeIKTargets> ik;
    w.Build([&](engine::Scene& s) {
        engine::Object& bike = s.CreateObject("Bike");
        bike.transform().SetPosition({5.0f, 0.0f, 2.0f});
        auto make = [&](const char* name, engine::Transform* parent) -> engine::Transform& {
            return s.CreateObject(name, parent).transform();
        };
        engine::Transform& handle = make("Handle", &bike.transform());
        handle.SetLocalPosition({0.0f, 1.0f, 0.5f});
        // This turn separates local from world rotation: if the hand followed the grip's world
        // rotation, these 20 degrees would appear in the result and fail the check.
        handle.SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
        engine::Transform& gripL = make("GripL", &handle);
        gripL.SetLocalPosition({-0.3f, 0.0f, 0.0f});
        gripL.SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
        auto& c = bike.AddComponent<pelvark::BikeIKTargets>();
        c.handleLeft = gripL;
        c.handleRight = make("GripR", &handle);
        c.pedalLeft = make("PedalL", &bike.transform());
        c.pedalLeft->SetLocalPosition({-0.2f, 0.3f, 0.0f});
        c.leftHandTarget = make("LeftHand", nullptr);
        c.leftHandRotation = {0.0f, 0.0f, 90.0f};
        c.rightHandTarget = make("RightHand", nullptr);
        c.leftFootTarget = make("LeftFoot", nullptr);
        // rightFootTarget and pedalRight unset: skipped.
        ik = c;
    });
    w.StepFrames(1);
    EXPECT_TRUE(engine::math::Approximately(ik->leftHandTarget->position(), ik->handleLeft->position(), 1e-5f));
    EXPECT_TRUE(engine::math::Approximately(ik->rightHandTarget->position(), ik->handleRight->position(), 1e-5f));
    EXPECT_TRUE(engine::math::Approximately(ik->leftFootTarget->position(), ik->pedalLeft->position(), 1e-5f));
    EXPECT_LT(engine::math::Angle(ik->leftHandTarget->localRotation(), engine::math::Euler(10.0f, 0.0f, 90.0f)), 0.01f);
    // The right foot has neither target nor pedal, and that must not log an error.
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

// Each curve has three keys: the origin, the extremum and the asymptote. The wheel's fifth value,
// the stiffness of 3, does not scale them, so the extremum key stays at 0.1 and 2.0.
TEST(WheelFrictionCurveVisual, ThreeKeyCurvesFollowTheWheels) {
    World w;
    engine::Ref<pelvark::WheelFrictionCurveVisual> visual;
    engine::Ref<engine::WheelCollider> front;
    w.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("Bike");
        front = s.CreateObject("Front", &o.transform()).AddComponent<engine::WheelCollider>();
        auto& v = o.AddComponent<pelvark::WheelFrictionCurveVisual>();
        v.front = front;  // no rear wheel: its curves stay empty
        visual = v;
    });
    EXPECT_TRUE(visual->front_Forward_FrictionCurve.keys.empty());
    using Key = pelvark::FrictionDisplayCurve::Key;
    front->SetForwardFriction({0.1f, 2.0f, 0.5f, 1.5f, 3.0f});
    // Called directly, before any frame has run, so this checks the method itself; the frame
    // update is checked further down.
    visual->CreateCurves();
    EXPECT_EQ(visual->front_Forward_FrictionCurve.keys, (std::vector<Key>{{0.0f, 0.0f}, {0.1f, 2.0f}, {0.5f, 1.5f}}));
    const engine::WheelFrictionCurve side = front->sidewaysFriction();
    EXPECT_EQ(visual->front_Side_FrictionCurve.keys,
              (std::vector<Key>{{0.0f, 0.0f}, {side.extremumSlip, side.extremumValue}, {side.asymptoteSlip, side.asymptoteValue}}));
    front->SetForwardFriction({0.2f, 1.0f, 0.9f, 0.8f, 1.0f});
    w.StepFrames(1);  // rebuilt every frame
    EXPECT_EQ(visual->front_Forward_FrictionCurve.keys[1], (Key{0.2f, 1.0f}));
    EXPECT_TRUE(visual->rear_Forward_FrictionCurve.keys.empty());
    EXPECT_TRUE(visual->rear_Side_FrictionCurve.keys.empty());
    // Evaluated at compile time, so a curve size without height breaks the build and not just this
    // test.
    static_assert(pelvark::WheelFrictionCurveVisual::kCurveSize.height() > 0.0f);
}

}  // namespace
