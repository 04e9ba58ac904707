/*
 * Drives a scooter through single physics steps and reads back wheel torque, steering, velocity
 * and kinematic state to pin down how `ScootyController` turns input into motion. The `Scooter`
 * fixture builds body, wheels, effects and model in code, wires them to the controller, and runs
 * one frame so that start-up is over when a test begins. Tests usually set the inputs and then
 * call `StepAt`, which overwrites the velocity and advances 0.02 s, so expected figures can be
 * worked out by hand. Smoothed inputs and the parking clock carry over between steps, which is why
 * some tests build a new fixture for each case.
 */
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "vehicles/scooty_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using engine::testing::World;

namespace {

constexpr float kDt = 0.02f;  // one physics step a frame

engine::testing::WorldOptions OneStepFrames() {
    engine::testing::WorldOptions o;
    o.frameDt = kDt;
    return o;
}

// A scooter floating high above nothing, without gravity, so a velocity set by the test is the
// velocity its next physics step sees. Children: 0 FrontWheel, 1 RearWheel, 2 the idle effect
// (optional, with or without a particle system), then the model and the brake smoke.
struct Scooter {
    World w{OneStepFrames()};
    // Empty unless the fixture is built with `withGameManager`, so a test must ask for it before
    // reading `rig->gm`.
    std::optional<content::GameplayRig> rig;
    engine::Ref<engine::Object> root;
    engine::Ref<ScootyController> c;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::WheelCollider> front, rear;
    engine::Ref<engine::ParticleSystem> idle, smoke;
    engine::Ref<engine::Transform> model;

    // Child indices follow creation order. With `NoChild2` the effect object is left out and the
    // model moves up to index 2, so both layouts without an effect offer an object there that has
    // no particle system.
    enum class Idle { Effect, NoEffectOnChild2, NoChild2 };

    explicit Scooter(Idle idleLayout = Idle::Effect, bool withGameManager = false) {
        w.Build([&](engine::Scene& s) {
            if (withGameManager) rig = content::BuildGameplayRig(s);
            engine::Object& r = s.CreateObject("Scooty");
            r.transform().SetPosition({0.0f, 50.0f, 0.0f});
            auto& body = r.AddComponent<engine::Rigidbody>();
            body.SetMass(100.0f);
            body.SetUseGravity(false);
            r.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.6f, 1.5f});
            front = s.CreateObject("FrontWheel", &r.transform()).AddComponent<engine::WheelCollider>();
            rear = s.CreateObject("RearWheel", &r.transform()).AddComponent<engine::WheelCollider>();
            front->transform().SetLocalPosition({0.0f, 0.3f, 0.6f});
            rear->transform().SetLocalPosition({0.0f, 0.3f, -0.6f});
            if (idleLayout != Idle::NoChild2) {
                engine::Object& child2 = s.CreateObject("IdleEffect", &r.transform());
                if (idleLayout == Idle::Effect) idle = child2.AddComponent<engine::ParticleSystem>();
            }
            model = s.CreateObject("Model", &r.transform()).transform();
            auto& sm = s.CreateObject("BrakeSmoke", &r.transform()).AddComponent<engine::ParticleSystem>();
            // The smoke must not start by itself, because the tests take its playing state as the
            // sign of an applied hand brake.
            sm.main().playOnAwake = false;
            smoke = sm;
            auto& sc = r.AddComponent<ScootyController>();
            sc.frontWheelCollider = front;
            sc.rearWheelCollider = rear;
            sc.visualModel = model;
            sc.brakeSmoke = smoke;
            sc.maxLeanAnglea = 30.0f;
            c = sc;
            rb = body;
            root = r;
        });
        // The controller's references are all set by now, so its start-up finds the complete
        // scooter. This frame also counts towards the two seconds before parking.
        w.StepFrames(1);  // the first frame
    }

    // Sets the body's velocity and runs one physics step (and the frame after it).
    void StepAt(const engine::Vector3& v) {
        rb->SetVelocity(v);
        w.StepFrames(1);
    }
};

TEST(ScootyController, FirstFrameSetsGripBodyAndIdleEffect) {
    Scooter s;
    for (engine::WheelCollider* wheel : {s.front.get(), s.rear.get()}) {
        EXPECT_FLOAT_EQ(wheel->forwardFriction().stiffness, 1.5f);
        EXPECT_FLOAT_EQ(wheel->sidewaysFriction().stiffness, 2.0f);
        EXPECT_FLOAT_EQ(wheel->forwardFriction().extremumSlip, engine::WheelFrictionCurve{}.extremumSlip);  // the rest stays
    }
    EXPECT_EQ(s.c->baseparticale.get(), s.idle.get());
    EXPECT_TRUE(s.idle->isPlaying());
    EXPECT_TRUE(s.idle->object().activeSelf());
    EXPECT_EQ(s.rb->centerOfMass(), engine::Vector3(0.0f, -0.5f, 0.0f));
    EXPECT_FLOAT_EQ(s.rb->angularDrag(), 2.0f);
    EXPECT_EQ(s.rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    EXPECT_FALSE(s.rb->isKinematic());
}

// The share of torque falls in a straight line from 1 at rest to 0 at 20 m/s, stays 0 above that
// and stays 1 when rolling backwards. At 10 m/s the first step gives 0.5 x 0.06 x 150 = 4.5.
TEST(ScootyController, MotorTorqueAgainstForwardSpeedAndHandBrake) {
    struct Case {
        float forward;  // m/s along the scooter's nose
        bool handBrake;
        float share;    // expected torque / (smoothVertical x maxMotorTorque)
    };
    for (const Case& k : {Case{20.0f, false, 0.0f}, Case{25.0f, false, 0.0f}, Case{10.0f, false, 0.5f},
                          Case{0.0f, false, 1.0f}, Case{-2.0f, false, 1.0f}, Case{10.0f, true, 0.0f}}) {
        // A new scooter for each case, since the smoothed throttle would otherwise keep growing
        // and miss the one-step value of 0.06.
        Scooter s;
        s.c->SetInputs(1.0f, 0.0f);
        s.c->SetHandBrake(k.handBrake);
        s.StepAt({0.0f, 0.0f, k.forward});
        const float smooth = s.c->smoothVertical();
        EXPECT_NEAR(smooth, kDt * 3.0f, 1e-6f) << k.forward;
        EXPECT_NEAR(s.rear->motorTorque(), k.share * smooth * 150.0f, 1e-3f) << k.forward << " " << k.handBrake;
        EXPECT_EQ(s.front->motorTorque(), 0.0f);
        EXPECT_EQ(s.rear->brakeTorque(), k.handBrake ? 800.0f : 0.0f);
        EXPECT_EQ(s.smoke->isPlaying(), k.handBrake);
    }
}

// Forward throttle would give no torque at 30 m/s, but reverse input keeps its full share: -0.06 x
// 150 = -9.
TEST(ScootyController, ReverseIsNeitherCutNorSoftened) {
    Scooter s;
    s.c->SetInputs(-1.0f, 0.0f);
    s.StepAt({0.0f, 0.0f, 30.0f});  // over the cap: the speed is rescaled, the torque is not cut
    EXPECT_NEAR(s.rear->motorTorque(), s.c->smoothVertical() * 150.0f, 1e-3f);
    EXPECT_LT(s.rear->motorTorque(), 0.0f);
}

TEST(ScootyController, IdleBrakeOnlyBelowFivePercentThrottle) {
    struct Case {
        float vertical;
        float rearBrake;
    };
    Scooter s;
    // Smoke is started first, so that finding it stopped in the cases below proves that releasing
    // the hand brake ends it.
    s.c->SetHandBrake(true);
    s.StepAt({0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(s.smoke->isPlaying());
    s.c->SetHandBrake(false);
    // The limit itself is outside the idle range: 0.049 brakes and 0.05 does not. The raw input
    // decides, because the smoothed throttle is still under 0.05 one step after the change from
    // -0.049 to 0.05.
    for (const Case& k : {Case{0.0f, 90.0f}, Case{0.049f, 90.0f}, Case{-0.049f, 90.0f}, Case{0.05f, 0.0f},
                          Case{-0.05f, 0.0f}, Case{1.0f, 0.0f}}) {
        s.c->SetInputs(k.vertical, 0.0f);
        s.StepAt({0.0f, 0.0f, 5.0f});
        EXPECT_FLOAT_EQ(s.rear->brakeTorque(), k.rearBrake) << k.vertical;
        EXPECT_EQ(s.front->brakeTorque(), 0.0f);  // the front never brakes
        EXPECT_FALSE(s.smoke->isPlaying());
    }
}

TEST(ScootyController, SpeedCappedAtTwentyFourAlongTheSameDirection) {
    Scooter s;
    // Downforce would add a vertical part to the velocity and disturb both the speed and the
    // direction being compared.
    s.c->downforce = 0.0f;
    // The direction is (0.6, 0, 0.8), so a capped velocity is (14.4, 0, 19.2). A diagonal shows
    // that the whole vector is scaled, not one axis cut.
    const engine::Vector3 dir = engine::math::Normalized(engine::Vector3(3.0f, 0.0f, 4.0f));
    s.StepAt(dir * 24.1f);
    EXPECT_NEAR(engine::math::Magnitude(s.rb->velocity()), 24.0f, 1e-4f);
    EXPECT_TRUE(engine::math::Approximately(engine::math::Normalized(s.rb->velocity()), dir, 1e-5f));

    const engine::Vector3 exact(0.0f, 0.0f, 24.0f);
    // Exactly at the cap nothing may be rescaled, hence the comparison without tolerance.
    s.StepAt(exact);
    EXPECT_EQ(s.rb->velocity(), exact);
}

TEST(ScootyController, DownforceGrowsWithSpeed) {
    Scooter s;
    s.StepAt({0.0f, 0.0f, 10.0f});
    // 50 N per m/s at 10 m/s on 100 kg for one 0.02 s step.
    EXPECT_NEAR(s.rb->velocity().y, -50.0f * 10.0f / 100.0f * kDt, 1e-4f);
    EXPECT_NEAR(s.rb->velocity().z, 10.0f, 1e-4f);
}

TEST(ScootyController, SteerNarrowsWithSpeedAndModelLeansAboveMinSpeed) {
    Scooter s;
    s.c->downforce = 0.0f;
    s.c->SetInputs(0.0f, 1.0f);
    s.StepAt({0.0f, 0.0f, 0.5f});  // exactly minSpeedToLean: no lean
    const float smooth = s.c->smoothHorizontal();
    EXPECT_NEAR(smooth, 5.0f * kDt, 1e-6f);
    // The steering limit goes from 25 degrees at rest to 8 at 20 m/s. At 0.5 m/s it is 25 - 17 x
    // 0.025 = 24.575, and the smoothed input of 0.1 turns that into about 2.46 degrees.
    EXPECT_NEAR(s.front->steerAngle(), (25.0f + (8.0f - 25.0f) * 0.5f / 20.0f) * smooth, 1e-4f);
    EXPECT_TRUE(engine::math::Approximately(s.model->localEulerAngles(), engine::Vector3(0.0f), 1e-4f));

    s.StepAt({0.0f, 0.0f, 0.6f});
    const float roll = engine::math::DeltaAngle(0.0f, s.model->localEulerAngles().z);
    // The step is 2.5 x 0.02 = 5 percent of the way to -30, or -1.5 degrees. The target takes the
    // raw input of 1; the smoothed value, still far below 1, would give a much smaller lean.
    EXPECT_NEAR(roll, -30.0f * 2.5f * kDt, 0.05f);  // one slerp step toward -30 degrees

    s.StepAt({0.0f, 0.0f, 20.0f});
    EXPECT_NEAR(s.front->steerAngle(), 8.0f * s.c->smoothHorizontal(), 1e-4f);
    // Released input: the lean heads back to upright.
    s.c->SetInputs(0.0f, 0.0f);
    const float before = std::fabs(engine::math::DeltaAngle(0.0f, s.model->localEulerAngles().z));
    s.StepAt({0.0f, 0.0f, 20.0f});
    EXPECT_LT(std::fabs(engine::math::DeltaAngle(0.0f, s.model->localEulerAngles().z)), before);
}

// A NaN let through would spread into the smoothed throttle and stay there. It would also fail the
// idle brake's comparison, so the brake torque of 90 confirms that the input really became zero.
TEST(ScootyController, NonFiniteInputsCountAsZero) {
    Scooter s;
    s.c->SetInputs(std::nanf(""), INFINITY);
    s.StepAt({0.0f, 0.0f, 5.0f});
    EXPECT_EQ(s.c->VerticalInput(), 0.0f);
    EXPECT_EQ(s.c->HorizontalInput(), 0.0f);
    EXPECT_EQ(s.c->smoothVertical(), 0.0f);
    EXPECT_FLOAT_EQ(s.rear->brakeTorque(), 90.0f);
}

TEST(ScootyController, KeyboardTestModeReadsAxesAndSpace) {
    Scooter s;
    engine::Input::SetAxis("Vertical", 0.7f);
    engine::Input::SetAxis("Horizontal", -0.4f);
    engine::Input::SetKey(engine::KeyCode::Space, true);
    s.w.StepFrames(1);
    EXPECT_EQ(s.c->VerticalInput(), 0.0f);  // off by default
    EXPECT_FALSE(s.c->HandBrakeActive());

    s.c->isTesting = true;
    // Two frames, because the axes are read in the frame update and the wheels are set in a
    // physics step, which needs the values already read.
    s.w.StepFrames(2);
    EXPECT_FLOAT_EQ(s.c->VerticalInput(), 0.7f);
    EXPECT_FLOAT_EQ(s.c->HorizontalInput(), -0.4f);
    EXPECT_TRUE(s.c->HandBrakeActive());
    EXPECT_FLOAT_EQ(s.rear->brakeTorque(), 800.0f);
    EXPECT_EQ(s.rear->motorTorque(), 0.0f);
}

// The fixture has used 0.02 s, so the first check falls at about 1.92 s and the second at about
// 2.12 s, either side of the two-second mark. The rider is set before that mark, since it decides
// whether the body is parked.
TEST(ScootyController, ParksTwoSecondsAfterItsFirstFrameUnlessRidden) {
    for (bool ridden : {false, true}) {
        Scooter s(Scooter::Idle::Effect, /*withGameManager=*/true);
        if (ridden) s.rig->gm->currentScooty = s.root;
        s.w.StepSeconds(1.9f);
        EXPECT_FALSE(s.rb->isKinematic()) << ridden;
        s.w.StepSeconds(0.2f);
        EXPECT_EQ(s.rb->isKinematic(), !ridden) << ridden;
    }
}

TEST(ScootyController, StartEngineHidesTheIdleEffectAndFreesTheBody) {
    Scooter s;
    // Waits until the scooter has parked, which also happens without a game manager. Otherwise the
    // body would already be free and `StartEngine` would have nothing to undo.
    s.w.StepSeconds(2.1f);
    ASSERT_TRUE(s.rb->isKinematic());
    s.c->StartEngine();
    EXPECT_FALSE(s.rb->isKinematic());
    EXPECT_FALSE(s.idle->object().activeSelf());
    EXPECT_FALSE(s.idle->isPlaying());
    // Bound by name, as a start control calls it.
    s.c->SetKinematic();
    ASSERT_TRUE(s.rb->isKinematic());
    EXPECT_TRUE(s.c->CallMethod("StartEngine"));
    EXPECT_FALSE(s.rb->isKinematic());
}

TEST(ScootyController, WithoutAnIdleEffectOnChild2TheIdleStepsAreSkipped) {
    for (Scooter::Idle layout : {Scooter::Idle::NoChild2, Scooter::Idle::NoEffectOnChild2}) {
        Scooter s(layout);
        EXPECT_FALSE(s.c->baseparticale);
        EXPECT_FALSE(s.w.log().Contains("out of range"));
        s.w.StepSeconds(2.1f);
        // Parking does not depend on the idle effect, and `StartEngine` must still free the body
        // when there is no effect to hide.
        ASSERT_TRUE(s.rb->isKinematic());
        s.c->StartEngine();
        EXPECT_FALSE(s.rb->isKinematic());
        EXPECT_EQ(s.w.log().CountLevel(engine::LogLevel::Error), 0);
    }
}

TEST(ScootyController, MissingPartsSkipTheirSteps) {
    Scooter s;
    // Taken as a baseline before the references are cleared, so the later check asks only whether
    // the wheel was left as it was.
    const float idleBrake = s.rear->brakeTorque();
    // Only the controller's references are emptied. The wheels stay in the scene and the fixture
    // still holds them, so the test can see whether anything reaches them.
    s.c->frontWheelCollider = engine::Ref<engine::WheelCollider>();
    s.c->rearWheelCollider = engine::Ref<engine::WheelCollider>();
    s.c->visualModel = engine::Ref<engine::Transform>();
    s.c->brakeSmoke = engine::Ref<engine::ParticleSystem>();
    s.c->SetInputs(1.0f, 1.0f);
    s.c->SetHandBrake(true);
    s.StepAt({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(s.rear->motorTorque(), 0.0f);
    EXPECT_EQ(s.rear->brakeTorque(), idleBrake);  // no hand brake reached the wheel
    EXPECT_EQ(s.front->steerAngle(), 0.0f);
    // The throttle is smoothed inside the motor step, so a value still at zero after full input
    // shows that the step was left out as a whole.
    EXPECT_EQ(s.c->smoothVertical(), 0.0f);  // the motor step did not run
    EXPECT_EQ(s.w.log().CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(s.w.log().CountLevel(engine::LogLevel::Warning), 0);
}

}  // namespace
