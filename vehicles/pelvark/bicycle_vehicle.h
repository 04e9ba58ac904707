// BicycleVehicle: rides a two-wheeler on the rigid body of its object and two wheel colliders:
// rear motor, front/rear brake split, a steering limit that narrows with speed, smoothed steering,
// a lean of the whole body into the turn (the roll is imposed every physics step while in
// control), the handlebar and wheel models, and slip detection that switches the tyre trails and
// smoke of the two trail contacts. It has no input of its own: a driver pushes SetInputs and
// SetHandBrake every physics step. Owns nothing; no events, no routines, no named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <string>

namespace engine {
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace pelvark {

class ContactProvider;

class BicycleVehicle : public engine::Behaviour {
public:
    // ---- inputs, written by the driver every physics step ----
    float horizontalInput = 0.0f;  // -1 full left .. +1 full right
    float verticalInput = 0.0f;    // +1 forward .. -1 reverse
    bool braking = false;

    // ---- scene fields, in declaration order (angles in degrees, torques in N m) ----
    float motorForce = 50.0f;        // rear motor torque at full vertical input
    float brakeForce = 100.0f;       // brake torque before the per-wheel share
    float frontBrakePower = 1.0f;
    float rearBrakePower = 1.0f;
    engine::Vector3 COG{0.0f};       // only y is used: the centre-of-mass height while turning
    float maxSteeringAngle = 45.0f;  // steering limit when standing
    float minSteeringAngle = 5.0f;   // limit reached at 30 / steerReductorAmmount m/s
    float steerReductorAmmount = 0.0f;
    float turnSmoothing = 0.0f;      // per-step factor turnSmoothing x 0.1 (0 freezes the steering)
    float maxLeanAngle = 45.0f;      // lean at full steering input
    float leanSmoothing = 0.0f;      // per-step factor leanSmoothing x 0.1
    engine::Ref<engine::Transform> handle;  // handlebar model, turned about its own up axis
    engine::Ref<engine::WheelCollider> frontWheel, rearWheel;
    engine::Ref<engine::Transform> frontWheelTransform, rearWheelTransform;
    engine::Ref<ContactProvider> frontTrailContact, rearTrailContact;  // child 0 trail, child 1 smoke
    engine::Ref<ContactProvider> controlContact;                        // ground sensor of OnGround

    // ---- operations ----
    // Throttle first, then steering.
    void SetInputs(float vertical, float horizontal);
    void SetHandBrake(bool state) { braking = state; }
    float VerticalInput() const { return verticalInput; }
    float HorizontalInput() const { return horizontalInput; }
    void InControl(bool state) { isInControl_ = state; }
    // True freezes the body's roll (rotation about its own z axis) in the solver; false clears
    // every constraint. Unchanged constraints are not written again.
    void ConstrainRotation(bool state);
    // The ground sensor's contact; false without a ground sensor.
    bool OnGround() const;

    // Presets for scene set-up: suspension spring and damper as multiples of the body's mass,
    // then the matching friction preset; the friction presets replace the four curves whole.
    void DefaultSuspensionParameters();
    void MotorbikeSuspensionParameters();
    void BicycleSuspensionParameters();
    void FrictionParameters_Motorbike();
    void FrictionParameters_Bicycle();

    // Diagnostic: logs the sideways slip ratios and a "Slip"/"Grip" label per wheel.
    void WheelNormalizedSlipInfo();
    // "Slip" when |forward| or |sideways| ratio exceeds 1.1, else "Grip" when either is below
    // 1.1, else "" (both exactly 1.1 in magnitude).
    static std::string GripLabel(float forwardRatio, float sidewaysRatio);

    // "<object name> (pelvark::BicycleVehicle)".
    std::string ToString() const;

    // ---- state, read-only ----
    bool isInControl() const { return isInControl_; }
    bool slipFront() const { return slipFront_; }
    bool slipRear() const { return slipRear_; }
    float currentSteeringAngle() const { return currentSteeringAngle_; }
    float current_maxSteeringAngle() const { return current_maxSteeringAngle_; }
    float currentLeanAngle() const { return currentLeanAngle_; }
    float currentSpeed() const { return currentSpeed_; }
    float targetLeanAngle() const { return targetLeanAngle_; }
    float frontSpin() const { return frontSpin_; }
    float frontFWD() const { return frontFWD_; }
    float rearFWD() const { return rearFWD_; }
    float frontSideCoeff() const { return frontSideCoeff_; }
    float rearSideCoeff() const { return rearSideCoeff_; }
    engine::Rigidbody* rb() const;
    engine::TrailRenderer* frontTrail() const { return frontTrail_.get(); }
    engine::TrailRenderer* rearTrail() const { return rearTrail_.get(); }
    engine::ParticleSystem* frontSmoke() const { return frontSmoke_.get(); }
    engine::ParticleSystem* rearSmoke() const { return rearSmoke_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void HandleEngine();
    void ApplyBraking(float brakeForce);
    void MaxSteeringReductor();
    void HandleSteering();
    void LeanOnTurnLocal();
    void UpdateHandles();
    void UpdateWheels();
    void UpdateFrontWheel();
    void GetWheelSpin();
    void UpdateSingleWheel(engine::WheelCollider* collider, engine::Transform* model);
    void EmitTrail();
    void ReadSlipRatios();
    void SlipFront();
    void SlipRear();
    void Speed_O_Meter();
    static engine::WheelFrictionCurve CreateFrictionCurve(float exSlip, float exValue, float asSlip, float asValue,
                                                          float stiffness);
    void SuspensionPreset(float frontSpring, float frontDamper, float rearSpring, float rearDamper);
    float BodySpeed() const;

    bool isInControl_ = true;
    bool slipFront_ = false;
    bool slipRear_ = false;
    engine::Ref<engine::Rigidbody> rb_;
    float targetLeanAngle_ = 0.0f;
    engine::Ref<engine::TrailRenderer> frontTrail_, rearTrail_;
    engine::Ref<engine::ParticleSystem> frontSmoke_, rearSmoke_;
    float currentSteeringAngle_ = 0.0f;
    float current_maxSteeringAngle_ = 0.0f;
    float currentLeanAngle_ = 0.0f;
    float currentSpeed_ = 0.0f;
    engine::WheelHit frontInfo_{}, rearInfo_{};
    float frontSpin_ = 0.0f;
    float rearSideCoeff_ = 0.0f, frontSideCoeff_ = 0.0f;
    float frontFWD_ = 0.0f, rearFWD_ = 0.0f;
};

// The angle helpers of the family, in degrees. Wrap maps into (-180, 180]; BlendAngle moves a
// toward b along the shorter way by t (clamped to 0..1); AngleDiff is the signed step a -> b.
float Wrap(float degrees);
float BlendAngle(float a, float b, float t);
float AngleDiff(float a, float b);
// The front wheel model's spin after one step of `dt` s at `rpm`: spin + rpm x 6 x dt degrees,
// reset (not wrapped) to 0 at 360 or more and to 360 below 0.
float NextFrontSpin(float spin, float rpm, float dt);

}  // namespace pelvark
