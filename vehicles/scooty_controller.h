// ScootyController: a self-contained scooter controller on two wheel colliders: smoothed throttle
// into rear motor torque that fades toward maxSpeed, a steer angle that narrows with speed, a
// visual lean of visualModel, a hand brake with brake smoke, an idle rear brake, a hard speed cap
// at 1.2 x maxSpeed and speed-proportional downforce. Its first frame plays the idle effect (child
// 2) and makes the body dynamic; the named call "SetKinematic" parks it 2 s later unless it is the
// ridden scooter (GameManager::currentScooty) by then. Inputs come from SetInputs/SetHandBrake or,
// with isTesting, the keyboard axes "Vertical"/"Horizontal" and the space key. Named calls:
// "SetKinematic", "StartEngine". No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class WheelCollider;
}  // namespace engine

class ScootyController : public engine::Behaviour {
public:
    // ---- scene fields, in declaration order ----
    bool isTesting = false;            // keyboard test mode
    float downforce = 50.0f;           // N per m/s of speed, along the body's -up
    float steeringAtMaxSpeed = 8.0f;   // degrees: steer limit at maxSpeed
    float sidewaysGrip = 2.0f;         // sideways friction stiffness set on the first frame
    float forwardGrip = 1.5f;          // forward friction stiffness set on the first frame
    engine::Ref<engine::ParticleSystem> baseparticale;  // idle effect, found on child 2 on the first frame
    engine::Ref<engine::ParticleSystem> brakeSmoke;     // plays while the hand brake is held
    float maxMotorTorque = 150.0f;     // N m on the rear wheel at full throttle
    float maxSteerAnglea = 25.0f;      // degrees: steer limit when standing
    float brakeTorque = 300.0f;        // N m; the idle brake uses 0.3 of it
    float handBrakeTorque = 800.0f;    // N m on the rear wheel while the hand brake is held
    float steeringSmooth = 5.0f;       // per second
    float accelerationSmooth = 3.0f;   // per second
    engine::Ref<engine::WheelCollider> frontWheelCollider, rearWheelCollider;
    engine::Ref<engine::Transform> frontWheelMesh, rearWheelMesh;
    engine::Ref<engine::Transform> visualModel;  // leaned; not the physics body
    float maxLeanAnglea = 0.0f;        // degrees of visual lean at full steering input
    float leanSpeeda = 2.5f;           // per second
    float minSpeedToLean = 0.5f;       // m/s: the model leans only above this speed
    float maxSpeed = 20.0f;            // m/s
    bool softenTorqueApproach = true;  // torque fades as forward speed approaches maxSpeed

    // Inputs: throttle +1 forward .. -1 reverse, steering -1 left .. +1 right. A non-finite
    // value counts as 0.
    float VerticalInput() const { return verticalInput_; }
    float HorizontalInput() const { return horizontalInput_; }
    bool HandBrakeActive() const { return handBrakeActive_; }
    void SetInputs(float vertical, float horizontal);
    void SetHandBrake(bool active);

    // Hides and stops the idle effect and makes the body dynamic (bound to a start control).
    void StartEngine();
    // The delayed park: the body becomes kinematic, except while this scooter is ridden.
    void SetKinematic();

    // ---- internal state, read-only ----
    engine::Rigidbody* rb() const;
    float smoothVertical() const { return smoothVertical_; }
    float smoothHorizontal() const { return smoothHorizontal_; }

    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetupWheelFriction();
    void HandleTestingInputs();
    void HandleSteering();
    void HandleLean();
    void UpdateWheelVisuals();
    void UpdateWheelPose(engine::WheelCollider* collider, engine::Transform* mesh);
    void HandleMotor();
    void HandleBraking();
    void CapRigidbodyVelocity();
    void ApplyDownforce();
    float Speed() const;

    engine::Ref<engine::Rigidbody> rb_;
    float verticalInput_ = 0.0f;
    float horizontalInput_ = 0.0f;
    bool handBrakeActive_ = false;
    float smoothVertical_ = 0.0f;
    float smoothHorizontal_ = 0.0f;
};
