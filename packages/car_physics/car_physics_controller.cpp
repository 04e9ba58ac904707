/*
 * Turns throttle, steering and handbrake into wheel torques and steer angles on each physics step,
 * then adds downforce. One input source is used at a time: scripted input first, then the
 * keyboard, then the UI, else neutral. The signed forward speed decides whether a pedal drives or
 * brakes, and traction control scales the drive torque by a factor kept between steps. Update only
 * poses the meshes.
 */
#include "packages/car_physics/car_physics_controller.h"

#include "packages/car_physics/car_ui_controller.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace carphysics {

namespace {
constexpr float kMsToKmh = 3.6f;
// Below this forward speed (m/s) a pedal against the motion reverses instead of braking.
constexpr float kReverseSpeed = 0.5f;

void Motor(const engine::Ref<engine::WheelCollider>& w, float torque) {
    if (w) w->SetMotorTorque(torque);
}
void Brake(const engine::Ref<engine::WheelCollider>& w, float torque) {
    if (w) w->SetBrakeTorque(torque);
}
void Steer(const engine::Ref<engine::WheelCollider>& w, float degrees) {
    if (w) w->SetSteerAngle(degrees);
}
void Pose(const engine::Ref<engine::WheelCollider>& w, const engine::Ref<engine::Transform>& mesh) {
    if (!w || !mesh) return;
    engine::Vector3 p;
    engine::Quaternion q;
    w->GetWorldPose(p, q);
    mesh->SetPositionAndRotation(p, q);
}
// A NaN that got into steerAngle_ would stay there, as each step builds on the previous angle.
float Clean(float v) { return std::isfinite(v) ? engine::math::Clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

void CarPhysicsController::SetInput(float throttle, float steer, bool handbrake) {
    scripted_ = Inputs{Clean(throttle), Clean(steer), handbrake};
}

void CarPhysicsController::Start() {
    if (!body) body = GetComponent<engine::Rigidbody>();
    if (body) body->SetCenterOfMass(centerOfMass);
    if (!ui) ui = engine::FindObjectOfType<CarUIController>(/*includeInactive=*/true);
}

CarPhysicsController::Inputs CarPhysicsController::ReadInputs() const {
    if (scripted_) return *scripted_;
    if (useKeyboard) {
        return {Clean(engine::Input::GetAxis("Vertical")), Clean(engine::Input::GetAxis("Horizontal")),
                engine::Input::GetKey(engine::KeyCode::Space)};
    }
    if (ui) return {ui->throttle(), ui->steering(), ui->handbrakeHeld()};
    return {};
}

void CarPhysicsController::FixedUpdate() {
    if (!body) return;
    const engine::Vector3 v = body->velocity();
    const float forward = engine::math::Dot(v, transform().forward());
    speedKmh_ = forward * kMsToKmh;

    const Inputs in = ReadInputs();
    throttle_ = in.throttle;
    steer_ = in.steer;
    handbrake_ = in.handbrake;

    ApplySteer(in.steer, engine::math::Magnitude(v));
    ApplyDrive(in, forward);
    // Pushes along the car's own down axis, not the world's; at 20 m/s the default gives 1000 N.
    body->AddForce(-transform().up() * (downforce * engine::math::Magnitude(v)));
}

void CarPhysicsController::ApplySteer(float steer, float speed) {
    // At the defaults 60 km/h is half of topSpeed, so the limit is 32 + (10 - 32) * 0.5 = 21
    // degrees. Above topSpeed the clamp holds it at 10.
    const float f = topSpeed > 0.0f ? engine::math::Clamp01(speed * kMsToKmh / topSpeed) : 0.0f;
    const float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * f;
    const float goal = steer * limit;
    // Closes a share of the gap per step: with 0.02 s steps, 5 * 0.02 = 0.1, so a goal of 21
    // degrees gives 2.1, then 3.99. The clamp prevents overshoot when the step is long.
    steerAngle_ += (goal - steerAngle_) * engine::math::Clamp01(steerSpeed * engine::Time::fixedDeltaTime());
    Steer(frontLeftWheel, steerAngle_);
    Steer(frontRightWheel, steerAngle_);
}

void CarPhysicsController::ApplyDrive(const Inputs& in, float forwardSpeed) {
    const auto& driveA = rearWheelDrive ? rearLeftWheel : frontLeftWheel;
    const auto& driveB = rearWheelDrive ? rearRightWheel : frontRightWheel;
    const auto& idleA = rearWheelDrive ? frontLeftWheel : rearLeftWheel;
    const auto& idleB = rearWheelDrive ? frontRightWheel : rearRightWheel;

    float motor = 0.0f, brake = 0.0f;
    const float kmh = forwardSpeed * kMsToKmh;
    // Past the speed limit neither motor nor brake is set, so the car rolls on freely with the
    // pedal held.
    if (in.throttle > 0.0f) {
        if (forwardSpeed < -kReverseSpeed) brake = maxBrakeTorque * in.throttle;  // rolling back: stop first
        else if (kmh < topSpeed) motor = maxMotorTorque * in.throttle;
    } else if (in.throttle < 0.0f) {
        if (forwardSpeed > kReverseSpeed) brake = maxBrakeTorque * -in.throttle;  // moving on: brake first
        else if (-kmh < reverseSpeed) motor = maxMotorTorque * in.throttle;
    } else {
        brake = idleBrakeTorque;
    }

    // The factor moves only while torque is wanted; coasting and braking leave it where it was.
    if (motor != 0.0f) motor *= TractionFactor(driveA, driveB);
    // Clearing the other pair leaves no old torque behind when rearWheelDrive changes during a
    // run.
    Motor(idleA, 0.0f);
    Motor(idleB, 0.0f);
    Motor(driveA, in.handbrake ? 0.0f : motor);
    Motor(driveB, in.handbrake ? 0.0f : motor);
    Brake(frontLeftWheel, brake);
    Brake(frontRightWheel, brake);
    // Taking the larger value means that pulling the handbrake cannot weaken a harder pedal brake.
    const float rear = in.handbrake ? std::max(brake, handbrakeTorque) : brake;
    Brake(rearLeftWheel, rear);
    Brake(rearRightWheel, rear);
}

// A wheel spins when it touches the ground and its slip, in either direction, exceeds the friction
// curve's extremum; a missing or airborne wheel does not count. Continued spin takes the factor
// from 1 to 0.5, 0.25, 0.125 and then the floor of 0.1, from which grip restores it in about nine
// steps.
float CarPhysicsController::TractionFactor(const engine::Ref<engine::WheelCollider>& a,
                                           const engine::Ref<engine::WheelCollider>& b) {
    if (!tractionControl) return 1.0f;
    bool spinning = false;
    for (const auto* w : {&a, &b}) {
        engine::WheelHit hit;
        if (*w && (*w)->GetGroundHit(hit) &&
            std::fabs(hit.forwardSlip) > (*w)->forwardFriction().extremumSlip)
            spinning = true;
    }
    // Halve the torque while a wheel spins, give it back step by step once it grips.
    traction_ = spinning ? std::max(0.1f, traction_ * 0.5f) : std::min(1.0f, traction_ + 0.1f);
    return traction_;
}

void CarPhysicsController::Update() { PoseWheels(); }

void CarPhysicsController::PoseWheels() {
    Pose(frontLeftWheel, frontLeftMesh);
    Pose(frontRightWheel, frontRightMesh);
    Pose(rearLeftWheel, rearLeftMesh);
    Pose(rearRightWheel, rearRightMesh);
}

// A scripted input is kept, so it takes effect again once the component is enabled; the next
// physics step then replaces these brake torques.
void CarPhysicsController::OnDisable() {
    throttle_ = steer_ = 0.0f;
    handbrake_ = false;
    for (const auto* w : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel}) {
        Motor(*w, 0.0f);
        Brake(*w, maxBrakeTorque);
    }
}

}  // namespace carphysics
