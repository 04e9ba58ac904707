// NPC_AI: the brain of a walking city NPC (policeman or armed walker). Ticks on the repeating
// named call "Tick" (every tickIntervalha s, random first delay): sight test, engagement through
// NPC_Shooter, waypoint patrol, one NPC_Driver step and the animator feed from the agent.
// Steers the NPC_Shooter, NPC_Driver and NPCGunController on its object; owns no objects.
// Raises OnNpcDie once per death; listens to PunchController::OnPlayerEnable from 1 s after its
// first frame. Routines: the first-frame routine and HideAfterDelay.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

#include <limits>
#include <string>
#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class NPCGunController;
class NPC_Shooter;
class NPC_Driver;

class NPC_AI : public engine::Behaviour {
public:
    // ---- scene fields, in declaration order ----
    bool isPolice = false;
    std::vector<engine::Ref<engine::Transform>> waypoints;  // the patrol route
    bool randomPatrol = false;
    bool followLoop = false;          // ping-pong at the route's ends instead of restarting
    float waypointTolerance = 0.5f;   // m
    float patrolSpeed = 3.5f;         // m/s; 1.5 for good after the first hit
    std::string playerTag = "Player";
    float detectionRange = 12.0f;     // m: sight distance and sight-ray length
    float fieldOfView = 120.0f;       // degrees, full cone
    float timeToLoseTarget = 4.0f;    // s out of sight before the target is dropped
    bool canShoot = true;             // look for the player at all
    bool canDriveCar = true;          // copied to the driver before every driver step
    std::string animatorIsAiming = "isAiming";
    std::string animatorIsShooting = "isShooting";
    float maxHealth = 100.0f;
    float hideAfterSeconds = 5.0f;    // s between death and hiding
    engine::Ref<engine::Animator> animator;  // replaced by the object's own when created
    engine::Ref<engine::Transform> player;
    engine::Ref<NPCGunController> gunController;
    engine::Ref<NPC_Shooter> shooter;
    engine::Ref<NPC_Driver> driver;
    float tickIntervalha = 2.0f;      // s between ticks; <= 0 becomes 1
    bool debug = false;               // diagnostic info lines

    // Death announcement: (the NPC's transform, isPolice), raised once per death.
    static inline engine::Event<engine::Transform&, bool> OnNpcDie;

    // The damage entry of the player's guns. Any hit on a living NPC slows it to 1.5 m/s for good.
    virtual void TakeDamage(float amount);

    // A waypoint drawn uniformly from the route; nullptr for an empty route or an empty entry.
    engine::Transform* GetRandomWaypoint() const;
    // Forwarded to the driver (nothing without one).
    void EnterCar(engine::Object* car);
    void OnNPCCarDriveComplete(engine::Object* car);
    // Restores the normal walking speed of 3.5 m/s.
    void CarHit();

    void StartTick();
    void Tick();
    bool CanSeePlayer(const engine::Transform& p) const;
    void OnSeePlayer(engine::Transform& p);
    void LosePlayer();
    void HandlePatrolTick();
    void OnReachWaypoint();
    void UpdateAnimatorMovement();

    // ---- internal state, read-only ----
    float currentHealth() const { return currentHealth_; }
    bool isDead() const { return isDead_; }
    int currentIndex() const { return currentIndex_; }
    int step() const { return step_; }
    engine::Transform* currentTarget() const { return currentTarget_.get(); }
    float lastTimeSeen() const { return lastTimeSeen_; }
    int aimLayerIndex() const { return aimLayerIndex_; }
    engine::NavMeshAgent* agent() const;

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void MoveToWaypoint(int idx);

private:
    engine::Routine FirstFrame();
    engine::Routine HideAfterDelay(float seconds);
    void Die();
    void PunchController_OnPlayerEnable(engine::Transform& obj, int i);
    void TakePlayerFromDetector();
    void StartHide(float seconds);
    bool AgentValid() const;
    bool InCar() const;
    bool DriverWalking() const;
    engine::Transform* Waypoint(int idx) const;

    float currentHealth_ = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent_;
    int currentIndex_ = 0;
    int step_ = 1;
    engine::Ref<engine::Transform> currentTarget_;
    float lastTimeSeen_ = -std::numeric_limits<float>::infinity();
    int aimLayerIndex_ = -1;
    bool isDead_ = false;
    bool dying_ = false;        // set while Die runs, so a listener's hit cannot kill twice
    bool subscribed_ = false;
    double hideAt_ = 0.0;       // game time the dead NPC hides at
    engine::RoutineHandle hideRoutine_;
};
