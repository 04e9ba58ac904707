/*
 * Runs a gunfight as one coroutine that turns the body, tests the line of sight and fires, and the
 * way back to the starting position as another. OnSeePlayer cancels the walk before it engages,
 * and ReturnToInitialPosition ends the fight before it walks, so the two do not steer the body
 * together. canShoot is the shared switch that the engage routine reads on each pass. LosePlayer
 * is the common reset of layer, flags and routine, and it can be repeated without harm.
 */
#include "npc/npc_shooter.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "npc/npc_support.h"
#include "player/npc_gun_controller.h"

namespace {
constexpr float kEyeHeight = 1.2f;     // the line of sight starts this far above the pivot, m
constexpr float kAimHeight = 0.6f;     // shots go this far above the target's pivot, m
constexpr float kRayOvershoot = 0.1f;  // the line of sight ends this far past the target, m
constexpr float kTurnRate = 8.0f;      // smooth turn: slerp factor per second
constexpr const char* kStrafing = "IsStrafing";

// The type is tested along with the name, so a parameter of this name that is not a bool is never
// written.
void SetStrafing(engine::Animator* anim, bool on) {
    if (anim && anim->HasParameter(kStrafing, engine::AnimatorControllerParameterType::Bool))
        anim->SetBool(kStrafing, on);
}

// With the height removed, a look rotation built from the vector is pure yaw and the body stays
// upright on slopes.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void NPC_Shooter::Awake() {
    animator = GetComponent<engine::Animator>();
    gunController = GetComponent<NPCGunController>();
    if (engine::Animator* anim = animator.get()) {
        aimLayerIndex_ = anim->GetLayerIndex("playeraiming");
        // An index of -1 is kept as the mark for a missing layer, and the layer weight writes test
        // for it.
        if (aimLayerIndex_ == -1) engine::Log::Warning("NPC_Shooter: playeraiming layer not found!");
    }
    initialPosition_ = transform().position();
    navAgent_ = GetComponent<engine::NavMeshAgent>();
    if (navAgent_) navAgent_->updateRotation = false;  // the shooter turns the body
}

// ---- engagement ----

void NPC_Shooter::OnSeePlayer(engine::Transform& player) {
    if (!canShoot) engine::Log::Warning("ncp cant shoot player.");
    // This must precede the layer and strafing writes below, because CancelReturn goes through
    // LosePlayer, which switches both off.
    if (returnRoutine_.running()) CancelReturn();
    engine::Animator* anim = animator.get();
    if (anim && aimLayerIndex_ != -1) anim->SetLayerWeight(aimLayerIndex_, 1.0f);
    SetStrafing(anim, true);
    NPCGunController* gun = gunController.get();
    if (autoEquipOnDetect && gun && !gun->isEquipped) gun->EquipGun();
    if (navAgent_) navAgent_->updateRotation = false;  // a fight turns the body itself
    // Asks whether the routine still runs: a deactivation ends it without clearing the handle.
    if (!shootingRoutine_.running()) shootingRoutine_ = StartCoroutine(EngageRoutine(engine::Ref<engine::Transform>(player)));
}

void NPC_Shooter::LosePlayer() {
    engine::Animator* anim = animator.get();
    if (anim && aimLayerIndex_ != -1) anim->SetLayerWeight(aimLayerIndex_, 0.0f);
    SetStrafing(anim, false);
    shootingRoutine_.Stop();
    shootingRoutine_ = {};
    // A routine stopped during its fireInterval wait never reaches its own line that lowers the
    // shooting flag, so both flags are lowered here.
    npc::SetBoolParam(anim, animatorIsAiming, false);
    npc::SetBoolParam(anim, animatorIsShooting, false);
}

void NPC_Shooter::StopAllShooting() {
    canShoot = false;
    LosePlayer();
}

// Only lifts the switch; the engage routine has ended by then, so firing starts again with the
// next OnSeePlayer.
void NPC_Shooter::ResumeShooting() { canShoot = true; }

engine::Routine NPC_Shooter::EngageRoutine(engine::Ref<engine::Transform> target) {
    if (!canShoot) co_return;
    npc::SetBoolParam(animator.get(), animatorIsAiming, true);
    const double aimStart = engine::Time::timeAsDouble();
    // With aimDelay 0.5 and a start at 100.0 s, the body turns each frame until 100.5 s. A delay
    // of 0 skips the loop, and clearing canShoot ends it early.
    while (canShoot && engine::Time::timeAsDouble() - aimStart < static_cast<double>(aimDelay)) {
        if (target) TurnSmoothlyToward(*target);
        co_await engine::NextFrame();
    }
    for (;;) {
        // Each wait below leads back to this test, so a target that vanished meanwhile is not
        // used. The shooting flag needs no write, having been lowered before the loop came round.
        if (!target || !canShoot) {
            npc::SetBoolParam(animator.get(), animatorIsAiming, false);
            shootingRoutine_ = {};
            co_return;
        }
        // While the view is blocked the aiming flag stays up, the body holds its facing and the
        // test repeats every frame.
        if (!CanSeeTarget(target.get())) {
            co_await engine::NextFrame();
            continue;
        }
        // The body snaps round before the muzzle is aligned, because turning it afterwards would
        // swing a gun attached under it off the aim point.
        TurnAt(*target);
        AlignActiveGunMuzzleToTarget(*target);
        npc::SetBoolParam(animator.get(), animatorIsShooting, true);
        NPCGunController* gun = gunController.get();
        if (gun && gun->object().activeInHierarchy()) gun->FireAt(target->position() + engine::math::Up * kAimHeight);
        co_await engine::WaitSeconds(fireInterval);
        npc::SetBoolParam(animator.get(), animatorIsShooting, false);
    }
}

void NPC_Shooter::TurnSmoothlyToward(const engine::Transform& target) {
    const engine::Vector3 dir = Flat(target.position() - transform().position());
    if (engine::math::SqrMagnitude(dir) < 0.001f) return;
    const engine::Quaternion want = engine::math::LookRotation(dir, engine::math::Up);
    // The factor is a share of the remaining angle: at 0.02 s per frame it is 0.16, so 90 degrees
    // shrink by 14.4 in the first frame and by less in each later one.
    transform().SetRotation(engine::math::Slerp(transform().rotation(), want, engine::Time::deltaTime() * kTurnRate));
}

void NPC_Shooter::TurnAt(const engine::Transform& target) {
    const engine::Vector3 dir = Flat(target.position() - transform().position());
    // Within 1 cm on the ground plane there is no usable heading, so the facing is kept.
    if (engine::math::SqrMagnitude(dir) < 0.0001f) return;
    transform().SetRotation(engine::math::LookRotation(dir, engine::math::Up));
}

bool NPC_Shooter::CanSeeTarget(const engine::Transform* target) const {
    if (!target) return false;
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 to = target->position() - pos;
    const float dist = engine::math::Magnitude(to);
    // Coinciding pivots would divide by zero, so the direction stays zero in that case.
    const engine::Vector3 dir = dist > engine::math::kEpsilon ? to / dist : engine::Vector3(0.0f);
    engine::RaycastHit hit;
    // The direction runs from pivot to pivot while the start is raised, so the ray is parallel to
    // that line, 1.2 m above it. For a target 10 m away it is 10.1 m long. No hit means nothing
    // stands in between.
    if (!engine::Physics::Raycast(pos + engine::math::Up * kEyeHeight, dir, hit, dist + kRayOvershoot,
                                  engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
        return true;
    const engine::Collider* c = hit.collider.get();
    if (!c) return true;
    return c->transform().IsChildOf(*target) || c->object().CompareTag("Player");
}

// ---- gun aim ----

engine::Transform* NPC_Shooter::FindMuzzle() const {
    const NPCGunController* gun = gunController.get();
    engine::Object* gunObj = gun ? gun->gunObject.get() : nullptr;
    if (!gunObj) return nullptr;
    const engine::Transform& g = gunObj->transform();
    // Here the name order outranks the child order: with children Tip and Muzzle, in that order,
    // Muzzle is returned.
    for (const char* name : kMuzzleNames) {
        for (int i = 0; i < g.childCount(); ++i) {
            engine::Transform* child = g.GetChild(i);
            if (child && child->name() == name) return child;
        }
    }
    // In this deeper pass the hierarchy order comes first, so the earliest transform bearing one
    // of the names wins, whatever its place in the list.
    for (engine::Transform* t : gunObj->GetComponentsInChildren<engine::Transform>(true)) {
        for (const char* name : kMuzzleNames)
            if (t->name() == name) return t;
    }
    return nullptr;
}

void NPC_Shooter::AlignActiveGunMuzzleToTarget(const engine::Transform& target) {
    const NPCGunController* gun = gunController.get();
    if (!gun || !gun->isEquipped) return;
    engine::Object* gunObj = gun->gunObject.get();
    if (!gunObj || !gunObj->activeInHierarchy()) return;
    engine::Transform* muzzle = FindMuzzle();
    // A gun without a named muzzle is turned as a whole, about its own pivot.
    engine::Transform& aimed = muzzle ? *muzzle : gunObj->transform();
    const engine::Vector3 aimPoint = target.position() + engine::Vector3(0.0f, kAimHeight, 0.0f);
    aimed.SetForward(engine::math::Normalized(aimPoint - aimed.position()));
}

// ---- the walk home ----

void NPC_Shooter::ReturnToInitialPosition() {
    if (returnRoutine_.running()) return;
    // The fight has to end first, or its routine would go on turning and firing during the walk.
    LosePlayer();
    returnRoutine_ = StartCoroutine(ReturnRoutine());
}

void NPC_Shooter::CancelReturn() {
    returnRoutine_.Stop();
    returnRoutine_ = {};
    // Stopping the coroutine does not stop the agent, which would follow its path home unless that
    // is dropped.
    if (npc::AgentValid(navAgent_.get()) && navAgent_->hasPath()) navAgent_->ResetPath();
    LosePlayer();
}

void NPC_Shooter::FinishReturn() {
    LosePlayer();
    // The handle is cleared without a Stop call because this runs inside the routine that is just
    // ending.
    returnRoutine_ = {};
}

engine::Routine NPC_Shooter::ReturnRoutine() {
    const float stop = returnStoppingDistance;
    const float stop2 = stop * stop;
    // Squared lengths are compared to spare a root: a stopping distance of 0.25 m gives a limit of
    // 0.0625.
    if (engine::math::SqrMagnitude(transform().position() - initialPosition_) <= stop2) {
        FinishReturn();
        co_return;
    }
    if (navAgent_) {
        if (npc::AgentValid(navAgent_.get())) {
            navAgent_->SetIsStopped(false);
            navAgent_->SetDestination(initialPosition_);
        }
        // An agent that leaves the mesh (or is switched off) ends the walk instead of waiting forever.
        while (npc::AgentValid(navAgent_.get()) && navAgent_->pathPending()) co_await engine::NextFrame();
        while (npc::AgentValid(navAgent_.get())) {
            engine::NavMeshAgent& a = *navAgent_;
            // A pending path is not judged, since its remaining distance does not describe the new
            // route yet. An invalid path ends the walk too, or an unreachable home would keep the
            // routine running.
            if (!a.pathPending() &&
                (a.remainingDistance() <= stop || a.pathStatus() == engine::NavMeshPathStatus::PathInvalid)) {
                a.ResetPath();
                break;
            }
            co_await engine::NextFrame();
        }
    } else {
        // At 3 m/s and 0.02 s per frame each step is 0.06 m, so from 1 m away the 0.25 m limit is
        // met after 13 steps. The facing is left as it was.
        while (engine::math::SqrMagnitude(transform().position() - initialPosition_) > stop2) {
            transform().SetPosition(engine::math::MoveTowards(transform().position(), initialPosition_,
                                                              returnSpeed * engine::Time::deltaTime()));
            co_await engine::NextFrame();
        }
    }
    FinishReturn();
}
