/*
 * Registers a ray-cast wheel with the running engine's PhysicsWorld while it is enabled, and
 * filters the settings the simulation reads. Disabling, destroying or destructing the wheel
 * unregisters it if world_ is still set. The pose, rpm and contact queries cast no ray: they work
 * from the spin, extension and hit stored in the wheel.
 */
#include "engine/physics/wheels/wheel_collider.h"

#include "engine/core/log.h"
#include "engine/physics/detail/backend.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (world_) world_->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
    if (auto* e = Engine::currentOrNull()) e->Get<PhysicsWorld>().impl().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->RemoveWheel(*this);
    grounded_ = false;
    hit_ = WheelHit{};
}

void WheelCollider::OnDestroy() {
    if (world_) world_->RemoveWheel(*this);
}

void WheelCollider::SetRadius(float r) { radius_ = NonNegative(r); }
void WheelCollider::SetSuspensionDistance(float d) { suspensionDistance_ = NonNegative(d); }

void WheelCollider::SetSuspensionSpring(const JointSpring& s) {
    spring_.spring = NonNegative(s.spring);
    spring_.damper = NonNegative(s.damper);
    spring_.targetPosition = std::isfinite(s.targetPosition) ? math::Clamp01(s.targetPosition) : 0.5f;
}

void WheelCollider::SetMass(float kg) {
    // The negated comparison also catches NaN, which compares false with everything; a refused
    // mass leaves the previous one in place.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        LogWarning("WheelCollider on {}: mass {} refused", name(), kg);
        return;
    }
    mass_ = kg;
}

void WheelCollider::SetWheelDampingRate(float rate) { dampingRate_ = NonNegative(rate); }
void WheelCollider::SetMotorTorque(float t) { motorTorque_ = std::isfinite(t) ? t : 0.0f; }
void WheelCollider::SetBrakeTorque(float t) { brakeTorque_ = NonNegative(t); }
void WheelCollider::SetSteerAngle(float degrees) { steerAngle_ = std::isfinite(degrees) ? degrees : 0.0f; }

// Radians per second to turns per minute: omega_ of 10 gives 600 / 6.283, about 95.5.
float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * math::kPi); }

Rigidbody* WheelCollider::attachedRigidbody() const {
    // The search starts at the wheel's own object and passes over inactive or disabled bodies, so
    // an enabled one higher up can be found.
    for (const Object* o = &object(); o; o = o->parentObject())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    // Before the first step extension_ is -1, so the wheel is posed fully extended.
    float extension = extension_ < 0.0f ? suspensionDistance_ : extension_;
    position = t.TransformPoint(center_) - math::Normalized(t.up()) * extension;
    // Spin is applied innermost, so the wheel rolls about its already steered axle.
    rotation = math::Normalize(t.rotation() * math::AngleAxis(steerAngle_, math::Up) * math::AngleAxis(spin_, math::Right));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    return true;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    substepThreshold_ = std::isfinite(speedThreshold) ? speedThreshold : 5.0f;
    stepsBelow_ = std::clamp(stepsBelow, 1, 100);
    stepsAbove_ = std::clamp(stepsAbove, 1, 100);
    // Shared by all wheels, so stamps order calls across them; the first call gives 1, above the 0
    // of an unconfigured wheel.
    static uint64_t stamp = 0;
    substepStamp_ = ++stamp;
}

}  // namespace engine
