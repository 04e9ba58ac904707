// NPC_Shooter: the gunfight half of an armed NPC. Acts when the brain (NPC_AI) calls OnSeePlayer
// or LosePlayer: raises the aiming layer and strafing flag, draws the gun and runs one engage
// routine (turn for aimDelay s, then fire at the player every fireInterval s while the line is
// clear). Owns no objects; fires the NPCGunController on its object. Routines: the engage
// routine and the return walk (started only by ReturnToInitialPosition). No events or named calls.
#pragma once

#include "engine/core/behaviour.h"

#include <array>
#include <string>

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class NPCGunController;

class NPC_Shooter : public engine::Behaviour {
public:
    // ---- scene fields, in declaration order ----
    float aimDelay = 0.5f;        // s of smooth turning before the first shot of an engagement
    float fireInterval = 0.5f;    // s after each shot
    bool autoEquipOnDetect = true;
    std::string animatorIsAiming = "isAiming";
    std::string animatorIsShooting = "isShooting";
    bool canShoot = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<NPCGunController> gunController;
    float returnSpeed = 3.0f;              // m/s, walk home without an agent
    float returnStoppingDistance = 0.25f;  // m

    // Muzzle names, searched in this order.
    static constexpr std::array<const char*, 8> kMuzzleNames{"Muzzle",    "MuzzlePoint", "muzzle", "firePoint",
                                                             "FirePoint", "firepoint",   "Barrel", "Tip"};

    void OnSeePlayer(engine::Transform& player);
    void LosePlayer();
    void CancelReturn();
    void StopAllShooting();
    void ResumeShooting();
    void ReturnToInitialPosition();
    void AlignActiveGunMuzzleToTarget(const engine::Transform& target);
    // The line from the NPC's eyes to just past the target is empty or ends on the target.
    bool CanSeeTarget(const engine::Transform* target) const;
    // The drawn gun's muzzle (direct children by name first, then the whole hierarchy); nullptr
    // when the gun has none.
    engine::Transform* FindMuzzle() const;

    // ---- internal state, read-only ----
    bool engaging() const { return shootingRoutine_.running(); }
    bool returning() const { return returnRoutine_.running(); }
    engine::Vector3 initialPosition() const { return initialPosition_; }
    int aimLayerIndex() const { return aimLayerIndex_; }

protected:
    void Awake() override;

private:
    engine::Routine EngageRoutine(engine::Ref<engine::Transform> target);
    engine::Routine ReturnRoutine();
    void TurnSmoothlyToward(const engine::Transform& target);
    void TurnAt(const engine::Transform& target);
    void FinishReturn();

    engine::Vector3 initialPosition_{0.0f};
    engine::Ref<engine::NavMeshAgent> navAgent_;
    engine::RoutineHandle returnRoutine_;
    engine::RoutineHandle shootingRoutine_;
    int aimLayerIndex_ = -1;
};
