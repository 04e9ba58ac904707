/*
 * Simulates a two-wheeler in the fixed physics step. Inputs become rear motor torque, brake torque
 * and a smoothed steer angle, and a roll is imposed on the body to match the turn. The wheel
 * models, slip trails, smoke and speed are then updated from the colliders and the body, and this
 * part runs even when the vehicle is not under control. The order inside FixedUpdate matters,
 * because the lean and the handlebar use the steer angle computed just before them. Missing
 * wheels, contacts or models are skipped by null checks, so a partly assembled vehicle still
 * steps.
 */
#include "vehicles/pelvark/bicycle_vehicle.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/text/number_format.h"
#include "vehicles/pelvark/contact_provider.h"

#include <cmath>

namespace pelvark {

namespace {

constexpr float kSlipLimit = 1.1f;          // |slip / extremum slip| above this is a slip
constexpr float kStraightAhead = 0.5f;      // degrees of steer within which the body rights itself
constexpr float kSlowLean = 2.0f;           // m/s: below it a turn starts from the actual roll
constexpr float kSlowLeanPull = 0.05f;      // how far that start is pulled toward upright
constexpr float kReductorSpeed = 30.0f;     // m/s at which steerReductorAmmount 1 reaches the min
constexpr float kSubstepThreshold = 5.0f;   // m/s
constexpr int kSubstepsBelow = 12;
constexpr int kSubstepsAbove = 15;
// Degrees of roll below which the imposed lean already stands: the rotation is not written again,
// since every write teleports the body and re-places its colliders in the physics world.
constexpr float kRollTolerance = 1e-4f;

// Slip divided by the curve's extremum slip; an extremum of 0 gives 0, not inf or NaN.
float Ratio(float slip, float extremumSlip) {
    // With a slip of 0.1 and an extremum of 0.08 the ratio is 1.25, which is over kSlipLimit.
    if (extremumSlip == 0.0f || !std::isfinite(extremumSlip)) return 0.0f;
    const float r = slip / extremumSlip;
    // A very small extremum can still overflow the division, so the result is checked as well.
    return std::isfinite(r) ? r : 0.0f;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// The trail renderer on child 0 and the particle system on child 1 of a trail contact.
template <class T>
T* OnChild(const ContactProvider& contact, int index) {
    const engine::Transform& t = contact.transform();
    if (t.childCount() <= index) return nullptr;
    engine::Transform* child = t.GetChild(index);
    return child ? child->GetComponent<T>() : nullptr;
}

// Starts the smoke when slipping and not playing, stops it when not slipping and playing.
void SetSmoke(engine::ParticleSystem* smoke, bool slipping) {
    if (!smoke) return;
    if (slipping && !smoke->isPlaying()) smoke->Play();
    else if (!slipping && smoke->isPlaying()) smoke->Stop();
}

}  // namespace

// Maps an angle to the range above -180 up to and including 180: 350 becomes -10, -190 becomes
// 170, and -180 becomes 180.
float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative number rounds up to 360
    return d > 180.0f ? d - 360.0f : d;
}

// Goes the short way round: from 350 to 10 at t 0.5 the difference is 20, giving 360. The result
// is not wrapped, so callers must accept angles outside 0 to 360.
float BlendAngle(float a, float b, float t) { return a + Wrap(b - a) * engine::math::Clamp01(t); }

// Signed shortest turn from a to b; the order matters, as AngleDiff(350, 10) is 20 and the reverse
// is -20.
float AngleDiff(float a, float b) { return Wrap(b - a); }

float NextFrontSpin(float spin, float rpm, float dt) {
    // At 60 rpm and a 0.02 s step the wheel turns 7.2 degrees. Starting from 355 that passes 360,
    // so the angle restarts at 0 and the excess is not carried over.
    const float next = spin + rpm * 6.0f * dt;  // rpm x 6 = degrees per second
    if (next >= 360.0f) return 0.0f;
    if (next < 0.0f) return 360.0f;
    return next;
}

// ---- life cycle ----

void BicycleVehicle::Awake() {
    rb_ = GetComponent<engine::Rigidbody>();
    // Control starts on, so a vehicle that nobody switches off is driven from its first physics
    // step.
    isInControl_ = true;
}

void BicycleVehicle::Start() {
    // Without a contact the trail and smoke references stay empty, and SlipFront returns before
    // using them.
    if (ContactProvider* c = frontTrailContact.get()) {
        frontTrail_ = OnChild<engine::TrailRenderer>(*c, 0);
        frontSmoke_ = OnChild<engine::ParticleSystem>(*c, 1);
    } else {
        engine::Log::Warning(
            "Kestrune WARNING: \n Front TrailsContact prefab has not been assigned Slip Trails and Smoke will not appear");
    }
    if (ContactProvider* c = rearTrailContact.get()) {
        rearTrail_ = OnChild<engine::TrailRenderer>(*c, 0);
        rearSmoke_ = OnChild<engine::ParticleSystem>(*c, 1);
    } else {
        engine::Log::Warning(
            "Kestrune WARNING: \n Rear TrailsContact prefab has not been assigned  Slip Trails and Smoke will not appear");
    }
    // Done once for both wheels; an unassigned wheel is skipped.
    for (engine::WheelCollider* w : {frontWheel.get(), rearWheel.get()})
        if (w) w->ConfigureVehicleSubsteps(kSubstepThreshold, kSubstepsBelow, kSubstepsAbove);
}

void BicycleVehicle::FixedUpdate() {
    // Without control this class writes no new torque, steer angle or lean; the steps after the
    // block only show and measure what the body does.
    if (isInControl_) {
        HandleEngine();
        HandleSteering();
        LeanOnTurnLocal();
        UpdateHandles();
    }
    UpdateWheels();
    EmitTrail();
    Speed_O_Meter();
}

// ---- operations ----

void BicycleVehicle::SetInputs(float vertical, float horizontal) {
    // A NaN must not get in: the steer angle is built from its previous value, so it would stay
    // NaN in every later step.
    verticalInput = Finite(vertical);
    horizontalInput = Finite(horizontal);
}

engine::Rigidbody* BicycleVehicle::rb() const { return rb_.get(); }

// Replaces the whole constraint set instead of adding to it, so any other frozen axis is released
// too. The body is written only when the value changes, which allows a call every frame.
void BicycleVehicle::ConstrainRotation(bool state) {
    engine::Rigidbody* rb = rb_.get();
    if (!rb) return;
    const engine::RigidbodyConstraints wanted =
        state ? engine::RigidbodyConstraints::FreezeRotationZ : engine::RigidbodyConstraints::None;
    if (rb->constraints() != wanted) rb->SetConstraints(wanted);
}

bool BicycleVehicle::OnGround() const {
    const ContactProvider* c = controlContact.get();
    // An unassigned sensor counts as not touching the ground.
    return c && c->GetContact();
}

std::string BicycleVehicle::ToString() const { return object().name + " (pelvark::BicycleVehicle)"; }

float BicycleVehicle::BodySpeed() const {
    engine::Rigidbody* rb = rb_.get();
    // Length of the whole velocity vector, so it is never negative and also counts sideways and
    // vertical motion.
    return rb ? engine::math::Magnitude(rb->velocity()) : 0.0f;
}

// ---- engine and steering ----

void BicycleVehicle::HandleEngine() {
    // Braking overrides the throttle without clearing verticalInput, so a throttle still held
    // drives again in the first step after the brake is let go.
    if (engine::WheelCollider* rear = rearWheel.get()) rear->SetMotorTorque(braking ? 0.0f : verticalInput * motorForce);
    // Called with 0 as well, because otherwise the last brake torque would stay on the wheels.
    ApplyBraking(braking ? brakeForce : 0.0f);
}

void BicycleVehicle::ApplyBraking(float torque) {
    if (engine::WheelCollider* front = frontWheel.get()) front->SetBrakeTorque(frontBrakePower * torque);
    if (engine::WheelCollider* rear = rearWheel.get()) rear->SetBrakeTorque(rearBrakePower * torque);
}

void BicycleVehicle::MaxSteeringReductor() {
    // With steerReductorAmmount 1 and a speed of 15 m/s, t is 0.5 and the limit lies midway
    // between the maximum and minimum angle. An amount of 0 keeps the maximum at every speed.
    const float t = engine::math::Clamp01(BodySpeed() / kReductorSpeed * steerReductorAmmount);
    current_maxSteeringAngle_ = BlendAngle(maxSteeringAngle, minSteeringAngle, t);
}

void BicycleVehicle::HandleSteering() {
    MaxSteeringReductor();
    // Closes a fixed share of the gap in each step: with turnSmoothing 5 and a target of 30 the
    // angle goes 0, 15, 22.5. From 10 upward it jumps straight to the target. The share ignores
    // the step length, so another physics rate changes how quickly the steering responds.
    currentSteeringAngle_ += (current_maxSteeringAngle_ * horizontalInput - currentSteeringAngle_) *
                             engine::math::Clamp01(turnSmoothing * 0.1f);
    if (engine::WheelCollider* front = frontWheel.get()) front->SetSteerAngle(currentSteeringAngle_);
    // The sign is flipped so that positive horizontal input, the Right pedal, gives a negative
    // roll about z.
    targetLeanAngle_ = -(horizontalInput * maxLeanAngle);
}

void BicycleVehicle::LeanOnTurnLocal() {
    engine::Transform& t = transform();
    const engine::Vector3 e = t.localEulerAngles();
    const float k = engine::math::Clamp01(leanSmoothing * 0.1f);
    // The choice depends on the smoothed angle, not the input, so the lean goes on for a moment
    // after the pedal is released.
    if (currentSteeringAngle_ > -kStraightAhead && currentSteeringAngle_ < kStraightAhead) {
        currentLeanAngle_ = BlendAngle(e.z, 0.0f, k);  // straight ahead: right the body from its actual roll
    } else {
        // At speed the lean continues from the value stored in the last step, not from the
        // measured roll, so physics jolts do not feed into it.
        float start = currentLeanAngle_;
        // When slow, a measured roll of 20 degrees is first pulled 5 % toward upright, so the turn
        // starts from 19.
        if (BodySpeed() < kSlowLean) start = BlendAngle(e.z, 0.0f, kSlowLeanPull);
        currentLeanAngle_ = BlendAngle(start, targetLeanAngle_, k);
        if (engine::Rigidbody* rb = rb_.get()) {
            const engine::Vector3 com = rb->centerOfMass();
            // Only the height comes from COG; x and z keep the values the body already has.
            rb->SetCenterOfMass({com.x, COG.y, com.z});
        }
    }
    // Compared as an angle difference, so a roll read as 360 and a lean of 0 count as equal.
    if (std::fabs(AngleDiff(e.z, currentLeanAngle_)) < kRollTolerance) return;
    // Pitch and yaw are written back as they were read at the top, so only the roll changes.
    t.SetLocalRotation(engine::math::Euler(e.x, e.y, currentLeanAngle_));
}

void BicycleVehicle::UpdateHandles() {
    engine::Transform* h = handle.get();
    if (!h) return;
    // Turns by the remaining difference about the handle's own up axis, which leaves the tilt of
    // that axis alone. From 350 to a steer angle of 5 it turns 15 degrees forward, not 345 back.
    h->Rotate(engine::math::Up, AngleDiff(h->localEulerAngles().y, currentSteeringAngle_), engine::Space::Self);
}

// ---- wheel models ----

void BicycleVehicle::UpdateWheels() {
    UpdateFrontWheel();
    UpdateSingleWheel(rearWheel.get(), rearWheelTransform.get());
}

void BicycleVehicle::GetWheelSpin() {
    engine::WheelCollider* front = frontWheel.get();
    if (!front) return;
    // Adds one fixed step of rotation per call, so it must run exactly once per physics step or
    // the model spins at the wrong rate.
    frontSpin_ = NextFrontSpin(frontSpin_, front->rpm(), engine::Time::fixedDeltaTime());
}

void BicycleVehicle::UpdateFrontWheel() {
    // Runs before the model check, so the spin keeps counting while no front model is assigned.
    GetWheelSpin();
    engine::WheelCollider* front = frontWheel.get();
    engine::Transform* model = frontWheelTransform.get();
    if (!front || !model) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    front->GetWorldPose(position, rotation);
    model->SetPosition(position);
    // The steering shows through the handlebar hierarchy, not through the wheel's own rotation.
    model->SetLocalRotation(engine::math::Euler(frontSpin_, 0.0f, 0.0f));
}

void BicycleVehicle::UpdateSingleWheel(engine::WheelCollider* collider, engine::Transform* model) {
    if (!collider || !model) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    // Unlike the front model, this one takes the collider's full world rotation, since no
    // handlebar hierarchy supplies part of it.
    model->SetRotation(rotation);
    model->SetPosition(position);
}

// ---- slip, trails and smoke ----

void BicycleVehicle::ReadSlipRatios() {
    engine::WheelCollider* front = frontWheel.get();
    engine::WheelCollider* rear = rearWheel.get();
    // Both hits start empty on every call, so slip from an earlier step cannot carry over into the
    // ratios.
    frontInfo_ = engine::WheelHit{};
    rearInfo_ = engine::WheelHit{};
    if (front) front->GetGroundHit(frontInfo_);
    if (rear) rear->GetGroundHit(rearInfo_);
    rearSideCoeff_ = rear ? Ratio(rearInfo_.sidewaysSlip, rear->sidewaysFriction().extremumSlip) : 0.0f;
    frontSideCoeff_ = front ? Ratio(frontInfo_.sidewaysSlip, front->sidewaysFriction().extremumSlip) : 0.0f;
    frontFWD_ = front ? Ratio(frontInfo_.forwardSlip, front->forwardFriction().extremumSlip) : 0.0f;
    rearFWD_ = rear ? Ratio(rearInfo_.forwardSlip, rear->forwardFriction().extremumSlip) : 0.0f;
}

void BicycleVehicle::EmitTrail() {
    // Must come first: SlipFront and SlipRear decide from the ratios stored here.
    ReadSlipRatios();
    SlipFront();
    SlipRear();
}

void BicycleVehicle::SlipFront() {
    const ContactProvider* contact = frontTrailContact.get();
    if (!contact) return;
    // Needs the trail sensor to touch and either direction to exceed the limit, whatever its sign.
    // With an extremum of 0.35, a sideways slip of 0.38 gives about 1.09 and still grips, while
    // 0.45 gives about 1.29 and slips.
    slipFront_ = contact->GetContact() && (std::fabs(frontFWD_) > kSlipLimit || std::fabs(frontSideCoeff_) > kSlipLimit);
    if (engine::TrailRenderer* trail = frontTrail_.get()) trail->SetEmitting(slipFront_);
    SetSmoke(frontSmoke_.get(), slipFront_);
}

void BicycleVehicle::SlipRear() {
    const ContactProvider* contact = rearTrailContact.get();
    if (!contact) return;
    // Judged from the rear sensor and rear ratios alone, so one wheel can leave a trail while the
    // other does not.
    slipRear_ = contact->GetContact() && (std::fabs(rearFWD_) > kSlipLimit || std::fabs(rearSideCoeff_) > kSlipLimit);
    if (engine::TrailRenderer* trail = rearTrail_.get()) trail->SetEmitting(slipRear_);
    SetSmoke(rearSmoke_.get(), slipRear_);
}

// Stored in the body's own velocity units, with no conversion for display.
void BicycleVehicle::Speed_O_Meter() { currentSpeed_ = BodySpeed(); }

// ---- presets ----

engine::WheelFrictionCurve BicycleVehicle::CreateFrictionCurve(float exSlip, float exValue, float asSlip,
                                                               float asValue, float stiffness) {
    engine::WheelFrictionCurve c;
    // ReadSlipRatios divides by this value, so changing it also moves the point at which trails
    // and smoke begin.
    c.extremumSlip = exSlip;
    c.extremumValue = exValue;
    c.asymptoteSlip = asSlip;
    c.asymptoteValue = asValue;
    c.stiffness = stiffness;
    return c;
}

void BicycleVehicle::SuspensionPreset(float frontSpring, float frontDamper, float rearSpring, float rearDamper) {
    // Fetched again so that a preset can be applied before Awake has run. Without a body the
    // suspension is left as it was, although the callers still set the friction.
    rb_ = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* rb = rb_.get();
    if (!rb) return;
    const float mass = rb->mass();
    auto set = [mass](engine::WheelCollider* w, float spring, float damper) {
        if (!w) return;
        engine::JointSpring s = w->suspensionSpring();  // the target position stays
        // Preset figures are per unit of mass: 256 on a body of mass 100 gives a spring of 25600.
        // Change the mass and the preset has to be applied again.
        s.spring = mass * spring;
        s.damper = mass * damper;
        w->SetSuspensionSpring(s);
    };
    set(frontWheel.get(), frontSpring, frontDamper);
    set(rearWheel.get(), rearSpring, rearDamper);
}

void BicycleVehicle::DefaultSuspensionParameters() {
    SuspensionPreset(23.33f, 3.0f, 23.33f, 3.0f);
    // The default preset differs from the motorbike one in its suspension only; both use the same
    // friction.
    FrictionParameters_Motorbike();
}

void BicycleVehicle::MotorbikeSuspensionParameters() {
    SuspensionPreset(750.0f, 32.5f, 350.0f, 22.5f);
    FrictionParameters_Motorbike();
}

void BicycleVehicle::BicycleSuspensionParameters() {
    SuspensionPreset(256.0f, 16.0f, 219.0f, 11.7f);
    FrictionParameters_Bicycle();
}

// All four curves peak at a slip of 0.08, so with kSlipLimit 1.1 a wheel counts as slipping above
// 0.088.
void BicycleVehicle::FrictionParameters_Motorbike() {
    if (engine::WheelCollider* front = frontWheel.get()) {
        front->SetForwardFriction(CreateFrictionCurve(0.08f, 3.2f, 0.4f, 2.5f, 4.5f));
        front->SetSidewaysFriction(CreateFrictionCurve(0.08f, 3.4f, 0.4f, 2.7f, 5.0f));
    }
    if (engine::WheelCollider* rear = rearWheel.get()) {
        rear->SetForwardFriction(CreateFrictionCurve(0.08f, 3.6f, 0.4f, 3.0f, 5.0f));
        rear->SetSidewaysFriction(CreateFrictionCurve(0.08f, 3.6f, 0.4f, 3.0f, 5.0f));
    }
}

void BicycleVehicle::FrictionParameters_Bicycle() {
    if (engine::WheelCollider* front = frontWheel.get()) {
        // Both curve values are 1, so forward grip at the front does not drop once the extremum is
        // passed.
        front->SetForwardFriction(CreateFrictionCurve(0.3f, 1.0f, 0.5f, 1.0f, 1.0f));
        front->SetSidewaysFriction(CreateFrictionCurve(0.35f, 1.25f, 0.5f, 1.0f, 1.0f));
    }
    if (engine::WheelCollider* rear = rearWheel.get()) {
        rear->SetForwardFriction(CreateFrictionCurve(0.15f, 2.5f, 0.6f, 1.75f, 1.0f));
        rear->SetSidewaysFriction(CreateFrictionCurve(0.3f, 2.25f, 0.6f, 1.75f, 1.0f));
    }
}

// ---- diagnostics ----

std::string BicycleVehicle::GripLabel(float forwardRatio, float sidewaysRatio) {
    const float f = std::fabs(forwardRatio), s = std::fabs(sidewaysRatio);
    // One direction over the limit is enough for "Slip". For finite ratios the empty label remains
    // only when both sit exactly on the limit.
    if (f > kSlipLimit || s > kSlipLimit) return "Slip";
    if (f < kSlipLimit || s < kSlipLimit) return "Grip";
    return "";
}

void BicycleVehicle::WheelNormalizedSlipInfo() {
    // Reads the wheels afresh, so the report does not depend on when FixedUpdate last ran. It
    // overwrites the stored ratios, which EmitTrail reads again before using them.
    ReadSlipRatios();
    const std::string rearLabel = GripLabel(rearFWD_, rearSideCoeff_);
    const std::string frontLabel = GripLabel(frontFWD_, frontSideCoeff_);
    engine::Log::Info("Rear Coeficient = " + engine::text::ToString(rearSideCoeff_) +
                      " //  Front Coeficient = " + engine::text::ToString(frontSideCoeff_));
    engine::Log::Info("Rear Grip = " + rearLabel + "//  Front Grip = " + frontLabel);
}

}  // namespace pelvark
