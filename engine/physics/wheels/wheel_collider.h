// WheelCollider: a ray-cast wheel with its own suspension and tyre model, driving the nearest
// Rigidbody above it. Each physics step it casts one ray down its suspension (the object's -up from
// local `center`), then, in the vehicle's sub-steps, applies the spring-damper force and the
// forward and sideways tyre forces to the body and spins the wheel from the motor and brake
// torques (kept until written again). Triggers and the body's own colliders are not hit.
//
// Suspension: the spring is preloaded with the wheel's share of the body's weight (sprungMass), so
// at rest the wheel sits at `targetPosition` of its travel (0 fully extended, 1 fully compressed):
// force = sprungMass * g + spring * (compression - target) + damper * compression rate, never
// pulling. It is integrated implicitly, so stiff springs (over 100,000 N/m on light bodies) stay
// stable at a 0.02 s step.
// Tyre: forwardSlip is the longitudinal slip ratio (wheel surface speed - ground speed) / |ground
// speed| (positive when driving, -1 for a locked wheel), sidewaysSlip the lateral slip v_side /
// |v_forward| (positive sliding to the wheel's right); both use at least 1 m/s as the divisor.
// Force = curve(|slip|) * stiffness * load, opposing the slip, limited to what stops the slip
// within the sub-step and to the friction ellipse of both curves.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace detail {
struct WorldImpl;
struct VehicleStep;
}  // namespace detail

// A two-piece curve through (0, 0), (extremumSlip, extremumValue), (asymptoteSlip, asymptoteValue),
// flat past the asymptote. Slip in the units of WheelHit's slips; value times stiffness times the
// wheel load gives the tyre force.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    // The curve's value at |slip| (stiffness not applied). Inline: the wheel sub-steps call it twice
    // per wheel.
    float Evaluate(float slip) const {
        float s = std::fabs(slip);
        if (!std::isfinite(s)) return asymptoteValue;
        if (s <= extremumSlip) return extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
        if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        return extremumValue + (asymptoteValue - extremumValue) * t;
    }
};

// Suspension spring: spring rate (N/m), damper (N s/m), target position (0..1 of the travel).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Contact of a grounded wheel. force: the suspension force (N). Slips as described above.
struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Vector3 forwardDir{0.0f};
    Vector3 sidewaysDir{0.0f};
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;
};

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    // Attachment point in the object's local space; the suspension travels along the object's -up.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d);
    JointSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& s);
    WheelFrictionCurve forwardFriction() const { return forward_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forward_ = c; }
    WheelFrictionCurve sidewaysFriction() const { return sideways_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sideways_ = c; }
    // Wheel mass (kg, its spin inertia is mass * radius^2 / 2) and spin damping (N m per rad/s).
    float mass() const { return mass_; }
    void SetMass(float kg);
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float rate);
    // Height above the contact point (metres along the suspension) where the forces act.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }

    // Drive torque (N m, positive forward) and brake torque (N m, >= 0); kept until written again.
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float t);
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float t);
    // Steer angle in degrees about the object's up, positive to the right.
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    // Wheel spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    // The body's weight share carried by this wheel at rest (kg).
    float sprungMass() const { return sprungMass_; }
    bool isGrounded() const { return grounded_; }
    Rigidbody* attachedRigidbody() const;

    // Wheel centre and rotation (steer and spin included) in world space.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The last contact; false and a zeroed hit when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;

    // Sub-steps of the wheel model for the whole vehicle (every wheel of this body): `stepsBelow`
    // under `speedThreshold` m/s, `stepsAbove` at or over it. Counts are clamped to 1..100.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::WorldImpl;
    friend struct detail::VehicleStep;

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_{};
    WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float mass_ = 20.0f;
    float dampingRate_ = 0.25f;
    float forceAppPointDistance_ = 0.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    // Simulation state.
    float omega_ = 0.0f;       // rad/s
    float spin_ = 0.0f;        // degrees, for the pose
    float extension_ = -1.0f;  // metres below the attachment point; < 0 until the first step
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_{};
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 5;
    int stepsAbove_ = 3;
    uint64_t substepStamp_ = 0;  // the latest configuration among a vehicle's wheels wins
    uint64_t id_ = 0;
    detail::WorldImpl* world_ = nullptr;  // set while registered; cleared by the world on shutdown
    size_t worldIndex_ = 0;
};

}  // namespace engine
