/*
 * Runs a walking NPC from a repeating Tick that settles the target, patrols, steps the NPC_Driver
 * and feeds the animator. currentTarget_ switches between fight and patrol: OnSeePlayer sets it
 * and stops the agent, LosePlayer clears it and returns the NPC to its current waypoint. Patrol
 * and driver share one NavMeshAgent, so patrol yields while the driver walks to a reserved car.
 * Awake must wire the components before the first tick. TakeDamage leads to Die, whose hide time
 * is stored so that OnEnable can resume the wait.
 */
#include "npc/npc_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/text/number_format.h"
#include "npc/npc_driver.h"
#include "npc/npc_shooter.h"
#include "gameplay/array_extensions.h"
#include "npc/npc_support.h"
#include "player/npc_gun_controller.h"
#include "player/player_detector_.h"
#include "player/punch_controller.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kEyeHeight = 1.2f;     // the sight ray starts this far above the pivot, m
constexpr float kHurtSpeed = 1.5f;     // m/s after a hit
constexpr float kNormalSpeed = 3.5f;   // m/s restored by CarHit
constexpr float kSprintInput = 0.7f;   // input magnitude above which the NPC counts as sprinting
}  // namespace

// The repeating call finds Tick by this name, so the string must match those given to
// InvokeRepeating and CancelInvoke.
void NPC_AI::Methods(engine::MethodTable& m) { m.add("Tick", &NPC_AI::Tick); }

engine::NavMeshAgent* NPC_AI::agent() const { return agent_.get(); }

bool NPC_AI::AgentValid() const { return npc::AgentValid(agent_.get()); }

bool NPC_AI::InCar() const { return driver && driver->GetCurrentCar() != nullptr; }

bool NPC_AI::DriverWalking() const { return driver && driver->GetCarCandidate() && !driver->GetCurrentCar(); }

engine::Transform* NPC_AI::Waypoint(int idx) const { return ArrayExtensions::SafeGet(waypoints, idx).get(); }

// ---- life cycle ----

void NPC_AI::Awake() {
    animator = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent_.get()) {
        a->updatePosition = true;
        a->updateRotation = true;
        a->speed = patrolSpeed;
        a->obstacleAvoidanceType = engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        a->autoBraking = false;
    }
    // References set in the scene are kept and only empty ones looked up. This comes before the
    // copies below, which hand the gun controller on to the shooter.
    if (!shooter) shooter = GetComponent<NPC_Shooter>();
    if (!driver) driver = GetComponent<NPC_Driver>();
    if (!gunController) gunController = GetComponent<NPCGunController>();
    if (NPC_Shooter* s = shooter.get()) {
        s->gunController = gunController;
        s->canShoot = canShoot;
        s->animator = animator;
        s->animatorIsAiming = animatorIsAiming;
        s->animatorIsShooting = animatorIsShooting;
    }
    if (NPC_Driver* d = driver.get()) d->canDriveCar = canDriveCar;
    if (engine::Animator* anim = animator.get()) {
        aimLayerIndex_ = anim->GetLayerIndex("playeraiming");
        if (aimLayerIndex_ == -1) engine::Log::Warning("NPC: playeraiming layer not found!");
    }
}

void NPC_AI::OnEnable() {
    // A dead NPC shown again (its hide routine ended with a deactivation) hides itself again.
    if (isDead_) StartHide(static_cast<float>(std::max(0.0, hideAt_ - engine::Time::timeAsDouble())));
    TakePlayerFromDetector();
    StartTick();
}

void NPC_AI::Start() { StartCoroutine(FirstFrame()); }

engine::Routine NPC_AI::FirstFrame() {
    currentHealth_ = maxHealth;
    if (!waypoints.empty()) {
        currentIndex_ = engine::math::Clamp(currentIndex_, 0, static_cast<int>(waypoints.size()) - 1);
        MoveToWaypoint(currentIndex_);
    } else {
        engine::Log::Warning("[" + object().name +
                             "] NPC_AI: No waypoints set. NPC will stand still unless player detected.");
    }
    if (NPC_Shooter* s = shooter.get()) {
        if (!s->animator) s->animator = animator;
        if (!s->gunController) s->gunController = gunController;
    }
    // OnEnable has already started the ticks. StartTick cancels the old repeat first, so this call
    // restarts it and does not double it.
    StartTick();
    co_await engine::WaitSeconds(1.0f);
    PunchController::OnPlayerEnable.add(this, &NPC_AI::PunchController_OnPlayerEnable);
    subscribed_ = true;
    TakePlayerFromDetector();
}

void NPC_AI::OnDisable() {
    CancelInvoke("Tick");
    if (!AgentValid()) return;
    agent_->SetIsStopped(true);
    agent_->ResetPath();
}

void NPC_AI::OnDestroy() {
    CancelInvoke("Tick");
    if (subscribed_) PunchController::OnPlayerEnable.remove(this, &NPC_AI::PunchController_OnPlayerEnable);
    subscribed_ = false;
}

void NPC_AI::PunchController_OnPlayerEnable(engine::Transform& obj, int /*i*/) {
    engine::Log::Info("Player enable and updated: " + obj.object().name + " (Transform)");
    player = obj;
}

// An NPC that missed the announcement (hidden during its first second, or created after it) would
// stay blind for the whole session: it takes the proxy's target until it has a player.
void NPC_AI::TakePlayerFromDetector() {
    if (player) return;
    if (PlayerDetector_* detector = PlayerDetector_::instance.get()) player = detector->target;
}

// ---- tick ----

void NPC_AI::StartTick() {
    if (!(tickIntervalha > 0.0f)) tickIntervalha = 1.0f;
    CancelInvoke("Tick");
    // The random first delay spreads the work of NPCs enabled together: at the 2 s default the
    // first tick comes after 0 to 2 s.
    InvokeRepeating("Tick", engine::Random::Range(0.0f, tickIntervalha), tickIntervalha);
}

// The order matters: the target is settled first, patrol runs only without one, and the driver
// steps after patrol, so a walk to a car begun in this tick replaces the destination patrol has
// just set.
void NPC_AI::Tick() {
    if (isDead_) {
        if (debug) engine::Log::Info("NPC IS DEAD");
        return;
    }
    TakePlayerFromDetector();
    // A target that was destroyed is dropped at once, so the agent is not held stopped for good.
    if (!currentTarget_ && currentTarget_.raw()) LosePlayer();

    const bool inCar = InCar();
    if (inCar) {
        // Hidden inside a car the NPC neither sees nor fights.
        if (currentTarget_) LosePlayer();
    } else if (player && canShoot) {
        if (CanSeePlayer(*player)) {
            if (debug) engine::Log::Info("Can see Player");
            OnSeePlayer(*player);
        } else {
            if (debug) engine::Log::Info("Cant see Player");
            // Each sighting renews lastTimeSeen_, so brief cover does not end the fight. With the
            // 4 s limit, a blind tick 2 s after the last sighting keeps the target and one at 4 s
            // or later drops it.
            if (currentTarget_ && engine::Time::time() - lastTimeSeen_ >= timeToLoseTarget) LosePlayer();
        }
    }
    // While the driver walks the NPC to a reserved car, the agent is the driver's.
    if (!currentTarget_ && !waypoints.empty() && !inCar && !DriverWalking()) HandlePatrolTick();
    if (NPC_Driver* d = driver.get()) {
        d->canDriveCar = canDriveCar;
        d->UpdateDriver();
    }
    UpdateAnimatorMovement();
}

// Tests run from cheap to costly: distance, angle, then one ray. Direction is taken from pivot to
// pivot, while the ray starts at eye height and runs parallel to that line, so it passes
// kEyeHeight above the player's pivot.
bool NPC_AI::CanSeePlayer(const engine::Transform& p) const {
    if (!(detectionRange > 0.0f)) return false;
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 toPlayer = p.position() - pos;
    const float d = engine::math::Magnitude(toPlayer);
    if (d > detectionRange) {
        if (debug)
            engine::Log::Info("Distance between player and npc is " + engine::text::ToString(d) +
                              "greater than : " + engine::text::ToString(detectionRange));
        return false;
    }
    const engine::Vector3 dir = d > engine::math::kEpsilon ? toPlayer / d : engine::Vector3(0.0f);
    // The angle is measured from the forward axis, hence the half: at 120 degrees a player 50
    // degrees off passes and one 70 degrees off fails.
    const float halfAngle = fieldOfView * 0.5f;
    if (engine::math::Angle(transform().forward(), dir) > halfAngle) {
        if (debug)
            engine::Log::Info("Player is not inside the NPC\u2019s field of view which is : " +
                              engine::text::ToString(halfAngle));
        return false;
    }
    engine::RaycastHit hit;
    bool seen = false;
    // The nearest solid collider decides: a wall in between is hit first and fails the check
    // below. Triggers are ignored so that a zone volume cannot block the view.
    if (engine::Physics::Raycast(pos + engine::math::Up * kEyeHeight, dir, hit, detectionRange,
                                 engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)) {
        if (const engine::Collider* c = hit.collider.get()) {
            const engine::Transform& ct = c->transform();
            seen = ct.IsChildOf(p) || ct.object().CompareTag(playerTag);
        }
    }
    if (debug) engine::Log::Info((seen ? "Player Detected by  : + " : "Player NOT Detected by  : + ") + object().name);
    return seen;
}

void NPC_AI::OnSeePlayer(engine::Transform& p) {
    currentTarget_ = p;
    lastTimeSeen_ = engine::Time::time();
    if (AgentValid()) agent_->SetIsStopped(true);
    if (NPC_Shooter* s = shooter.get(); s && s->canShoot) s->OnSeePlayer(p);
}

void NPC_AI::LosePlayer() {
    currentTarget_.reset();
    if (AgentValid()) agent_->SetIsStopped(false);
    if (NPC_Shooter* s = shooter.get()) s->LosePlayer();
    if (!waypoints.empty()) MoveToWaypoint(currentIndex_);
}

// ---- patrol ----

void NPC_AI::HandlePatrolTick() {
    if (waypoints.empty()) return;
    const engine::Transform* wp = Waypoint(currentIndex_);
    if (!wp) {  // an empty entry of the route is passed over
        // Each tick passes over one entry, so several empty ones in a row take several ticks.
        OnReachWaypoint();
        return;
    }
    switch (npc::StepTowardWaypoint(agent_.get(), transform().position(), wp->position(), waypointTolerance)) {
        case npc::PatrolStep::Reached: OnReachWaypoint(); break;
        case npc::PatrolStep::NeedsMove: MoveToWaypoint(currentIndex_); break;
        case npc::PatrolStep::Walking: break;
    }
}

void NPC_AI::OnReachWaypoint() {
    const int n = static_cast<int>(waypoints.size());
    if (n == 0) return;
    int next = 0;
    if (randomPatrol) {
        next = engine::Random::Range(0, n);
        // Avoids repeating the point just reached by taking its successor: with 4 points at index
        // 3, a draw of 3 becomes (3 + 1) % 4 = 0.
        if (n >= 2 && next == currentIndex_) next = (next + 1) % n;
    } else {
        next = currentIndex_ + step_;
        if (next < 0 || next >= n) {
            // Past an end the direction flips and one step is taken back: with 4 points at index 3
            // and step 1, next is 4, so step_ becomes -1 and next 2. The clamp serves a one-point
            // route, where 0 - 1 returns to 0.
            if (followLoop) {
                step_ = -step_;
                next = engine::math::Clamp(currentIndex_ + step_, 0, n - 1);
            } else {
                next = 0;
            }
        }
    }
    currentIndex_ = next;
    MoveToWaypoint(next);
}

void NPC_AI::MoveToWaypoint(int idx) {
    if (waypoints.empty()) return;
    // The index is stored before the early returns, so patrol later resumes here even if the agent
    // cannot be moved now.
    currentIndex_ = engine::math::Clamp(idx, 0, static_cast<int>(waypoints.size()) - 1);
    if (DriverWalking()) return;  // the driver's walk to its car keeps the agent
    const engine::Transform* wp = Waypoint(currentIndex_);
    if (!wp || !AgentValid()) return;
    engine::NavMeshAgent& a = *agent_;
    // Copied at every move order, which is why TakeDamage and CarHit change patrolSpeed along with
    // the agent's speed.
    a.speed = patrolSpeed;
    a.updateRotation = true;  // the brain's NPC faces where it walks (the shooter turns it only in a fight)
    a.SetIsStopped(false);
    a.SetDestination(wp->position());
}

engine::Transform* NPC_AI::GetRandomWaypoint() const {
    if (waypoints.empty()) return nullptr;
    return waypoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(waypoints.size())))].get();
}

void NPC_AI::UpdateAnimatorMovement() {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    // Without a valid agent the velocity counts as zero, so the animator does not keep its last
    // walking values.
    const engine::Vector3 v = AgentValid() ? agent_->velocity() : engine::Vector3(0.0f);
    const engine::Vector3 l = transform().InverseTransformDirection(v);
    const float m = std::sqrt(l.x * l.x + l.z * l.z);
    npc::SetFloatParam(anim, "InputHorizontal", l.x);
    npc::SetFloatParam(anim, "InputVertical", l.z);
    npc::SetFloatParam(anim, "InputMagnitude", m);
    npc::SetBoolParam(anim, "IsGrounded", agent_ ? agent_->isOnNavMesh() : true);
    npc::SetBoolParam(anim, "IsSprinting", m > kSprintInput);
}

// ---- damage and death ----

void NPC_AI::TakeDamage(float amount) {
    if (isDead_ || dying_) return;
    npc::SetTriggerParam(GetComponent<engine::Animator>(), "hit");
    patrolSpeed = kHurtSpeed;
    if (agent_) agent_->speed = kHurtSpeed;
    // A NaN or infinite amount still triggers the hit reaction and slowdown but leaves health
    // alone; a stored NaN would fail the test below for good.
    if (std::isfinite(amount)) currentHealth_ -= amount;
    if (currentHealth_ <= 0.0f) {
        currentHealth_ = 0.0f;
        Die();
    }
}

void NPC_AI::Die() {
    dying_ = true;
    // Listeners run first, while isDead() still reads false and the NPC still holds its gun and
    // car reservation.
    if (OnNpcDie.hasListeners()) OnNpcDie.raise(transform(), isPolice);
    if (agent_) agent_->speed = 0.0f;
    isDead_ = true;
    engine::Animator* anim = animator.get();
    if (anim && aimLayerIndex_ != -1) anim->SetLayerWeight(aimLayerIndex_, 0.0f);
    if (AgentValid()) agent_->SetIsStopped(true);
    if (NPC_Shooter* s = shooter.get()) {
        s->canShoot = false;
        s->LosePlayer();
    }
    npc::SetTriggerParam(anim, "Die");
    if (NPCGunController* gun = gunController.get()) gun->UnequipGun();
    // Frees the car for other NPCs now, without waiting for the driver's OnDisable when the body
    // is hidden.
    if (NPC_Driver* d = driver.get()) d->ReleaseReservations();
    // An absolute time lets OnEnable work out the rest: killed at 100 s with a 5 s delay, an NPC
    // shown again at 102 s hides after 3 s more, and one shown at 110 s hides without further
    // delay.
    hideAt_ = engine::Time::timeAsDouble() + static_cast<double>(hideAfterSeconds);
    StartHide(hideAfterSeconds);
    dying_ = false;
}

void NPC_AI::StartHide(float seconds) {
    // An inactive object cannot run the routine; OnEnable starts it from hideAt_ when the object
    // returns.
    if (!object().activeInHierarchy()) return;
    hideRoutine_.Stop();
    hideRoutine_ = StartCoroutine(HideAfterDelay(seconds));
}

engine::Routine NPC_AI::HideAfterDelay(float seconds) {
    co_await engine::WaitSeconds(seconds);
    object().SetActive(false);
}

// ---- car forwarding ----

void NPC_AI::EnterCar(engine::Object* car) {
    if (NPC_Driver* d = driver.get()) d->HandleEnterCar(car);
}

void NPC_AI::OnNPCCarDriveComplete(engine::Object* car) {
    if (NPC_Driver* d = driver.get()) d->HandleDriveComplete(car);
}

void NPC_AI::CarHit() {
    if (!agent_) agent_ = GetComponent<engine::NavMeshAgent>();
    if (agent_) agent_->speed = kNormalSpeed;
    patrolSpeed = kNormalSpeed;
}
