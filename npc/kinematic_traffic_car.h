// KinematicTrafficCar: a street car on four wheel colliders that drives its waypoint loop, slows
// for the player, scooters and cars ahead (sphere-cast probe), backs off for `reverseDuration`
// after a contact, stands braked while parked at the roadside or while the player stands at it,
// and follows the car buttons while the player drives it. Owns its marker particles (child 2).
// EnterCar starts GameManager's swap routine; no events or named calls of its own.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"

#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
class Rigidbody;
class WheelCollider;
}  // namespace engine
namespace carcontroller {
class TouchInput;
}

class KinematicTrafficCar : public engine::Behaviour {
public:
    using WheelRef = engine::Ref<engine::WheelCollider>;
    using ButtonRef = engine::Ref<carcontroller::TouchInput>;

    // ---- settings ----
    engine::Ref<engine::Transform> centerOfMassObject;
    engine::Ref<engine::ParticleSystem> baseparticale;  // found at start on child 2
    std::vector<engine::Ref<engine::Transform>> waypoints;
    bool loop = true;
    float reachDistance = 3.0f;  // m
    std::vector<engine::Ref<engine::Transform>> wheelMeshes;
    std::vector<WheelRef> wheelColliders;  // 0, 1 front (steered); 2, 3 rear
    bool rearWheelDrive = true;
    float maxMotorTorque = 400.0f;  // N m
    float maxBrakeTorque = 1200.0f; // N m, base of every brake torque
    float maxSteerAngle = 30.0f;    // degrees at rest
    float torqueResponse = 10.0f;   // 1/s
    float maxSpeed = 30.0f;         // m/s
    float aiAccelFactor = 200.0f;   // N m per m/s of shortfall
    float steeringSpeed = 4.0f;     // 1/s
    engine::LayerMask detectionMask;  // no layers: the probe never hits
    float detectionDistance = 6.0f;   // m
    float detectionRadius = 0.5f;     // m
    float downforce = 100.0f;         // N per m/s
    bool isTesting = false;           // keyboard axes and space instead of the touch buttons
    bool playerDriving = false;
    ButtonRef throttleButton, reverseButton, turnLeftButton, turnRightButton, handbrakeButton;
    bool isRoadsideParked = false;
    engine::Ref<engine::ParticleSystem> leftBackTireParticles, rightBackTireParticles;
    int currentSpeed = 0;            // km/h, rounded half to even
    float reverseTorque = 250.0f;    // N m
    float reverseDuration = 1.2f;    // s

    // ---- operations ----
    void EnterCar(int playerindex);
    void ExitCar();
    void OnTrafficHit(engine::Collider& other);
    void PlayerEnteredTrigger();
    void PlayerExitedTrigger();

    // Wheel operations; a missing wheel is skipped.
    void ApplyBrakesAll(float brake);
    void SetMotorTorqueAll(float torque);
    void ApplySteer(float steerAngle);
    void SetMotorTorque(float torque);

    // ---- run-time state, read-only ----
    engine::Transform* target() const { return target_.get(); }
    int currentIndex() const { return currentIndex_; }
    float currentSteer() const { return currentSteer_; }
    float targetSpeed() const { return targetSpeed_; }
    float speedGoal() const { return speedGoal_; }  // the probe's goal of the last self-driving step
    bool playerInTrigger() const { return playerInTrigger_; }
    int playerindex() const { return playerindex_; }
    bool isReversing() const { return isReversing_; }
    float reverseEndTime() const { return reverseEndTime_; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    float ForwardSpeed() const;
    float SteerLimit() const;
    void SetMarker(bool on);
    void HandlePlayerInputPhysics();
    void SetRearTyreSmoke(bool on);
    void CheckWaypoint();
    void HandleObstacle();
    void HandleAISteering();
    void ApplyAIMotorTorque();
    void StartReverse();
    void ApplyReverseMovement();
    void PickNearestWaypointAsTarget();
    void AnimateWheels();

    engine::Ref<engine::Rigidbody> rb_;
    engine::Ref<engine::Object> marker_;  // child 2, the holder of the marker particles
    engine::Ref<engine::Transform> target_;
    int currentIndex_ = 0;
    float currentSteer_ = 0.0f;
    float targetSpeed_ = 0.0f;
    float speedVelocity_ = 0.0f;
    float speedGoal_ = 0.0f;
    bool playerInTrigger_ = false;
    int playerindex_ = 0;
    bool isReversing_ = false;
    float reverseEndTime_ = 0.0f;
};
