/*
 * Turns throttle, steering and hand brake inputs into wheel torques, a steer angle and body
 * forces. Start caches the body and sets friction, then two loops share the stored inputs: the
 * frame update steers and poses the models, while the physics step drives, brakes, caps the speed
 * and adds downforce. Steering and throttle each run through a smoothed value that moves toward
 * the raw input by a clamped share per step. A missing reference switches off just the work that
 * needs it.
 */
#include "vehicles/scooty_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "gameplay/game_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdleEffectChild = 2;
constexpr float kParkDelay = 2.0f;           // s after the first frame
constexpr float kIdleBrakeShare = 0.3f;      // of brakeTorque, with no throttle
constexpr float kIdleThrottle = 0.05f;       // |raw throttle| below this counts as none
constexpr float kCapFactor = 1.2f;           // the hard cap, times maxSpeed
constexpr float kSoftenFrom = 0.01f;         // smoothed throttle above this is cut at maxSpeed
const engine::Vector3 kCentreOfMass{0.0f, -0.5f, 0.0f};

// Keeps NaN out of the smoothed values, which build on their own previous result and would never
// recover from it.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// speed / top clamped to 0..1; a top speed of 0 or less counts every forward speed as the top.
float TopFraction(float speed, float top) {
    // With a top of 20, a speed of 10 gives 0.5, 30 gives 1 and -5 gives 0; the guard also avoids
    // dividing by zero.
    if (top > 0.0f) return engine::math::Clamp01(speed / top);
    return speed > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

void ScootyController::Methods(engine::MethodTable& m) {
    // Start schedules the park by this string, so the two spellings must match.
    m.add("SetKinematic", &ScootyController::SetKinematic);
    m.add("StartEngine", &ScootyController::StartEngine);
}

engine::Rigidbody* ScootyController::rb() const { return rb_.get(); }

void ScootyController::SetInputs(float vertical, float horizontal) {
    verticalInput_ = Finite(vertical);
    horizontalInput_ = Finite(horizontal);
}

void ScootyController::SetHandBrake(bool active) { handBrakeActive_ = active; }

void ScootyController::Start() {
    engine::Transform& t = transform();
    // Index 2 needs at least three children; with fewer, the idle effect becomes null and later
    // uses skip it.
    engine::Transform* idle = t.childCount() > kIdleEffectChild ? t.GetChild(kIdleEffectChild) : nullptr;
    baseparticale = idle ? idle->GetComponent<engine::ParticleSystem>() : nullptr;
    rb_ = GetComponent<engine::Rigidbody>();
    SetupWheelFriction();
    if (engine::ParticleSystem* idleEffect = baseparticale.get()) {
        idleEffect->object().SetActive(true);
        idleEffect->Play();
    }
    if (engine::Rigidbody* rb = rb_.get()) {
        rb->SetCenterOfMass(kCentreOfMass);
        rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        rb->SetAngularDrag(2.0f);
        rb->SetIsKinematic(false);
    }
    Invoke("SetKinematic", kParkDelay);
}

void ScootyController::SetupWheelFriction() {
    for (engine::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()}) {
        if (!w) continue;
        // The curve is read whole, changed in stiffness alone and written back, so its slips and
        // values survive.
        engine::WheelFrictionCurve forward = w->forwardFriction();
        forward.stiffness = forwardGrip;
        w->SetForwardFriction(forward);
        engine::WheelFrictionCurve sideways = w->sidewaysFriction();
        sideways.stiffness = sidewaysGrip;
        w->SetSidewaysFriction(sideways);
    }
}

void ScootyController::StartEngine() {
    if (engine::ParticleSystem* idleEffect = baseparticale.get()) {
        idleEffect->object().SetActive(false);
        idleEffect->Stop();
    }
    if (engine::Rigidbody* rb = rb_.get()) rb->SetIsKinematic(false);
}

void ScootyController::SetKinematic() {
    // A scooter that is ridden by the time the park comes due stays under its rider.
    if (GameManager::instance && GameManager::instance->currentScooty.get() == &object()) return;
    if (engine::Rigidbody* rb = rb_.get()) rb->SetIsKinematic(true);
}

float ScootyController::Speed() const {
    engine::Rigidbody* rb = rb_.get();
    return rb ? engine::math::Magnitude(rb->velocity()) : 0.0f;
}

// ---- every frame ----

void ScootyController::Update() {
    // Test keys are read first so that steering and lean use this frame's input.
    HandleTestingInputs();
    HandleSteering();
    HandleLean();
    UpdateWheelVisuals();
}

void ScootyController::HandleTestingInputs() {
    if (!isTesting) return;
    verticalInput_ = Finite(engine::Input::GetAxis("Vertical"));
    horizontalInput_ = Finite(engine::Input::GetAxis("Horizontal"));
    handBrakeActive_ = engine::Input::GetKey(engine::KeyCode::Space);
}

void ScootyController::HandleSteering() {
    engine::WheelCollider* front = frontWheelCollider.get();
    if (!front || !rb_) return;
    // With deltaTime 0.02 and steeringSmooth 5 the share is 0.1, so an input of 1 takes the value
    // from 0 to 0.1, then 0.19. The clamp keeps a long frame from overshooting.
    smoothHorizontal_ += (horizontalInput_ - smoothHorizontal_) *
                         engine::math::Clamp01(engine::Time::deltaTime() * steeringSmooth);
    const float f = TopFraction(Speed(), maxSpeed);
    // With limits 25 and 8 and a top of 20, a speed of 10 gives a limit of 16.5 degrees; above
    // maxSpeed it stays at 8.
    front->SetSteerAngle((maxSteerAnglea + (steeringAtMaxSpeed - maxSteerAnglea) * f) * smoothHorizontal_);
}

void ScootyController::HandleLean() {
    engine::Transform* model = visualModel.get();
    if (!model || !rb_) return;
    // The raw input, not the smoothed one, chooses the lean.
    const float roll = Speed() > minSpeedToLean ? -(maxLeanAnglea * horizontalInput_) : 0.0f;
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * leanSpeeda);
    // The goal has no pitch or yaw, so any other local rotation of the model is eased away too.
    model->SetLocalRotation(engine::math::Slerp(model->localRotation(), engine::math::Euler(0.0f, 0.0f, roll), t));
}

void ScootyController::UpdateWheelVisuals() {
    UpdateWheelPose(frontWheelCollider.get(), frontWheelMesh.get());
    UpdateWheelPose(rearWheelCollider.get(), rearWheelMesh.get());
}

void ScootyController::UpdateWheelPose(engine::WheelCollider* collider, engine::Transform* mesh) {
    if (!collider || !mesh) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    mesh->SetPosition(position);
    mesh->SetRotation(rotation);
}

// ---- every physics step ----

void ScootyController::FixedUpdate() {
    HandleMotor();
    HandleBraking();
    CapRigidbodyVelocity();
    ApplyDownforce();
}

void ScootyController::HandleMotor() {
    engine::WheelCollider* rear = rearWheelCollider.get();
    engine::Rigidbody* rb = rb_.get();
    if (!rear || !rb) return;
    // Signed speed along the nose; it is negative when rolling backwards, which leaves forward
    // torque unsoftened.
    const float fwd = engine::math::Dot(rb->velocity(), transform().forward());
    smoothVertical_ += (verticalInput_ - smoothVertical_) *
                       engine::math::Clamp01(engine::Time::fixedDeltaTime() * accelerationSmooth);
    float torque = 0.0f;
    // From maxSpeed on, forward throttle gets no torque even with softening off, while negative
    // throttle still passes.
    if (!(smoothVertical_ > kSoftenFrom && fwd >= maxSpeed)) {
        // At full smoothed throttle, 150 N m and 15 of 20 m/s, softening leaves 150 x 0.25 = 37.5
        // N m.
        torque = smoothVertical_ * maxMotorTorque;
        // Reverse (negative throttle) is never softened.
        if (smoothVertical_ > 0.0f && softenTorqueApproach) torque *= 1.0f - TopFraction(fwd, maxSpeed);
        // Only the torque is zeroed; the throttle keeps smoothing, so drive returns at once on
        // release if the throttle is held.
        if (handBrakeActive_) torque = 0.0f;
    }
    rear->SetMotorTorque(torque);
}

void ScootyController::HandleBraking() {
    engine::WheelCollider* rear = rearWheelCollider.get();
    if (!rear) return;
    engine::ParticleSystem* smoke = brakeSmoke.get();
    if (handBrakeActive_) {
        rear->SetBrakeTorque(handBrakeTorque);
        if (smoke && !smoke->isPlaying()) smoke->Play();
        return;
    }
    // The raw throttle decides, so this brake acts as soon as the throttle is let go, even while
    // the smoothed value still fades. An input of 0.04 brakes with 0.3 x 300 = 90 N m.
    rear->SetBrakeTorque(std::fabs(verticalInput_) < kIdleThrottle ? kIdleBrakeShare * brakeTorque : 0.0f);
    if (smoke && smoke->isPlaying()) smoke->Stop();
}

void ScootyController::CapRigidbodyVelocity() {
    engine::Rigidbody* rb = rb_.get();
    if (!rb) return;
    // A maxSpeed of 20 gives 24 m/s, measured on the whole velocity, falling included. Without the
    // floor at 0, a negative maxSpeed would reverse the motion.
    const float cap = std::max(0.0f, kCapFactor * maxSpeed);
    const engine::Vector3 v = rb->velocity();
    if (engine::math::Magnitude(v) > cap) rb->SetVelocity(engine::math::Normalized(v) * cap);
}

void ScootyController::ApplyDownforce() {
    engine::Rigidbody* rb = rb_.get();
    if (!rb) return;
    // With downforce 50, a speed of 10 m/s gives 500 N, directed along the body's own down axis
    // and so tilting with it.
    rb->AddForce(-transform().up() * (downforce * Speed()));
}
