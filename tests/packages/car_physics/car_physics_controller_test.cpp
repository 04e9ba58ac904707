/*
 * Runs the car made by BuildCar on a flat ground and checks how it answers its inputs. Input comes
 * either from the HUD's touch buttons through the UI controller or straight from SetInput, and the
 * controller turns it into motor, brake and steering on the wheels. Each test starts from a car
 * already settled on its suspension, changes an input, steps the world and reads speed, position
 * or wheel state. The last test removes parts of the set-up while the car is running.
 */
#include "packages/car_physics/car_physics_controller.h"
#include "packages/car_physics/car_rig.h"
#include "packages/car_physics/car_ui_controller.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using carphysics::CarPhysicsController;
using carphysics::CarUIController;
using touchcontrols::TouchButton;

namespace {
// A ground plane, the car HUD's buttons with their UI controller, and a car built by BuildCar.
struct Rig {
    engine::testing::World w;
    engine::Object& ground = w.Create("Ground");
    engine::Object& hud = w.Create("carcanvas");
    CarUIController& ui = hud.AddComponent<CarUIController>();
    // The buttons are children of the HUD object, so destroying that object takes all of them with
    // it.
    TouchButton& gas = w.Create("Gas", &hud.transform()).AddComponent<TouchButton>();
    TouchButton& brake = w.Create("Brake", &hud.transform()).AddComponent<TouchButton>();
    TouchButton& left = w.Create("Left", &hud.transform()).AddComponent<TouchButton>();
    TouchButton& right = w.Create("Right", &hud.transform()).AddComponent<TouchButton>();
    TouchButton& handbrake = w.Create("Handbrake", &hud.transform()).AddComponent<TouchButton>();
    engine::Object& carObj = w.Create("Car");
    // A pointer, because the car exists only once the constructor body has built it.
    CarPhysicsController* car = nullptr;
    Rig() {
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize({1000, 1, 1000});
        ground.transform().SetPosition({0, -0.5f, 0});
        // Wired before the car is built and the world is first stepped, so the first frame already
        // finds the buttons.
        ui.throttleButton = &gas;
        ui.brakeButton = &brake;
        ui.leftButton = &left;
        ui.rightButton = &right;
        ui.handbrakeButton = &handbrake;
        carObj.transform().SetPosition({0, 0.1f, 0});
        car = &carphysics::BuildCar(carObj);
        w.StepSeconds(1.0f);  // settle on the suspension
    }
    float speed() const { return engine::math::Magnitude(car->body->velocity()); }
};
}  // namespace

TEST(CarPhysicsController, SettlesOnItsWheels) {
    Rig r;
    EXPECT_LT(r.speed(), 0.2f);
    EXPECT_GT(r.carObj.transform().position().y, -0.2f);
    // The dot product of the car's up and the world's up is 1 when level; 0.99 allows a tilt of
    // about 8 degrees.
    EXPECT_GT(engine::math::Dot(r.carObj.transform().up(), engine::math::Up), 0.99f);
    EXPECT_TRUE(r.car->frontLeftWheel->isGrounded());
}

TEST(CarPhysicsController, ThrottleButtonAcceleratesAndHandbrakeStops) {
    Rig r;
    r.gas.OnPointerDown();
    r.w.StepSeconds(4.0f);
    // 25 km/h is about 6.9 m/s, reached from rest within four seconds.
    EXPECT_GT(r.car->speedKmh(), 25.0f);
    EXPECT_GT(r.carObj.transform().position().z, 10.0f) << "drives along its forward";
    EXPECT_NEAR(r.carObj.transform().position().x, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(r.car->throttleInput(), 1.0f);

    r.gas.OnPointerUp();
    r.handbrake.OnPointerDown();
    EXPECT_TRUE(r.ui.handbrakeHeld());
    r.w.StepSeconds(5.0f);
    EXPECT_LT(r.speed(), 0.5f);
    EXPECT_TRUE(r.car->handbrakeInput());
}

TEST(CarPhysicsController, BrakeButtonStopsThenReverses) {
    Rig r;
    // Full throttle set from code, without any button.
    r.car->SetInput(1.0f, 0.0f, false);
    r.w.StepSeconds(3.0f);
    // Drops the scripted input so that the brake button decides the next three seconds; a throttle
    // still set would work against it.
    r.car->ClearInput();
    r.brake.OnPointerDown();
    r.w.StepSeconds(3.0f);
    // The speed is signed along the car's forward axis, so below zero means it is rolling
    // backwards.
    EXPECT_LT(r.car->speedKmh(), 0.0f) << "after stopping, the brake pedal backs up";
}

TEST(CarPhysicsController, SteeringTurnsTheCar) {
    Rig r;
    r.gas.OnPointerDown();
    r.right.OnPointerDown();
    r.w.StepSeconds(4.0f);
    // Yaw grows clockwise, towards the right. A left turn would read as negative or as above 180,
    // and either one fails a bound below.
    const float yaw = engine::math::ToEuler(r.carObj.transform().rotation()).y;
    EXPECT_GT(yaw, 20.0f);
    EXPECT_LT(yaw, 180.0f) << "turned to the right";
}

TEST(CarPhysicsController, DisabledCarIgnoresThePedalsAndHoldsItsBrakes) {
    Rig r;
    // Disabled before the button goes down, so the throttle is never applied.
    r.car->SetEnabled(false);
    r.gas.OnPointerDown();
    r.w.StepSeconds(2.0f);
    EXPECT_LT(r.speed(), 0.2f);
    // The brake torque stays on the wheels while the controller is off; without it nothing would
    // keep a disabled car from rolling.
    EXPECT_GT(r.car->rearLeftWheel->brakeTorque(), 0.0f);
    EXPECT_EQ(r.car->rearLeftWheel->motorTorque(), 0.0f);
}

TEST(CarPhysicsController, WheelMeshesFollowTheColliders) {
    Rig r;
    auto& mesh = r.w.Create("mesh");
    // BuildCar is done by now, so the mesh is attached afterwards and a single frame has to be
    // enough to pose it.
    r.car->frontRightMesh = &mesh.transform();
    r.w.StepFrames(1);
    engine::Vector3 p;
    engine::Quaternion q;
    r.car->frontRightWheel->GetWorldPose(p, q);
    EXPECT_LT(engine::math::Distance(mesh.transform().position(), p), 1e-4f);
}

TEST(CarPhysicsController, LostWheelsOrHudAreSkipped) {
    Rig r;
    // The throttle is still held when the HUD goes, so the zero input checked below cannot come
    // from a released button.
    r.gas.OnPointerDown();
    r.w.StepSeconds(1.0f);
    engine::Destroy(r.hud);  // the HUD goes with a scene change: no input, no crash
    engine::Destroy(r.car->frontLeftWheel->object());
    r.w.StepSeconds(1.0f);
    // Both fields read as empty once their objects are destroyed, and the controller can test them
    // before use.
    EXPECT_FALSE(r.car->ui);
    EXPECT_FALSE(r.car->frontLeftWheel);
    EXPECT_EQ(r.car->throttleInput(), 0.0f);
    // Switching off and on again goes through all the wheels, so both paths have to cope with the
    // missing one.
    r.car->SetEnabled(false);
    r.car->SetEnabled(true);
}
