/*
 * Drives a BicycleVehicle one physics step at a time and compares its torques, steer, lean, slip
 * verdicts and suspension values with numbers worked out by hand. AirBike hangs a bare bike in the
 * air for the control and lean maths; LockedBike rolls the demo bike on a ground with one wheel
 * braked, for the slip verdicts. Both run on a World whose frame equals one physics step, so a
 * test sets inputs, steps a frame and reads the getters. Changes made between steps show up in
 * those getters only after the next step.
 */
#include "content/demo_two_wheelers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/world.h"
#include "engine/text/number_format.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/pelvark/contact_provider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::testing::World;
using pelvark::BicycleVehicle;

namespace {

// With a frame as long as one physics step, StepFrames(n) means n steps. The per-step blend
// fractions expected below (smoothing 5 gives 0.5, 10 gives 1) depend on this length.
engine::testing::WorldOptions OneStepFrames() {
    engine::testing::WorldOptions o;
    o.frameDt = 0.02f;  // one physics step a frame
    return o;
}

// Folds the 0 to 360 Euler reading into a signed angle, so a roll read as 355 compares as -5.
float Roll(const engine::Transform& t) { return engine::math::DeltaAngle(0.0f, t.localEulerAngles().z); }

// A BicycleVehicle on a body high in the air without gravity: the wheels touch nothing and a
// velocity or pose set by the test is what its next physics step reads.
struct AirBike {
    // Declared first, so it is built before the references below and destroyed after them.
    World w{OneStepFrames()};
    engine::Ref<BicycleVehicle> bike;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::WheelCollider> front, rear;
    engine::Ref<engine::Transform> handle;

    // `setup` runs after the default wiring and before the first frame, so it can override any
    // value set here and the vehicle starts with the changed one.
    explicit AirBike(const std::function<void(BicycleVehicle&)>& setup = {}) {
        w.Build([&](engine::Scene& s) {
            engine::Object& root = s.CreateObject("AirBike");
            root.transform().SetPosition({0.0f, 100.0f, 0.0f});
            auto& body = root.AddComponent<engine::Rigidbody>();
            // The presets scale by this mass: a spring factor of 23.33 becomes 2333.
            body.SetMass(100.0f);
            body.SetUseGravity(false);
            body.SetAngularDrag(0.0f);
            root.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.5f, 1.4f});
            front = s.CreateObject("FrontWheel", &root.transform()).AddComponent<engine::WheelCollider>();
            rear = s.CreateObject("RearWheel", &root.transform()).AddComponent<engine::WheelCollider>();
            handle = s.CreateObject("Handle", &root.transform()).transform();
            auto& b = root.AddComponent<BicycleVehicle>();
            b.frontWheel = front;
            b.rearWheel = rear;
            b.handle = handle;
            // The lean test expects this 0.6 as the height of the body's centre of mass once the
            // bike turns.
            b.COG = {0.0f, 0.6f, 0.0f};
            if (setup) setup(b);
            bike = b;
            rb = body;
        });
        // One frame passes here so that the vehicle has started before a test changes its inputs
        // or pose.
        w.StepFrames(1);
    }
    // Sets the body's velocity and roll and runs one physics step.
    void Step(const engine::Vector3& velocity, float roll = NAN) {
        // Velocity and spin are overwritten before the step, so nothing left over from an earlier
        // step reaches the numbers under test.
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(engine::Vector3(0.0f));
        // NAN stands for "leave the roll as it is", since 0 is a roll a test may ask for. It has
        // to be detected with isnan, as NAN compares unequal even to itself.
        if (!std::isnan(roll)) {
            // Pitch and yaw are read back and written unchanged; only the roll is replaced.
            engine::Vector3 e = bike->transform().localEulerAngles();
            bike->transform().SetLocalEulerAngles({e.x, e.y, roll});
        }
        w.StepFrames(1);
    }
};

// Throttle becomes rear motor torque at 50 per unit, so -0.5 gives -25. The hand brake cuts the
// motor and splits 100 by the two brake powers: 0.7 and 0.3 give 70 in front and 30 at the rear.
TEST(BicycleVehicle, EngineAndBrakeMapping) {
    struct Case {
        float vertical;
        bool braking;
        float frontPower, rearPower;
        float rearMotor, frontBrake, rearBrake;
    };
    for (const Case& c : {Case{1.0f, false, 1.0f, 1.0f, 50.0f, 0.0f, 0.0f}, Case{-0.5f, false, 1.0f, 1.0f, -25.0f, 0.0f, 0.0f},
                          Case{1.0f, true, 1.0f, 1.0f, 0.0f, 100.0f, 100.0f},  // full throttle while braking
                          Case{0.0f, true, 0.7f, 0.3f, 0.0f, 70.0f, 30.0f}, Case{0.0f, false, 0.7f, 0.3f, 0.0f, 0.0f, 0.0f}}) {
        AirBike a([&](BicycleVehicle& b) {
            b.frontBrakePower = c.frontPower;
            b.rearBrakePower = c.rearPower;
        });
        a.bike->SetInputs(c.vertical, 0.0f);
        a.bike->SetHandBrake(c.braking);
        a.Step({0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(a.rear->motorTorque(), c.rearMotor) << c.vertical << " " << c.braking;
        EXPECT_FLOAT_EQ(a.front->brakeTorque(), c.frontBrake) << c.vertical << " " << c.braking;
        EXPECT_FLOAT_EQ(a.rear->brakeTorque(), c.rearBrake) << c.vertical << " " << c.braking;
        // The front wheel stays undriven in every case, including reverse and braking.
        EXPECT_EQ(a.front->motorTorque(), 0.0f);
    }
}

// The first step, in control, sets a torque of 50 and a steer. Control is then taken away and
// every input reversed, so a value that still followed the inputs would visibly change in the
// second step.
TEST(BicycleVehicle, OutOfControlKeepsTheLastTorquesAndNeitherSteersNorLeans) {
    AirBike a([](BicycleVehicle& b) {
        b.turnSmoothing = 10.0f;
        b.leanSmoothing = 10.0f;
    });
    a.bike->SetInputs(1.0f, 0.5f);
    a.Step({0.0f, 0.0f, 3.0f});
    const float steer = a.bike->currentSteeringAngle();
    // With a steer of zero the later equality check would pass without proving anything.
    ASSERT_NE(steer, 0.0f);
    a.bike->InControl(false);
    a.bike->SetInputs(-1.0f, -1.0f);
    a.bike->SetHandBrake(true);
    // The roll of 12 is chosen away from upright: if the vehicle still imposed its lean, the body
    // would not read 12 afterwards.
    a.Step({0.0f, 0.0f, 4.0f}, 12.0f);
    EXPECT_FLOAT_EQ(a.rear->motorTorque(), 50.0f);
    EXPECT_EQ(a.rear->brakeTorque(), 0.0f);
    EXPECT_EQ(a.bike->currentSteeringAngle(), steer);
    EXPECT_NEAR(Roll(a.bike->transform()), 12.0f, 1e-3f);  // the roll is not imposed
    EXPECT_FLOAT_EQ(a.bike->currentSpeed(), 4.0f);         // but the speed still updates
}

// The rows fit 45 - 40 x speed x reductor / 30, held between 5 and 45. At 5 m/s with reductor 3
// that is 45 - 20 = 25; at 10 m/s it reaches the floor of 5 and 20 m/s goes no lower. A reductor
// of zero or less leaves the full 45.
TEST(BicycleVehicle, SteeringLimitNarrowsWithSpeed) {
    struct Case {
        float speed, reductor, limit;
    };
    for (const Case& c : {Case{0.0f, 3.0f, 45.0f}, Case{5.0f, 3.0f, 25.0f}, Case{10.0f, 3.0f, 5.0f}, Case{20.0f, 3.0f, 5.0f},
                          Case{15.0f, 1.0f, 25.0f}, Case{20.0f, 0.0f, 45.0f}, Case{20.0f, -2.0f, 45.0f}}) {
        AirBike a([&](BicycleVehicle& b) {
            b.steerReductorAmmount = c.reductor;
            b.turnSmoothing = 10.0f;  // factor 1: the steer reaches the limit in one step
        });
        a.bike->SetInputs(0.0f, -1.0f);
        // The velocity points sideways, along x, while the body faces z: the limit narrows with
        // the size of the velocity and not with its forward part.
        a.Step({c.speed, 0.0f, 0.0f});
        EXPECT_NEAR(a.bike->current_maxSteeringAngle(), c.limit, 1e-4f) << c.speed << " " << c.reductor;
        EXPECT_NEAR(a.bike->currentSteeringAngle(), -c.limit, 1e-4f) << c.speed << " " << c.reductor;
        EXPECT_NEAR(a.front->steerAngle(), -c.limit, 1e-4f);
    }
}

// Each step covers a fixed fraction of the remaining distance to the target. Values above 10 clamp
// to the whole distance and negative ones to none, so the steer can neither overshoot nor run away
// from its target.
TEST(BicycleVehicle, TurnSmoothingSetsHowFarTheSteerMovesPerStep) {
    struct Case {
        float smoothing, fraction;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{5.0f, 0.5f}, Case{10.0f, 1.0f}, Case{30.0f, 1.0f}, Case{-4.0f, 0.0f}}) {
        AirBike a([&](BicycleVehicle& b) { b.turnSmoothing = c.smoothing; });
        a.bike->SetInputs(0.0f, 1.0f);
        a.Step({0.0f, 0.0f, 0.0f});
        EXPECT_NEAR(a.bike->currentSteeringAngle(), 45.0f * c.fraction, 1e-4f) << c.smoothing;
        a.Step({0.0f, 0.0f, 0.0f});
        // What remains after two steps is (1 - fraction) squared. For smoothing 5 the steer goes
        // 0, 22.5, 33.75.
        const float after2 = 45.0f * (1.0f - (1.0f - c.fraction) * (1.0f - c.fraction));
        EXPECT_NEAR(a.bike->currentSteeringAngle(), after2, 1e-3f) << c.smoothing;
        // This holds even for smoothing 0, where the steer itself stays at 0, so the lean target
        // does not wait for the smoothed steer.
        EXPECT_FLOAT_EQ(a.bike->targetLeanAngle(), -45.0f);  // steering right leans to negative roll
    }
}

// No input is set, and a steer input of zero is what selects the righting branch. Roll 10 is
// halved to 5 in one step; -10 and 350 are the same pose and must give the same lean.
TEST(BicycleVehicle, StraightAheadRightsTheBodyFromItsActualRoll) {
    struct Case {
        float roll;       // the body's roll before the step, degrees
        float lean;       // currentLeanAngle after it
    };
    // k = 0.5. A roll of -10 reads back as 350: the blend goes the short way, to 355.
    for (const Case& c : {Case{10.0f, 5.0f}, Case{-10.0f, 355.0f}, Case{350.0f, 355.0f}, Case{0.0f, 0.0f}}) {
        AirBike a([](BicycleVehicle& b) { b.leanSmoothing = 5.0f; });
        const engine::Vector3 com = a.rb->centerOfMass();
        a.Step({0.0f, 0.0f, 8.0f}, c.roll);
        EXPECT_NEAR(a.bike->currentLeanAngle(), c.lean, 1e-3f) << c.roll;
        // Compared as an angle difference because the transform may report the same pose as 355 or
        // as -5.
        EXPECT_NEAR(engine::math::DeltaAngle(c.lean, a.bike->transform().localEulerAngles().z), 0.0f, 1e-3f) << c.roll;
        EXPECT_EQ(a.rb->centerOfMass(), com);  // straight ahead leaves the centre of mass alone
    }
}

TEST(BicycleVehicle, TurningLeanStartsFromTheRollBelowTwoMetresPerSecondElseFromTheLastLean) {
    AirBike a([](BicycleVehicle& b) {
        b.turnSmoothing = 10.0f;
        b.leanSmoothing = 5.0f;
        b.maxLeanAngle = 30.0f;
    });
    // Three different values show that turning replaces the height alone: y becomes the 0.6 of COG
    // while x and z keep 0.1 and 0.3.
    a.rb->SetCenterOfMass({0.1f, 0.2f, 0.3f});
    a.bike->SetInputs(0.0f, 1.0f);
    // Below 2 m/s: the start is the roll 10 pulled 5 % upright (9.5), then halfway to -30.
    a.Step({0.0f, 0.0f, 1.0f}, 10.0f);
    // In numbers: 9.5 - 19.75 = -10.25.
    EXPECT_NEAR(a.bike->currentLeanAngle(), 9.5f + (-30.0f - 9.5f) * 0.5f, 1e-3f);
    EXPECT_TRUE(engine::math::Approximately(a.rb->centerOfMass(), engine::Vector3(0.1f, 0.6f, 0.3f), 1e-6f));
    // At 2 m/s: it goes on from the last lean, whatever the body's roll is now.
    const float last = a.bike->currentLeanAngle();
    // Exactly 2 m/s already belongs to the fast branch. From -10.25 the lean goes to -20.125;
    // starting from the body's roll of 20 would end far from that, so the check tells the two
    // branches apart.
    a.Step({0.0f, 0.0f, 2.0f}, 20.0f);
    EXPECT_NEAR(a.bike->currentLeanAngle(), last + (-30.0f - last) * 0.5f, 1e-3f);
    EXPECT_NEAR(Roll(a.bike->transform()), a.bike->currentLeanAngle(), 1e-3f);
}

TEST(BicycleVehicle, TurningLeanBlendsTheShortWayAcrossZero) {
    // The last lean read back near 360 (-5) and a left turn target of +30: the blend crosses 0.
    AirBike a([](BicycleVehicle& b) {
        b.turnSmoothing = 10.0f;
        b.leanSmoothing = 5.0f;
        b.maxLeanAngle = 30.0f;
    });
    a.Step({0.0f, 0.0f, 5.0f}, -10.0f);  // straight: lean 355
    ASSERT_NEAR(a.bike->currentLeanAngle(), 355.0f, 1e-3f);
    a.bike->SetInputs(0.0f, -1.0f);
    a.Step({0.0f, 0.0f, 5.0f});
    // wrap(-325) is 35, and half of it is 17.5. The stored lean becomes 372.5 and is not folded
    // back below 360, so code reading currentLeanAngle has to accept values past a full turn.
    EXPECT_NEAR(a.bike->currentLeanAngle(), 355.0f + 17.5f, 1e-3f);  // 355 + wrap(30 - 355) x 0.5
    EXPECT_NEAR(Roll(a.bike->transform()), 12.5f, 1e-3f);
}

// Half input steers to 22.5 at once, as the steer factor is 1, and sets a lean target of -22.5.
// The lean factor is 0.2, so the first step reaches -4.5.
TEST(BicycleVehicle, LeanKeepsPitchAndYawAndTheHandlebarTurnsToTheSteer) {
    AirBike a([](BicycleVehicle& b) {
        b.turnSmoothing = 10.0f;
        b.leanSmoothing = 2.0f;
    });
    // A pitch and yaw other than zero are needed here: a lean that rebuilt the rotation from the
    // roll alone would wipe them out.
    a.bike->transform().SetLocalEulerAngles({5.0f, 30.0f, 0.0f});
    a.bike->SetInputs(0.0f, 0.5f);
    a.Step({0.0f, 0.0f, 6.0f});
    const engine::Vector3 e = a.bike->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 5.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, e.z), -22.5f * 0.2f, 1e-3f);
    EXPECT_NEAR(a.handle->localEulerAngles().y, 22.5f, 1e-3f);
    a.bike->SetInputs(0.0f, -1.0f);
    a.Step({0.0f, 0.0f, 0.0f});
    // The handle goes from 22.5 to -45 in one step; its yaw may read back as 315, hence the signed
    // difference.
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, a.handle->localEulerAngles().y), -45.0f, 1e-3f);
}

// Wrap returns values above -180 and up to 180, so both -180 and 180 come out as 180. The tiny
// -1e-8 has to come out as zero, because EXPECT_FLOAT_EQ allows next to nothing around zero.
TEST(BicycleVehicle, AngleHelpersWrapIntoTheHalfOpenCircle) {
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{180.0f, 180.0f}, Case{-180.0f, 180.0f}, Case{181.0f, -179.0f}, Case{540.0f, 180.0f},
                          Case{-190.0f, 170.0f}, Case{360.0f, 0.0f}, Case{-1e-8f, 0.0f}, Case{725.0f, 5.0f}})
        EXPECT_FLOAT_EQ(pelvark::Wrap(c.in), c.out) << c.in;
    // From 350 to 10 the short way is +20, and half of it gives 360. The result stays on the scale
    // of the start angle and is not wrapped to 0.
    EXPECT_FLOAT_EQ(pelvark::BlendAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(pelvark::BlendAngle(10.0f, 20.0f, 2.0f), 20.0f);  // t clamped
    EXPECT_FLOAT_EQ(pelvark::BlendAngle(10.0f, 20.0f, -1.0f), 10.0f);
    // The difference runs from the first angle to the second: 20 - 350 = -330, which wraps to 30.
    EXPECT_FLOAT_EQ(pelvark::AngleDiff(350.0f, 20.0f), 30.0f);
}

// Reaching 360 from below restarts at 0 and drops the excess: 355 + 10 gives 0, not 5. Falling
// under 0 restarts at 360: 2 - 5 gives 360, not 357. A spin of exactly 360 is therefore a legal
// value to continue from.
TEST(BicycleVehicle, FrontSpinResetsAtTheEndsInsteadOfWrapping) {
    struct Case {
        float spin, degrees, out;
    };
    // degrees = rpm x 6 x dt over one step.
    for (const Case& c : {Case{355.0f, 10.0f, 0.0f}, Case{359.0f, 1.0f, 0.0f}, Case{2.0f, -5.0f, 360.0f},
                          Case{100.0f, 10.0f, 110.0f}, Case{360.0f, -1.0f, 359.0f}, Case{0.0f, 0.0f, 0.0f}}) {
        // The inverse of the formula above: 10 degrees in a step of 0.02 s needs about 83.3 rpm.
        const float rpm = c.degrees / (6.0f * 0.02f);
        EXPECT_NEAR(pelvark::NextFrontSpin(c.spin, rpm, 0.02f), c.out, 1e-3f) << c.spin << " + " << c.degrees;
    }
}

TEST(BicycleVehicle, WheelModelsFollowTheColliders) {
    World w(OneStepFrames());
    engine::Ref<BicycleVehicle> bike;
    engine::Ref<engine::Rigidbody> rb;
    w.Build([&](engine::Scene& s) {
        engine::Object& ground = s.CreateObject("Ground");
        ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        engine::Object& root = content::BuildPedalTwoWheeler(s, {0.0f, 0.0f, 0.0f}, 0.0f);
        bike = root.GetComponent<BicycleVehicle>();
        rb = root.GetComponent<engine::Rigidbody>();
        // Without this the controls would park the bike as a kinematic body within the first
        // second, and the 120 frames below would show wheels at rest.
        root.GetComponent<pelvark::BicycleControlsExample>()->controllingBike = true;
    });
    w.StepFrames(2);
    bike->SetInputs(1.0f, 0.0f);
    for (int i = 0; i < 120; ++i) {
        w.StepFrames(1);
        // Both ends are allowed, since the spin resets to 0 when rolling forwards and to 360 when
        // rolling backwards.
        ASSERT_GE(bike->frontSpin(), 0.0f);
        ASSERT_LE(bike->frontSpin(), 360.0f);
    }
    // The models take the poses the colliders had when the physics step began and then ride
    // along with the body through the step: compare them in the body's own frame.
    engine::Transform& body = bike->transform();
    engine::Vector3 p, rp;
    engine::Quaternion q, rq;
    // The poses must be read before the extra step below; read afterwards, they would be one step
    // ahead of the models.
    bike->frontWheel->GetWorldPose(p, q);
    bike->rearWheel->GetWorldPose(rp, rq);
    const engine::Vector3 frontLocal = body.InverseTransformPoint(p), rearLocal = body.InverseTransformPoint(rp);
    const engine::Quaternion rearLocalRotation = engine::math::Inverse(body.rotation()) * rq;
    w.StepFrames(1);
    EXPECT_TRUE(engine::math::Approximately(body.InverseTransformPoint(bike->frontWheelTransform->position()), frontLocal, 1e-4f));
    // The front model's local rotation is built from frontSpin alone, about x, whereas the rear
    // model takes the whole rotation of its collider. That is why the two are checked differently.
    EXPECT_LT(engine::math::Angle(bike->frontWheelTransform->localRotation(), engine::math::Euler(bike->frontSpin(), 0.0f, 0.0f)),
              0.05f);
    EXPECT_TRUE(engine::math::Approximately(body.InverseTransformPoint(bike->rearWheelTransform->position()), rearLocal, 1e-4f));
    EXPECT_LT(engine::math::Angle(engine::math::Inverse(body.rotation()) * bike->rearWheelTransform->rotation(), rearLocalRotation),
              0.05f);
    // Proves that the wheels really turned; on a standing bike the checks above would hold
    // trivially.
    EXPECT_GT(bike->frontWheel->rpm(), 100.0f);
}

// The demo bike rolling on a flat ground with one wheel locked (braking only that one keeps the
// other on the ground): the locked wheel's forward slip is exactly -1 each step, so its extremum
// slip sets the ratio the verdict compares with 1.1.
struct LockedBike {
    World w{OneStepFrames()};
    engine::Ref<BicycleVehicle> bike;
    engine::Ref<engine::Rigidbody> rb;

    // The order matters: the engine is started so that the bike does not park, then it gets its
    // speed, then it settles, and only then is one wheel locked.
    explicit LockedBike(bool lockFront) {
        w.Build([&](engine::Scene& s) {
            engine::Object& ground = s.CreateObject("Ground");
            ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
            ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
            // Starting at z = -100 on a ground that reaches from -200 to 200 leaves the bike
            // plenty of room to roll forwards.
            engine::Object& root = content::BuildPedalTwoWheeler(s, {0.0f, 0.0f, -100.0f}, 0.0f);
            bike = root.GetComponent<BicycleVehicle>();
            rb = root.GetComponent<engine::Rigidbody>();
        });
        w.StepFrames(2);
        bike->GetComponent<pelvark::BicycleControlsExample>()->startEngine();
        rb->SetVelocity({0.0f, 0.0f, 12.0f});
        w.StepFrames(30);  // the wheels spin up and the body settles on its suspension
        // A force this large stops the braked wheel within a few steps. The other wheel's brake
        // power is set to zero, so it gets no brake torque and keeps rolling.
        bike->brakeForce = 1e5f;
        (lockFront ? bike->rearBrakePower : bike->frontBrakePower) = 0.0f;
        bike->SetHandBrake(true);
        w.StepFrames(3);
    }
};

// The extremum slip e for which -1 / e is exactly `ratio` in magnitude.
float ExtremumFor(float ratio) {
    // Rounding can leave -1 / e a hair away from the ratio. The loop then moves e one
    // representable float at a time, up when the quotient is too large and down when it is too
    // small. After eight tries it gives up, and the caller's ASSERT_EQ on the ratio catches a
    // miss.
    float e = 1.0f / ratio;
    for (int i = 0; i < 8 && std::fabs(-1.0f / e) != ratio; ++i)
        e = std::nextafter(e, std::fabs(-1.0f / e) > ratio ? 1.0f : 0.0f);
    return e;
}

// A wheel counts as slipping when its ratio is strictly above 1.1 in magnitude and its tyre sensor
// touches something. Trail and smoke follow that verdict. Each wheel goes through three stages:
// exactly at the limit, just above it, and above it without contact.
TEST(BicycleVehicle, SlipVerdictAboveOnePointOneWithContactOnly) {
    for (bool front : {true, false}) {
        LockedBike b(front);
        engine::WheelCollider& wheel = front ? *b.bike->frontWheel : *b.bike->rearWheel;
        auto fwdRatio = [&] { return front ? b.bike->frontFWD() : b.bike->rearFWD(); };
        auto slip = [&] { return front ? b.bike->slipFront() : b.bike->slipRear(); };
        engine::TrailRenderer* trail = front ? b.bike->frontTrail() : b.bike->rearTrail();
        engine::ParticleSystem* smoke = front ? b.bike->frontSmoke() : b.bike->rearSmoke();
        engine::WheelHit hit;
        ASSERT_TRUE(wheel.GetGroundHit(hit));
        // ExtremumFor assumes a slip of exactly -1, so the test stops here if the wheel is not
        // fully locked.
        ASSERT_EQ(hit.forwardSlip, -1.0f);

        // The curve is a local copy: changing its extremum slip does nothing until
        // SetForwardFriction hands it back to the wheel.
        engine::WheelFrictionCurve c = wheel.forwardFriction();
        c.extremumSlip = ExtremumFor(1.1f);
        wheel.SetForwardFriction(c);
        b.w.StepFrames(1);
        ASSERT_EQ(fwdRatio(), -1.1f) << front;
        EXPECT_FALSE(slip()) << front;  // exactly 1.1: no slip
        EXPECT_FALSE(trail->emitting());
        EXPECT_FALSE(smoke->isPlaying());

        c.extremumSlip = ExtremumFor(1.1001f);
        wheel.SetForwardFriction(c);
        b.w.StepFrames(1);
        ASSERT_EQ(fwdRatio(), -1.1001f) << front;
        EXPECT_TRUE(slip()) << front;
        EXPECT_TRUE(trail->emitting());
        EXPECT_TRUE(smoke->isPlaying());

        // The same ratio with the tyre's contact sensor lifted off the ground: no slip.
        engine::Transform& sensor = (front ? b.bike->frontTrailContact : b.bike->rearTrailContact)->transform();
        sensor.SetLocalPosition(sensor.localPosition() + engine::Vector3(0.0f, 1.0f, 0.0f));
        // The verdict depends on the sensor's contact report, so a second step gives the lost
        // contact time to reach it.
        b.w.StepFrames(2);
        ASSERT_EQ(fwdRatio(), -1.1001f) << front;
        EXPECT_FALSE(slip()) << front;
        EXPECT_FALSE(trail->emitting());
        EXPECT_FALSE(smoke->isPlaying());
    }
}

// The ratio divides by the extremum slip, so zero needs a case of its own. It yields 0 instead of
// infinity, and even the locked front wheel then counts as gripping.
TEST(BicycleVehicle, ZeroExtremumSlipGivesARatioOfZero) {
    LockedBike b(/*lockFront=*/true);
    for (engine::WheelCollider* w : {b.bike->frontWheel.get(), b.bike->rearWheel.get()}) {
        engine::WheelFrictionCurve f = w->forwardFriction(), s = w->sidewaysFriction();
        f.extremumSlip = 0.0f;
        s.extremumSlip = 0.0f;
        w->SetForwardFriction(f);
        w->SetSidewaysFriction(s);
    }
    b.w.StepFrames(1);
    EXPECT_EQ(b.bike->frontFWD(), 0.0f);
    EXPECT_EQ(b.bike->rearFWD(), 0.0f);
    EXPECT_EQ(b.bike->frontSideCoeff(), 0.0f);
    EXPECT_EQ(b.bike->rearSideCoeff(), 0.0f);
    EXPECT_FALSE(b.bike->slipFront() || b.bike->slipRear());
    // Cleared so that the checks see only what the next call logs.
    b.w.log().Clear();
    b.bike->WheelNormalizedSlipInfo();
    EXPECT_TRUE(b.w.log().Contains("Rear Coeficient = 0 //  Front Coeficient = 0"));
    EXPECT_TRUE(b.w.log().Contains("Rear Grip = Grip//  Front Grip = Grip"));
}

// Slip wins if either ratio exceeds 1.1 in magnitude. Otherwise one ratio below 1.1 is enough for
// Grip, as with 1.1 and 0.5. When both sit exactly at 1.1 neither applies and the label is empty.
TEST(BicycleVehicle, GripLabels) {
    struct Case {
        float f, s;
        const char* label;
    };
    for (const Case& c : {Case{0.0f, 0.0f, "Grip"}, Case{1.2f, 0.0f, "Slip"}, Case{0.0f, -1.2f, "Slip"},
                          Case{1.1f, 1.1f, ""}, Case{-1.1f, 1.1f, ""}, Case{1.1f, 0.5f, "Grip"},
                          Case{1.1001f, 1.1f, "Slip"}, Case{-3.0f, 0.2f, "Slip"}})
        EXPECT_EQ(BicycleVehicle::GripLabel(c.f, c.s), c.label) << c.f << " " << c.s;
}

TEST(BicycleVehicle, SlipInfoLogsTheSidewaysRatiosAndBothLabels) {
    LockedBike b(/*lockFront=*/false);
    b.w.log().Clear();
    b.bike->WheelNormalizedSlipInfo();
    const auto lines = b.w.log().Lines();
    // The count is asserted before indexing, because reading lines[1] from a shorter log would be
    // undefined behaviour.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Rear Coeficient = " + engine::text::ToString(b.bike->rearSideCoeff()) +
                                 " //  Front Coeficient = " + engine::text::ToString(b.bike->frontSideCoeff()));
    EXPECT_EQ(lines[1].text, "Rear Grip = Slip//  Front Grip = Grip");  // the rear locked, the front rolling
}

TEST(BicycleVehicle, PresetsScaleTheSpringsByMassAndReplaceTheCurves) {
    struct Case {
        // A pointer to member lets one table run all three presets through the same checks.
        void (BicycleVehicle::*preset)();
        float frontSpring, frontDamper, rearSpring, rearDamper;
        float frontForwardExSlip, rearSideExValue;
    };
    for (const Case& c : {Case{&BicycleVehicle::DefaultSuspensionParameters, 23.33f, 3.0f, 23.33f, 3.0f, 0.08f, 3.6f},
                          Case{&BicycleVehicle::MotorbikeSuspensionParameters, 750.0f, 32.5f, 350.0f, 22.5f, 0.08f, 3.6f},
                          Case{&BicycleVehicle::BicycleSuspensionParameters, 256.0f, 16.0f, 219.0f, 11.7f, 0.3f, 2.25f}}) {
        AirBike a;
        // The 0.3 is a marker: the presets write spring and damper into the existing struct, so
        // the target position must come through untouched.
        a.front->SetSuspensionSpring({1.0f, 1.0f, 0.3f});
        ((*a.bike).*c.preset)();
        EXPECT_NEAR(a.front->suspensionSpring().spring, 100.0f * c.frontSpring, 1e-2f);
        EXPECT_NEAR(a.front->suspensionSpring().damper, 100.0f * c.frontDamper, 1e-2f);
        EXPECT_FLOAT_EQ(a.front->suspensionSpring().targetPosition, 0.3f);  // stays
        EXPECT_NEAR(a.rear->suspensionSpring().spring, 100.0f * c.rearSpring, 1e-2f);
        EXPECT_NEAR(a.rear->suspensionSpring().damper, 100.0f * c.rearDamper, 1e-2f);
        EXPECT_FLOAT_EQ(a.front->forwardFriction().extremumSlip, c.frontForwardExSlip);
        EXPECT_FLOAT_EQ(a.rear->sidewaysFriction().extremumValue, c.rearSideExValue);
    }
    // Both friction presets run on the same bike, so the second check also shows that no field of
    // the motorbike curve survives the bicycle one.
    AirBike a;
    a.bike->FrictionParameters_Motorbike();
    const engine::WheelFrictionCurve f = a.front->forwardFriction();
    EXPECT_EQ(std::vector<float>({f.extremumSlip, f.extremumValue, f.asymptoteSlip, f.asymptoteValue, f.stiffness}),
              std::vector<float>({0.08f, 3.2f, 0.4f, 2.5f, 4.5f}));
    a.bike->FrictionParameters_Bicycle();
    const engine::WheelFrictionCurve r = a.rear->forwardFriction();
    EXPECT_EQ(std::vector<float>({r.extremumSlip, r.extremumValue, r.asymptoteSlip, r.asymptoteValue, r.stiffness}),
              std::vector<float>({0.15f, 2.5f, 0.6f, 1.75f, 1.0f}));
}

// The constraints are replaced as a whole and not merged: the position freeze set beforehand is
// lost on the first call, and releasing the roll leaves None.
TEST(BicycleVehicle, ConstrainRotationFreezesTheRollOnly) {
    AirBike a;
    a.rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionX);
    a.bike->ConstrainRotation(true);
    EXPECT_EQ(a.rb->constraints(), engine::RigidbodyConstraints::FreezeRotationZ);
    a.bike->ConstrainRotation(false);
    EXPECT_EQ(a.rb->constraints(), engine::RigidbodyConstraints::None);
}

// The first bike has no body, wheels, handle or contacts, yet inputs, stepping and the public
// calls must all get through without an error. The second has contacts but no effects below them.
TEST(BicycleVehicle, UnsetReferencesAreSkippedAndMissingTrailContactsWarnOnce) {
    World w(OneStepFrames());
    engine::Ref<BicycleVehicle> bike;
    w.Build([&](engine::Scene& s) { bike = s.CreateObject("Bare").AddComponent<BicycleVehicle>(); });
    bike->SetInputs(1.0f, 1.0f);
    bike->SetHandBrake(true);
    // Fifty frames, so a warning issued every frame instead of once would show up as extra entries
    // in the list below.
    w.StepSeconds(1.0f);
    bike->ConstrainRotation(true);
    bike->DefaultSuspensionParameters();
    bike->WheelNormalizedSlipInfo();
    EXPECT_FALSE(bike->OnGround());
    EXPECT_FALSE(bike->slipFront() || bike->slipRear());
    EXPECT_EQ(bike->currentSpeed(), 0.0f);
    const auto lines = w.log().Lines();
    std::vector<std::string> warnings;
    for (const auto& l : lines)
        if (l.level == engine::LogLevel::Warning) warnings.push_back(l.text);
    // Compared as a whole, which fixes the order (front before rear) and the exact text, including
    // the double space in the rear message.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Kestrune WARNING: \n Front TrailsContact prefab has not been assigned Slip Trails and Smoke will not appear",
                            "Kestrune WARNING: \n Rear TrailsContact prefab has not been assigned  Slip Trails and Smoke will not appear"}));
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);

    // A trail contact without its trail and smoke children: slip is still judged, nothing shows.
    World w2(OneStepFrames());
    w2.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("HalfBike");
        auto& contact = s.CreateObject("Contact", &o.transform()).AddComponent<pelvark::ContactProvider>();
        auto& b = o.AddComponent<BicycleVehicle>();
        b.frontTrailContact = contact;
        b.rearTrailContact = contact;
        // The reference now points at the bike of the second world; the checks below no longer
        // concern the bare one.
        bike = b;
    });
    w2.StepFrames(3);
    EXPECT_EQ(bike->frontTrail(), nullptr);
    EXPECT_EQ(bike->rearSmoke(), nullptr);
    EXPECT_EQ(w2.log().CountLevel(engine::LogLevel::Warning), 0);
}

TEST(BicycleVehicle, SetInputsTakesThrottleFirstAndDropsNonFiniteValues) {
    AirBike a;
    a.bike->SetInputs(0.25f, -0.75f);
    EXPECT_EQ(a.bike->VerticalInput(), 0.25f);
    EXPECT_EQ(a.bike->HorizontalInput(), -0.75f);
    // Non-finite input becomes 0 and does not fall back to the last good value: neither 0.25 nor
    // -0.75 survives.
    a.bike->SetInputs(NAN, INFINITY);
    EXPECT_EQ(a.bike->VerticalInput(), 0.0f);
    EXPECT_EQ(a.bike->HorizontalInput(), 0.0f);
    EXPECT_EQ(a.bike->ToString(), "AirBike (pelvark::BicycleVehicle)");
}

}  // namespace
