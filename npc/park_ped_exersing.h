// ParkPedExersing: a park pedestrian that plays an exercise animation on the spot or walks a
// waypoint route. Ticks on the repeating named call "Tick" (every tickInterval s, random first
// delay): animator feed, route step, and one step of a linked NPC_Driver. A hit stops the
// exercise and starts the route. Turns itself toward its walking direction every frame. Owns
// nothing; raises and listens to no events; no routines.
#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class NPC_Driver;

class ParkPedExersing : public engine::Behaviour {
public:
    // ---- scene fields, in declaration order ----
    bool isExercisePed = true;  // exercise on the spot (true) or walk the route (false) when enabled
    std::string actionBool = "PlayAction";
    std::string actionIndexParam = "ActionIndex";
    int exerciseIndex = 0;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float waypointTolerance = 0.5f;  // m
    float patrolSpeed = 3.5f;        // m/s
    bool followLoop = false;         // ping-pong at the route's ends
    float damagedSpeed = 1.5f;       // m/s, set by a hit
    std::string animatorInputHorizontal = "InputHorizontal";
    std::string animatorInputVertical = "InputVertical";
    std::string animatorInputMagnitude = "InputMagnitude";
    std::string animatorIsSprinting = "IsSprinting";
    std::string animatorSpeedFloat = "Speed";
    float tickInterval = 1.0f;       // s; <= 0 becomes 1
    engine::Ref<NPC_Driver> driver;  // optional; never looked up on the object

    // The hit entry of the player's guns; the amount is ignored.
    void TakeDamage(float amount);
    // Forwarded to the linked driver (nothing without one).
    void EnterCar(engine::Object* car);
    void OnNPCCarDriveComplete(engine::Object* car);
    // A waypoint drawn uniformly from the route; nullptr for an empty route or entry.
    engine::Transform* GetRandomWaypoint() const;

    void StartTick();
    void Tick();
    void PlayExercise();
    void StartPatrol();
    void MoveToWaypoint(int idx);
    void HandlePatrolTick();
    void OnReachWaypoint();
    void UpdateAnimatorMovement();

    // ---- internal state, read-only ----
    int currentIndex() const { return currentIndex_; }
    int step() const { return step_; }
    bool isPatrolling() const { return isPatrolling_; }
    engine::NavMeshAgent* agent() const;

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool AgentValid() const;
    bool AgentEnabled() const;
    bool DriverWalking() const;
    engine::Transform* Waypoint(int idx) const;

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    int currentIndex_ = 0;
    int step_ = 1;
    bool isPatrolling_ = false;
};
