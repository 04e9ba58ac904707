/*
 * Drives a two-wheeled body through its wheel colliders: a physics step takes one set of inputs
 * and the signed forward speed and turns them into torques and a steer angle, while the frame
 * update copies the results to the visible parts. Enabling locks roll and pitch; disabling
 * restores the saved constraints, clears the inputs and leaves the wheels braked. Parking disables
 * the controller too, after making the body kinematic.
 */
#include "packages/motorbike/motorbike_controller.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace motorbike {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kReverseFraction = 0.4f;   // reverse torque as a share of the motor torque
constexpr float kReverseTopSpeed = 10.0f;  // km/h

// NaN and infinity become 0: a NaN that reached steerAngle_ would stay there, because each step
// builds on the previous angle.
float Clean(float v) { return std::isfinite(v) ? engine::math::Clamp(v, -1.0f, 1.0f) : 0.0f; }

void Pose(const engine::Ref<engine::WheelCollider>& w, const engine::Ref<engine::Transform>& mesh) {
    if (!w || !mesh) return;
    engine::Vector3 p;
    engine::Quaternion q;
    w->GetWorldPose(p, q);
    mesh->SetPositionAndRotation(p, q);
}
}  // namespace

void MotorbikeController::Methods(engine::MethodTable& m) {
    m.add("ParkBike", &MotorbikeController::ParkBike);
    m.add("ParkAtStart", &MotorbikeController::ParkAtStart);
}

void MotorbikeController::SetInput(float throttle, float steer, bool brake) {
    scripted_ = Inputs{Clean(throttle), Clean(steer), brake};
}

void MotorbikeController::Awake() {
    // HoldUpright, called from OnEnable, does nothing without a body, so this lookup has to come
    // first.
    if (!body) body = GetComponent<engine::Rigidbody>();
    if (!engineSound) engineSound = GetComponentInChildren<engine::AudioSource>(/*includeInactive=*/true);
}

void MotorbikeController::OnEnable() { HoldUpright(); }

void MotorbikeController::Start() {
    SetBikeSound(false);
    if (!isPhoneScooty) Invoke("ParkAtStart", parkDelay);
}

void MotorbikeController::SetBikeSound(bool isOn) {
    bikeSoundEnabled = isOn;
    if (isOn) {
        // A sound that is already playing is left alone, so repeated calls do not restart the
        // loop.
        if (engineSound && !engineSound->isPlaying()) {
            engineSound->loop = true;
            engineSound->Play();
        }
        return;
    }
    for (engine::AudioSource* s : GetComponentsInChildren<engine::AudioSource>(/*includeInactive=*/true)) s->Stop();
}

void MotorbikeController::ParkBike() {
    if (body) body->SetIsKinematic(true);
    SetEnabled(false);
}

void MotorbikeController::ParkAtStart() {
    if (bikeSoundEnabled) return;  // mounted before the park came due: leave the rider alone
    ParkBike();
}

std::string MotorbikeController::ToString() const {
    return fmt::format("{} (MotorbikeController: {}, sound {}, speed {} km/h)", object().name,
                       enabled() ? "enabled" : "disabled", bikeSoundEnabled ? "on" : "off",
                       engine::math::RoundToInt(speedKmh_));
}

MotorbikeController::Inputs MotorbikeController::ReadInputs() const {
    if (scripted_) return *scripted_;
    return {Clean(touchcontrols::TouchInput::GetAxis(throttleAxis)),
            Clean(touchcontrols::TouchInput::GetAxis(steerAxis)),
            !brakeButton.empty() && touchcontrols::TouchInput::GetButton(brakeButton)};
}

void MotorbikeController::FixedUpdate() {
    if (!body || body->isKinematic()) return;
    // Projecting on the forward axis keeps the sign and ignores sideways sliding: 10 m/s ahead
    // reads as 36 km/h, and rolling back reads as negative.
    const float forward = engine::math::Dot(body->velocity(), transform().forward());
    speedKmh_ = forward * kMsToKmh;
    const Inputs in = ReadInputs();
    throttle_ = in.throttle;
    steer_ = in.steer;
    brake_ = in.brake;
    Drive(in, forward);
}

// Sets motor or brake torque, never both. The brake flag wins; throttle against the motion brakes
// in proportion, otherwise it drives until the speed cap, beyond which the bike coasts. With the
// defaults, throttle -0.5 brakes with 300 N m at 3 m/s forwards, but from rest gives 250 * 0.4 *
// -0.5 = -50 N m.
void MotorbikeController::Drive(const Inputs& in, float forwardSpeed) {
    const float kmh = forwardSpeed * kMsToKmh;
    float motor = 0.0f, brake = 0.0f;
    if (in.brake) {
        brake = brakeTorque;
    } else if (in.throttle > 0.0f) {
        // Rolling back at up to 0.5 m/s still counts as stopped, so the motor can pull away
        // without braking first.
        if (forwardSpeed < -0.5f) brake = brakeTorque * in.throttle;
        else if (kmh < topSpeed) motor = maxMotorTorque * in.throttle;
    } else if (in.throttle < 0.0f) {
        if (forwardSpeed > 0.5f) brake = brakeTorque * -in.throttle;
        else if (-kmh < kReverseTopSpeed) motor = maxMotorTorque * kReverseFraction * in.throttle;
    } else {
        brake = idleBrakeTorque;
    }
    if (rearWheel) {
        rearWheel->SetMotorTorque(motor);
        rearWheel->SetBrakeTorque(brake);
    }
    // The steering limit narrows linearly with speed: at 30 of 60 km/h f is 0.5 and the limit is
    // 30 + (8 - 30) * 0.5 = 19 degrees. A topSpeed of 0 skips the division and keeps the full
    // angle.
    const float f = topSpeed > 0.0f ? engine::math::Clamp01(std::fabs(kmh) / topSpeed) : 0.0f;
    const float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * f;
    // Each step closes a share of the remaining gap, 5 * 0.02 = 10% for a 0.02 s step; the clamp
    // stops a long step from overshooting.
    steerAngle_ += (in.steer * limit - steerAngle_) * engine::math::Clamp01(steerSpeed * engine::Time::fixedDeltaTime());
    if (frontWheel) {
        frontWheel->SetMotorTorque(0.0f);
        frontWheel->SetBrakeTorque(brake);
        frontWheel->SetSteerAngle(steerAngle_);
    }
}

void MotorbikeController::HoldUpright() {
    engine::Rigidbody* b = body.get();
    // A second call would save the already locked constraints and lose the originals.
    if (!b || holdingUpright_) return;
    // Level the scooter (keeping its heading), then lock roll and pitch about its own axes.
    const engine::Vector3 f = transform().forward();
    // Tilts under about 1.1 degrees are left as they are, and a near-vertical forward vector gives
    // no heading to keep.
    if (engine::math::Dot(transform().up(), engine::math::Up) < 0.9998f && f.x * f.x + f.z * f.z > 1e-6f)
        transform().SetRotation(engine::math::LookRotation(engine::Vector3(f.x, 0.0f, f.z)));
    savedConstraints_ = static_cast<unsigned>(b->constraints());
    b->SetConstraints(b->constraints() | engine::RigidbodyConstraints::FreezeRotationX |
                      engine::RigidbodyConstraints::FreezeRotationZ);
    holdingUpright_ = true;
}

void MotorbikeController::ReleaseUpright() {
    if (!holdingUpright_) return;
    holdingUpright_ = false;
    // Restores the whole saved set, so a rotation lock that was there before HoldUpright stays in
    // force.
    if (engine::Rigidbody* b = body.get()) b->SetConstraints(static_cast<engine::RigidbodyConstraints>(savedConstraints_));
}

void MotorbikeController::Update() {
    PoseWheels();
    if (handlebar) handlebar->SetLocalRotation(engine::math::Euler(0.0f, steerAngle_, 0.0f));
}

void MotorbikeController::PoseWheels() {
    Pose(frontWheel, frontWheelMesh);
    Pose(rearWheel, rearWheelMesh);
}

void MotorbikeController::OnDisable() {
    ReleaseUpright();
    throttle_ = steer_ = 0.0f;
    brake_ = false;
    // Drive does not run while the controller is disabled, so the motor is cut and the brakes are
    // set here.
    if (rearWheel) {
        rearWheel->SetMotorTorque(0.0f);
        rearWheel->SetBrakeTorque(brakeTorque);
    }
    if (frontWheel) frontWheel->SetBrakeTorque(brakeTorque);
}

}  // namespace motorbike
