// CarPhysicsController: a drivable four-wheel car on wheel colliders. While enabled it turns
// throttle, brake, steering and handbrake (from its CarUIController, a scripted input, or the
// keyboard axes in test mode) into motor, brake and steer on the wheels every physics step, limits
// the top speed, presses the car down with speed and poses the wheel models every frame.
// Disabling it releases the throttle and holds the car with the brakes. No events or routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

#include <optional>

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace carphysics {

class CarUIController;

class CarPhysicsController : public engine::Behaviour {
public:
    // Wheels: the front pair steers, the drive pair (rear by default) gets the motor torque.
    engine::Ref<engine::WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    engine::Ref<engine::Transform> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;
    engine::Ref<engine::Rigidbody> body;  // found on this object when empty
    engine::Ref<CarUIController> ui;      // found in the scene on the first frame when empty

    // Settings.
    bool rearWheelDrive = true;
    float maxMotorTorque = 900.0f;     // N m per driven wheel at full throttle
    float maxBrakeTorque = 2500.0f;    // N m per wheel on the brake pedal
    float handbrakeTorque = 5000.0f;   // N m on the rear wheels while the handbrake is held
    float idleBrakeTorque = 150.0f;    // N m per wheel with no pedal, so a released car rolls to rest
    float maxSteerAngle = 32.0f;       // degrees at rest
    float highSpeedSteerAngle = 10.0f; // degrees at topSpeed
    float steerSpeed = 5.0f;           // steer follow rate per second
    float topSpeed = 120.0f;           // km/h forward
    float reverseSpeed = 30.0f;        // km/h backward
    float downforce = 50.0f;           // N per m/s of speed
    engine::Vector3 centerOfMass{0.0f, -0.4f, 0.0f};
    bool useKeyboard = false;          // test mode: "Horizontal", "Vertical" axes and the space key
    bool tractionControl = true;       // cuts the drive torque while a driven wheel spins

    // A scripted input that replaces the UI until cleared: throttle -1..1, steer -1..1.
    void SetInput(float throttle, float steer, bool handbrake);
    void ClearInput() { scripted_.reset(); }

    // State.
    float speedKmh() const { return speedKmh_; }         // signed along the car's forward
    float throttleInput() const { return throttle_; }
    float steerInput() const { return steer_; }
    bool handbrakeInput() const { return handbrake_; }
    float currentSteerAngle() const { return steerAngle_; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Inputs {
        float throttle = 0, steer = 0;
        bool handbrake = false;
    };
    Inputs ReadInputs() const;
    void ApplyDrive(const Inputs& in, float forwardSpeed);
    void ApplySteer(float steer, float speed);
    float TractionFactor(const engine::Ref<engine::WheelCollider>& a, const engine::Ref<engine::WheelCollider>& b);
    void PoseWheels();

    std::optional<Inputs> scripted_;
    float speedKmh_ = 0, throttle_ = 0, steer_ = 0, steerAngle_ = 0;
    bool handbrake_ = false;
    float traction_ = 1.0f;  // share of the drive torque the traction control lets through
};

}  // namespace carphysics
