// NPCCarController: drives a car of the car-controller package to a target without a player. In
// traffic mode (isTraffic) it drives its own waypoint loop from its first frame at up to 40 km/h;
// in NPC mode it waits until an NPC_Driver boards, sets driver and target and calls StartDriving
// (then up to 25 km/h). A forward ray stops the car dead while it sees anything; when the car and
// what it sees have both stood still for 3 s (plus the car's own 0-1 s), the car backs off for
// 1.2 s and then aims at its nearest waypoint ahead, so two cars nose to nose or a car parked in
// the lane do not hold it for good. Replaces the base's first-frame step; the base still measures
// the speed and poses the wheels. No events, routines or named calls of its own.
#pragma once

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"
#include "packages/car_controller/car_controller.h"

#include <vector>

class NPC_AI;

class NPCCarController : public carcontroller::CarController {
public:
    engine::Ref<NPC_AI> driver;  // the brain of the NPC that boarded (none for a park exerciser)
    std::vector<engine::Ref<engine::Transform>> waypoints;  // the car's own route
    bool loop = true;                 // after the last waypoint go back to the first
    float reachDistance = 2.0f;       // m
    engine::Ref<engine::Transform> target;
    bool isTraffic = false;
    float moveSpeed = 25.0f;          // km/h, NPC mode
    float trafficSpeedLimit = 40.0f;  // km/h, traffic mode
    float steeringSensitivity = 45.0f;  // degrees of heading error for full lock
    engine::LayerMask detectionMask;    // layers the forward ray sees; none by default
    float detectionDistance = 6.0f;     // m
    engine::Vector3 rayOriginOffset{0.0f, 0.8f, 1.2f};  // car-local ray start

    void StartDriving();
    void SetObstacleTrue() { obstacleDetected_ = true; }
    void SetObstacleFalse() { obstacleDetected_ = false; }
    void CheckWaypointReached();
    // Holds the car where it stands: no torque, the dead-stop brake on all four wheels, wheels straight.
    void Halt();

    // ---- run-time state, read-only ----
    bool isDriving() const { return isDriving_; }
    bool obstacleDetected() const { return obstacleDetected_; }
    int currentIndex() const { return currentIndex_; }
    // Whether the forward ray saw something in the last physics step.
    bool rayHit() const { return rayHit_; }
    // Seconds the ray has seen something while the car and the thing seen stood still.
    float blockedTime() const { return blockedFor_; }
    // This car's share of patience beyond the 3 s (0 to 1 s, drawn at creation).
    float blockedPatienceOffset() const { return patienceOffset_; }
    bool backingOff() const { return backingOff_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool ObstacleAhead(engine::RaycastHit& hit);
    void StopDead();
    bool CountBlocked(const engine::RaycastHit& hit, float carSpeed);
    float SpeedOf(const engine::RaycastHit& hit);
    void StartBackOff(const engine::RaycastHit& hit);
    void BackOffStep();
    void EndBackOff();
    void AimAtNearestWaypointAhead();
    void Steer();
    void HoldSpeed();
    void ApplyTorque(float torque);
    void ApplyBrake(float brake);

    int currentIndex_ = 0;
    bool isDriving_ = false;
    bool obstacleDetected_ = false;
    bool rayHit_ = false;
    float blockedFor_ = 0.0f;
    float patienceOffset_ = 0.0f;
    bool backingOff_ = false;
    double backOffEnd_ = 0.0;
    float backOffSteer_ = 0.0f;
    engine::Ref<engine::Transform> seen_;  // what the ray saw in the previous step, for its speed
    engine::Vector3 seenAt_{0.0f};
};
