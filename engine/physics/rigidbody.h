// Rigidbody: makes its object (and the colliders at or below it that have no nearer body) move
// under the physics step. Dynamic bodies are integrated and write their pose back to the transform
// after each step; kinematic bodies follow their transform (MovePosition/MoveRotation move them
// with a velocity that pushes dynamic bodies) and count as bodies for triggers. Writing the
// transform of a dynamic body teleports it and keeps its velocity. Units: kg, m, m/s, rad/s, N.
// Properties set while the body is outside the world are kept and applied when it joins.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

#include <memory>

namespace engine {

namespace detail {
struct BodyState;
struct WorldImpl;
}  // namespace detail

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Values below 1e-7 (and non-finite ones) are refused with a warning.
    void SetMass(float kg);

    // Velocity of the centre of mass.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // World angular velocity in radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);

    // Centre of mass in the object's local axes (metres, unscaled). Until set it follows the
    // colliders (volume-weighted); setting it moves the centre the solver integrates about.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments (kg m^2) about the centre of mass in the body's local axes.
    Vector3 inertiaTensor() const;

    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Linear damping: v <- v / (1 + dt * drag) every step. Angular: w <- w / (1 + dt * angularDrag).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    // Speed (m/s, linear and angular alike) below which a body that rests for a while goes to
    // sleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float speed);

    // Pose of the body (its object's pose as the simulation holds it).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports at the next step (velocity kept), like writing the transform.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic: moves to the pose at the next step with the velocity that gets there. Dynamic:
    // teleports there at the next step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Forces act at the next physics step; they are ignored on a kinematic body and wake a sleeping one.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // Engine side: the physics backend's record of this body.
    detail::BodyState* state() const { return state_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::WorldImpl;
    float mass_ = 1.0f;
    Vector3 velocity_{0.0f};          // kept while outside the world
    Vector3 angularVelocity_{0.0f};   // kept while outside the world
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool comSet_ = false;
    Vector3 com_{0.0f};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    float sleepThreshold_ = 0.05f;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
