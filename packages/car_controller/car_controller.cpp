/*
 * Drives a four-wheel car from held touch buttons or keyboard axes. Update measures wheel speed
 * and local velocity first, because the driving methods it then calls use them to choose between
 * motor and brake. Throttle and steering are axes that ramp from frame to frame and are turned
 * into torque and steer angle. With no pedal or handbrake held, a repeating DecelerateCar call
 * slows the body, and a flag keeps that call from being scheduled twice.
 */
#include "packages/car_controller/car_controller.h"

#include "packages/car_controller/touch_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace carcontroller {

namespace {
constexpr float kPi = engine::math::kPi;
// Torque per unit of throttle and of accelerationMultiplier.
constexpr float kTorquePerMultiplier = 50.0f;
constexpr float kDecelerateInterval = 0.1f;
constexpr float kRestSpeed = 0.25f;  // m/s below which the coasting slow-down stops the car

bool Held(const engine::Ref<TouchInput>& b) { return b && b->buttonPressed; }

void Pose(const engine::Ref<engine::WheelCollider>& w, const engine::Ref<engine::Transform>& mesh) {
    if (!w || !mesh) return;
    engine::Vector3 p;
    engine::Quaternion q;
    w->GetWorldPose(p, q);
    mesh->SetPositionAndRotation(p, q);
}
}  // namespace

// The repeating calls are scheduled and cancelled by these strings, so a renamed entry must be
// changed in Start, OnDisable and the coasting code as well.
void CarController::Methods(engine::MethodTable& m) {
    m.add("CarSpeedUI", &CarController::CarSpeedUI);
    m.add("DecelerateCar", &CarController::DecelerateCar);
}

void CarController::Start() {
    if (!carRigidbody) carRigidbody = GetComponent<engine::Rigidbody>();
    if (carRigidbody) carRigidbody->SetCenterOfMass(bodyMassCenter);
    const engine::Ref<engine::WheelCollider>* wheels[] = {&frontLeftCollider, &frontRightCollider, &rearLeftCollider,
                                                          &rearRightCollider};
    // Remembers each wheel's own grip, so that a drift can scale it and recovery can return to
    // exactly this value. A missing wheel keeps the default of 1.
    for (int i = 0; i < 4; ++i)
        if (*wheels[i]) baseSidewaysStiffness_[i] = (*wheels[i])->sidewaysFriction().stiffness;
    controlsReady_ = true;
    InvokeRepeating("CarSpeedUI", 0.0f, 0.1f);
}

void CarController::Update() {
    // Without a front-left wheel or a body, the speeds keep their last values and no input is
    // handled.
    if (frontLeftCollider && carRigidbody) {
        const float r = frontLeftCollider->radius();
        // Circumference times rpm is metres per minute; times 60 and divided by 1000 it is km/h. A
        // 0.35 m wheel at 600 rpm gives 2.199 * 600 * 60 / 1000, about 79 km/h. This is the
        // wheel's speed, so it differs from the body's while the wheel slips.
        carSpeed = (2.0f * kPi * r * frontLeftCollider->rpm() * 60.0f) / 1000.0f;
        const engine::Vector3 local = transform().InverseTransformDirection(carRigidbody->velocity());
        localVelocityX = local.x;
        localVelocityZ = local.z;
        if (controlsReady_) {
            if (useTouchControls) HandleTouchInput();
            else if (useKeyboard) HandleKeyboardInput();
        }
    }
    AnimateWheelMeshes();
}

void CarController::OnDisable() {
    CancelInvoke("CarSpeedUI");
    CancelInvoke("DecelerateCar");
    // Left true, the flag would make StartDecelerating return early after the component is enabled
    // again.
    deceleratingCar_ = false;
}

void CarController::HandleTouchInput() {
    const bool forward = Held(throttleButton), reverse = Held(reverseButton);
    const bool left = Held(turnLeftButton), right = Held(turnRightButton);
    const bool handbrake = Held(handbrakeButton);
    // Coasting has to end before torque is set, since DecelerateCar zeroes the motor and pulls the
    // throttle axis towards 0.
    if (forward || reverse || handbrake) {
        CancelInvoke("DecelerateCar");
        deceleratingCar_ = false;
    }
    if (forward) GoForward();
    else if (reverse) GoReverse();
    if (left) TurnLeft();
    else if (right) TurnRight();
    // Comes after the throttle step because GoForward and GoReverse can clear all brakes; in the
    // other order they would release a held handbrake.
    if (handbrake) Handbrake();
    else if (isTractionLocked) RecoverTraction();
    // Needed under the handbrake too, which brakes the rear wheels but leaves the last motor
    // torque in place.
    if (!forward && !reverse) ThrottleOff();
    if (!forward && !reverse && !handbrake) StartDecelerating();
    if (!left && !right && steeringAxis != 0.0f) ResetSteeringAngle();
}

void CarController::HandleKeyboardInput() {
    const float v = engine::Input::GetAxis("Vertical"), h = engine::Input::GetAxis("Horizontal");
    const bool handbrake = engine::Input::GetKey(engine::KeyCode::Space);
    if (v != 0.0f || handbrake) {
        CancelInvoke("DecelerateCar");
        deceleratingCar_ = false;
    }
    // Only the sign of the axis counts: 0.2 builds up the throttle as fast as 1.0 does.
    if (v > 0.0f) GoForward();
    else if (v < 0.0f) GoReverse();
    if (h < 0.0f) TurnLeft();
    else if (h > 0.0f) TurnRight();
    if (handbrake) Handbrake();
    else if (isTractionLocked) RecoverTraction();
    if (v == 0.0f) ThrottleOff();
    if (v == 0.0f && !handbrake) StartDecelerating();
    if (h == 0.0f && steeringAxis != 0.0f) ResetSteeringAngle();
}

void CarController::StartDecelerating() {
    // A car at rest has nothing to slow down; starting the call there would only repeat it.
    if (deceleratingCar_ || !carRigidbody || engine::math::Magnitude(carRigidbody->velocity()) < kRestSpeed) return;
    InvokeRepeating("DecelerateCar", 0.0f, kDecelerateInterval);
    deceleratingCar_ = true;
}

void CarController::SetMotorAll(float torque) {
    for (auto* w : {&frontLeftCollider, &frontRightCollider, &rearLeftCollider, &rearRightCollider})
        if (*w) (*w)->SetMotorTorque(torque);
}

void CarController::SetBrakeAll(float torque) {
    for (auto* w : {&frontLeftCollider, &frontRightCollider, &rearLeftCollider, &rearRightCollider})
        if (*w) (*w)->SetBrakeTorque(torque);
}

void CarController::GoForward() {
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    // At 3 per second the axis climbs from 0 to 1 in a third of a second; coming from -1 it needs
    // as long again to reach 0 first.
    throttleAxis = engine::math::Clamp(throttleAxis + engine::Time::deltaTime() * 3.0f, -1.0f, 1.0f);
    if (localVelocityZ < -1.0f) {  // still rolling backward: brake first
        Brakes();
        return;
    }
    // Brake torque set in an earlier frame stays on the wheels until it is cleared here.
    SetBrakeAll(0.0f);
    // Full throttle at the defaults gives 2 * 50 * 1 = 100 per wheel. The rounded speed is
    // compared, so with a limit of 90 the car still pulls at 89.4 and loses its torque at 89.5.
    SetMotorAll(std::round(carSpeed) < maxSpeed ? accelerationMultiplier * kTorquePerMultiplier * throttleAxis : 0.0f);
}

void CarController::GoReverse() {
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    throttleAxis = engine::math::Clamp(throttleAxis - engine::Time::deltaTime() * 3.0f, -1.0f, 1.0f);
    if (localVelocityZ > 1.0f) {  // still rolling forward: brake first
        Brakes();
        return;
    }
    SetBrakeAll(0.0f);
    // carSpeed is negative in reverse, hence the absolute value; the negative throttle axis makes
    // the torque point backward.
    SetMotorAll(std::fabs(std::round(carSpeed)) < maxReverseSpeed
                    ? accelerationMultiplier * kTorquePerMultiplier * throttleAxis
                    : 0.0f);
}

void CarController::ThrottleOff() { SetMotorAll(0.0f); }

void CarController::DecelerateCar() {
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    // The throttle axis falls back to 0 over a few calls.
    const float step = kDecelerateInterval * 10.0f;
    if (throttleAxis > 0.0f) throttleAxis = std::max(0.0f, throttleAxis - step);
    else if (throttleAxis < 0.0f) throttleAxis = std::min(0.0f, throttleAxis + step);
    SetMotorAll(0.0f);
    if (!carRigidbody) return;
    // The default multiplier of 2 divides the velocity by 1.05 per call: 10 m/s becomes 9.52, then
    // 9.07. Such a proportional loss never quite reaches 0, so the rest speed below ends it.
    const engine::Vector3 v = carRigidbody->velocity() * (1.0f / (1.0f + 0.025f * decelerationMultiplier));
    if (engine::math::Magnitude(v) < kRestSpeed) {
        carRigidbody->SetVelocity(engine::Vector3(0.0f));
        CancelInvoke("DecelerateCar");
        deceleratingCar_ = false;
        return;
    }
    carRigidbody->SetVelocity(v);
}

void CarController::Brakes() { SetBrakeAll(static_cast<float>(brakeForce)); }

void CarController::Handbrake() {
    CancelInvoke("DecelerateCar");
    deceleratingCar_ = false;
    // Grip is cut once per hold. The default multiplier of 5 leaves the rear wheels 1/5 of their
    // sideways stiffness, and the lower bound of 1 prevents a division by zero.
    if (!isTractionLocked) SetDriftGrip(1.0f / static_cast<float>(std::max(1, handbrakeDriftMultiplier)));
    isTractionLocked = true;
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    if (rearLeftCollider) rearLeftCollider->SetBrakeTorque(brakeForce * 2.0f);
    if (rearRightCollider) rearRightCollider->SetBrakeTorque(brakeForce * 2.0f);
}

void CarController::RecoverTraction() {
    SetDriftGrip(1.0f);
    isTractionLocked = false;
}

// Scales the stiffness stored by Start, not the current one, so repeated calls do not add up and a
// factor of 1 restores the grip. The wheel order must match the one in Start.
void CarController::SetDriftGrip(float factor) {
    engine::Ref<engine::WheelCollider>* wheels[] = {&frontLeftCollider, &frontRightCollider, &rearLeftCollider,
                                                    &rearRightCollider};
    for (int i = 2; i < 4; ++i) {  // the rear pair loses grip
        if (!*wheels[i]) continue;
        auto curve = (*wheels[i])->sidewaysFriction();
        curve.stiffness = baseSidewaysStiffness_[i] * factor;
        (*wheels[i])->SetSidewaysFriction(curve);
    }
}

void CarController::TurnLeft() {
    // The default steeringSpeed of 0.5 moves the axis 5 per second, from centre to full lock in
    // 0.2 s.
    steeringAxis = std::max(-1.0f, steeringAxis - engine::Time::deltaTime() * 10.0f * steeringSpeed);
    ApplySteer();
}

void CarController::TurnRight() {
    steeringAxis = std::min(1.0f, steeringAxis + engine::Time::deltaTime() * 10.0f * steeringSpeed);
    ApplySteer();
}

// Stops at 0 instead of crossing to the other side, and treats anything under 0.05 as centred.
void CarController::ResetSteeringAngle() {
    const float step = engine::Time::deltaTime() * 10.0f * steeringSpeed;
    if (steeringAxis < 0.0f) steeringAxis = std::min(0.0f, steeringAxis + step);
    else if (steeringAxis > 0.0f) steeringAxis = std::max(0.0f, steeringAxis - step);
    if (std::fabs(steeringAxis) < 0.05f) steeringAxis = 0.0f;
    if (steeringAxis != 0.0f) {
        ApplySteer();
        return;
    }
    // Centred: the wheels straighten at once, as no later reset step will follow.
    for (auto* w : {&frontLeftCollider, &frontRightCollider})
        if (*w) (*w)->SetSteerAngle(0.0f);
}

// Smooths a second time after the axis: each call closes the share steeringSpeed of the remaining
// angle. At 0.5 a wheel heading for 27 degrees goes to 13.5, then 20.25.
void CarController::ApplySteer() {
    const float angle = steeringAxis * static_cast<float>(maxSteeringAngle);
    for (auto* w : {&frontLeftCollider, &frontRightCollider}) {
        if (!*w) continue;
        (*w)->SetSteerAngle(engine::math::Lerp((*w)->steerAngle(), angle, steeringSpeed));
    }
}

void CarController::CarSpeedUI() {
    // A speed that is not finite has no integer to round to, so it shows as 0.
    displayedSpeed = std::isfinite(carSpeed) ? engine::math::RoundToInt(std::fabs(carSpeed)) : 0;
}

void CarController::AnimateWheelMeshes() {
    Pose(frontLeftCollider, frontLeftMesh);
    Pose(frontRightCollider, frontRightMesh);
    Pose(rearLeftCollider, rearLeftMesh);
    Pose(rearRightCollider, rearRightMesh);
}

}  // namespace carcontroller
