/*
 * Keeps a body's settings in the component and passes changes on to the backend while the body is
 * simulated. Live() makes that choice: with a live state, getters read the Bullet body or its
 * record and setters notify the world; without one, they fall back to the stored fields or the
 * transform. Forces are not applied here but summed in the BodyState for the next step, so several
 * calls between two steps add up.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/physics/detail/backend.h"
#include "engine/physics/physics_world.h"

#include <cmath>

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Negative, infinite and NaN inputs become 0, so the damping divisor 1 + dt * drag cannot fall
// below 1.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (state_ && state_->world) state_->world->UnregisterBody(*state_);
}

void Rigidbody::OnEnable() {
    // Without a current engine there is no world to join, and the component then keeps working
    // from its stored fields.
    if (auto* e = Engine::currentOrNull()) e->Get<PhysicsWorld>().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (state_ && state_->world) state_->world->UnregisterBody(*state_);
}

namespace {
// A state counts as live only when it is in the world and has its Bullet body. It may exist
// without either, so testing state_ alone would not be enough before using rb.
detail::BodyState* Live(const std::unique_ptr<detail::BodyState>& s) { return s && s->inWorld && s->rb ? s.get() : nullptr; }
}  // namespace

void Rigidbody::SetMass(float kg) {
    // NaN fails every comparison, so the size test alone would let it through. The floor also
    // keeps the division by mass_ in AddForce away from zero.
    if (!std::isfinite(kg) || kg < 1e-7f) {
        LogWarning("Rigidbody on {}: mass {} refused", name(), kg);
        return;
    }
    mass_ = kg;
    if (auto* s = Live(state_)) s->world->BodyMassChanged(*s);
}

Vector3 Rigidbody::velocity() const {
    if (auto* s = Live(state_)) return detail::FromBt(s->rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    // Stored before the kinematic test, so a kinematic body remembers the value although its
    // Bullet body is not given it here.
    velocity_ = v;
    if (auto* s = Live(state_)) {
        if (isKinematic_) return;
        // The linear factor scales each world axis, so a component along an axis whose factor is 0
        // is dropped.
        s->rb->setLinearVelocity(detail::ToBt(v) * s->rb->getLinearFactor());
        // Setting zero does not wake the body, so stopping one that already sleeps leaves it
        // asleep.
        if (v != Vector3(0.0f)) s->rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* s = Live(state_)) return detail::FromBt(s->rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return;
    angularVelocity_ = w;
    if (auto* s = Live(state_)) {
        if (isKinematic_) return;
        s->rb->setAngularVelocity(detail::ToBt(w));
        if (w != Vector3(0.0f)) s->rb->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (auto* s = Live(state_)) s->world->BodyKinematicChanged(*s);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    // A sleeping body is not integrated, so without waking it a change of gravity would have no
    // visible effect.
    if (auto* s = Live(state_)) s->rb->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    if (auto* s = Live(state_)) return s->com;
    return com_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    // comSet_ has to be tested too: ResetCenterOfMass leaves the old com_ in place, and setting
    // that same value again must still pin the centre.
    if (comSet_ && com_ == local) return;
    com_ = local;
    comSet_ = true;
    if (auto* s = Live(state_)) s->world->BodyMassChanged(*s);
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    if (auto* s = Live(state_)) s->world->BodyMassChanged(*s);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (auto* s = Live(state_)) return detail::FromBt(s->rb->getCenterOfMassPosition());
    return transform().TransformPoint(com_);
}

Vector3 Rigidbody::inertiaTensor() const {
    if (auto* s = Live(state_)) return s->inertia;
    return Vector3(0.0f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (auto* s = Live(state_)) {
        s->world->BodyFlagsChanged(*s);
        if (!isKinematic_) {
            // Drop the frozen components of the current motion at once.
            btVector3 v = s->rb->getLinearVelocity() * s->rb->getLinearFactor();
            s->rb->setLinearVelocity(v);
            const btMatrix3x3& r = s->rb->getWorldTransform().getBasis();
            // Rotation is frozen about the body's own axes, while Bullet holds the spin in world
            // axes. The transpose of a rotation is its inverse, so the spin is turned into local
            // axes, trimmed and turned back. For a body turned 90 degrees about Y, local X lies
            // along world Z, and freezing X removes a world spin of (0, 0, 3) completely.
            btVector3 local = r.transpose() * s->rb->getAngularVelocity();
            if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) local.setX(0);
            if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) local.setY(0);
            if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) local.setZ(0);
            s->rb->setAngularVelocity(r * local);
        }
    }
}

void Rigidbody::SetDrag(float d) { drag_ = NonNegative(d); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = NonNegative(d); }

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    if (auto* s = Live(state_)) s->world->BodyFlagsChanged(*s);
}

void Rigidbody::SetSleepThreshold(float speed) {
    sleepThreshold_ = NonNegative(speed);
    if (auto* s = Live(state_)) s->world->BodyFlagsChanged(*s);
}

Vector3 Rigidbody::position() const {
    if (auto* s = Live(state_)) return detail::FromBt(s->ObjectPose().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (auto* s = Live(state_)) return detail::FromBt(s->ObjectPose().getRotation());
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (Finite(p)) transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) { transform().SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) return;
    // Only the target is recorded; a second call before the step replaces the first. Outside the
    // world no step would pick it up, so the transform is written at once.
    if (auto* s = Live(state_)) s->movePosition = p;
    else transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (auto* s = Live(state_)) s->moveRotation = math::Normalize(q);
    else transform().SetRotation(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    auto* s = Live(state_);
    if (!s || isKinematic_ || !Finite(force)) return;
    // Four modes fold into two sums, a force and a velocity change. With a mass of 2, an
    // Acceleration of 3 adds a force of 6, and an Impulse of 10 adds 5 m/s.
    switch (mode) {
        case ForceMode::Force: s->force += force; break;
        case ForceMode::Acceleration: s->force += force * mass_; break;
        case ForceMode::Impulse: s->dv += force / mass_; break;
        case ForceMode::VelocityChange: s->dv += force; break;
    }
    s->accumulated = true;
    s->rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    auto* s = Live(state_);
    if (!s || isKinematic_ || !Finite(torque)) return;
    // Each mode has its own sum, unlike in AddForce: relating torque to spin takes the inertia
    // tensor, not a single division by the mass.
    switch (mode) {
        case ForceMode::Force: s->torque += torque; break;
        case ForceMode::Acceleration: s->angularAccel += torque; break;
        case ForceMode::Impulse: s->angularImpulse += torque; break;
        case ForceMode::VelocityChange: s->dw += torque; break;
    }
    s->accumulated = true;
    s->rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Both are checked before anything is added, otherwise a bad point would leave the force
    // applied without its torque.
    if (!Finite(force) || !Finite(worldPoint)) return;
    // As a force or an impulse at the point: mass-independent modes scale by the mass first.
    bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    ForceMode asMode = mode == ForceMode::Force || mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    Vector3 f = massFree ? force * mass_ : force;
    AddForce(f, asMode);
    // The lever arm starts at the centre of mass, so a push through it gives no spin. With mass 2,
    // an Acceleration of (0, 3, 0) applied 1 m along X from the centre becomes the force (0, 6, 0)
    // and the torque (0, 0, 6).
    AddTorque(math::Cross(worldPoint - worldCenterOfMass(), f), asMode);
}

void Rigidbody::Sleep() {
    auto* s = Live(state_);
    if (!s || isKinematic_) return;
    s->rb->setLinearVelocity(btVector3(0, 0, 0));
    s->rb->setAngularVelocity(btVector3(0, 0, 0));
    // A body whose deactivation is disabled is only stopped; it stays active.
    if (s->rb->getActivationState() != DISABLE_DEACTIVATION) s->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (auto* s = Live(state_)) s->rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    auto* s = Live(state_);
    // Kinematic bodies and bodies outside the world report false.
    return s && !isKinematic_ && !s->rb->isActive();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    auto* s = Live(state_);
    if (!s) return Vector3(0.0f);
    // Bullet expects the offset from the centre of mass in world axes and returns v + w x rel.
    // With v = 0, w = (0, 0, 2) and rel = (1, 0, 0) the result is (0, 2, 0).
    btVector3 rel = detail::ToBt(worldPoint) - s->rb->getCenterOfMassPosition();
    return detail::FromBt(s->rb->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

}  // namespace engine
