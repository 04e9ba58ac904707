// CarController: the car controller's main component, a four-wheel car on wheel colliders driven
// by held touch buttons (TouchInput) or the keyboard. Virtual Start sets up the body, the controls
// and the repeating "CarSpeedUI"; virtual Update measures `carSpeed` from the front-left wheel, runs
// the input only when Start set it up, and poses the wheel meshes; OnDisable cancels its own
// repeating calls ("CarSpeedUI", "DecelerateCar"). A subclass with its own Methods calls ours first.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

#include <string>

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace carcontroller {

class TouchInput;

class CarController : public engine::Behaviour {
public:
    // Car set-up.
    int maxSpeed = 90;                 // km/h forward
    int maxReverseSpeed = 45;          // km/h backward
    int accelerationMultiplier = 2;    // 1..10: how fast the throttle builds up; motor torque scale
    int maxSteeringAngle = 27;         // degrees, 10..45
    float steeringSpeed = 0.5f;        // steering axis change per frame-second, 0.1..1
    int brakeForce = 350;              // N m per wheel on the brake
    int decelerationMultiplier = 2;    // 1..10: coasting slow-down
    int handbrakeDriftMultiplier = 5;  // 1..10: sideways grip loss under the handbrake
    engine::Vector3 bodyMassCenter{0.0f, 0.0f, 0.0f};

    // Wheels and body.
    engine::Ref<engine::Rigidbody> carRigidbody;  // found on this object at Start when empty
    engine::Ref<engine::WheelCollider> frontLeftCollider, frontRightCollider, rearLeftCollider, rearRightCollider;
    engine::Ref<engine::Transform> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;

    // Controls.
    bool useTouchControls = true;  // touch buttons; false: keyboard "Vertical"/"Horizontal"/space
    bool useKeyboard = false;      // keyboard test mode when not using touch
    engine::Ref<TouchInput> throttleButton, reverseButton, turnLeftButton, turnRightButton, handbrakeButton;

    // State, read by the HUD and subclasses.
    float carSpeed = 0.0f;        // km/h, signed: negative while rolling backward
    bool isDrifting = false;
    bool isTractionLocked = false;
    float throttleAxis = 0.0f;    // -1..1, the built-up throttle
    float steeringAxis = 0.0f;    // -1..1
    float localVelocityZ = 0.0f;  // m/s along the car's forward
    float localVelocityX = 0.0f;  // m/s to the car's right
    int displayedSpeed = 0;       // |carSpeed| rounded, refreshed by "CarSpeedUI"

    // Driving operations (the input step calls them; public for scripts and subclasses).
    void GoForward();
    void GoReverse();
    void ThrottleOff();
    void DecelerateCar();
    void Brakes();
    void Handbrake();
    void RecoverTraction();
    void TurnLeft();
    void TurnRight();
    void ResetSteeringAngle();
    void CarSpeedUI();

    // Life cycle, overridable.
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Methods(engine::MethodTable& m);

protected:
    // Whether Start set up the controls; a subclass that replaces Start leaves it false.
    bool controlsReady() const { return controlsReady_; }
    void SetMotorAll(float torque);
    void SetBrakeAll(float torque);
    void AnimateWheelMeshes();

private:
    void HandleTouchInput();
    void HandleKeyboardInput();
    void StartDecelerating();
    void ApplySteer();
    void SetDriftGrip(float factor);

    bool controlsReady_ = false;
    bool deceleratingCar_ = false;
    float baseSidewaysStiffness_[4] = {1, 1, 1, 1};
};

}  // namespace carcontroller
