/*
 * Keeps a pedestrian either on a waypoint route over the navigation mesh or in an exercise
 * animation. A repeating Tick feeds the animator, advances the route and then steps the linked
 * driver, while Update only turns the body toward its motion. isPatrolling_ selects between route
 * and exercise; currentIndex_ and step_ hold the place and direction on the route. While the
 * driver walks to a car it has picked, the route code leaves the agent's destination alone.
 */
#include "npc/park_ped_exersing.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "npc/npc_driver.h"
#include "gameplay/array_extensions.h"
#include "npc/npc_support.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTurnRate = 8.0f;         // slerp factor per second toward the walking direction
constexpr float kMinTurnSpeedSqr = 0.01f; // (0.1 m/s)^2: slower walkers keep their facing
constexpr float kSprintInput = 0.7f;
constexpr float kStoppingDistance = 0.5f; // m
}  // namespace

// Tick is registered under the name that InvokeRepeating and CancelInvoke use to address it.
void ParkPedExersing::Methods(engine::MethodTable& m) { m.add("Tick", &ParkPedExersing::Tick); }

engine::NavMeshAgent* ParkPedExersing::agent() const { return agent_.get(); }

bool ParkPedExersing::AgentValid() const { return npc::AgentValid(agent_.get()); }

// Weaker than AgentValid: an enabled agent that is off the mesh passes, which is enough for
// reading velocity or setting speed but not for path calls.
bool ParkPedExersing::AgentEnabled() const { return agent_ && agent_->enabled(); }

bool ParkPedExersing::DriverWalking() const {
    // A candidate without a current car means the walk to it is still going on; boarding makes
    // this false.
    return driver && driver->GetCarCandidate() && !driver->GetCurrentCar();
}

engine::Transform* ParkPedExersing::Waypoint(int idx) const { return ArrayExtensions::SafeGet(waypoints, idx).get(); }

// ---- life cycle ----

void ParkPedExersing::Awake() {
    animator_ = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    engine::NavMeshAgent* a = agent_.get();
    if (!a) return;
    a->updatePosition = true;
    a->updateRotation = false;  // the pedestrian turns itself (Update)
    a->speed = patrolSpeed;
    a->stoppingDistance = kStoppingDistance;
    a->obstacleAvoidanceType = engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    // Without auto braking the agent does not slow down ahead of each waypoint, so the walk along
    // the route stays even.
    a->autoBraking = false;
}

void ParkPedExersing::OnEnable() {
    StartTick();
    if (isExercisePed) PlayExercise();
    else StartPatrol();
}

void ParkPedExersing::Start() {
    if (!waypoints.empty()) {
        // The clamp needs at least one waypoint, since an empty route would give it an upper bound
        // of -1.
        currentIndex_ = engine::math::Clamp(currentIndex_, 0, static_cast<int>(waypoints.size()) - 1);
        MoveToWaypoint(currentIndex_);
    } else {
        engine::Log::Warning("[" + object().name +
                             "] ParkPedExersing: No waypoints set. NPC will stand still unless exercise enabled.");
    }
    // For an exercising pedestrian this drops the path that MoveToWaypoint has just set.
    if (isExercisePed) PlayExercise();
    else StartPatrol();
    // OnEnable has begun a tick already; StartTick cancels before it schedules, so only one keeps
    // repeating.
    StartTick();
    if (animator_ && animator_->GetLayerIndex("playeraiming") == -1)
        engine::Log::Warning("NPC: playeraiming layer not found!");
}

void ParkPedExersing::OnDisable() {
    CancelInvoke("Tick");
    if (!AgentValid()) return;
    agent_->SetIsStopped(true);
    agent_->ResetPath();
}

void ParkPedExersing::OnDestroy() { CancelInvoke("Tick"); }

void ParkPedExersing::Update() {
    if (!AgentEnabled()) return;
    engine::Vector3 v = agent_->velocity();
    v.y = 0.0f;
    if (engine::math::SqrMagnitude(v) <= kMinTurnSpeedSqr) return;
    const engine::Quaternion want = engine::math::LookRotation(v, engine::math::Up);
    transform().SetRotation(engine::math::Slerp(transform().rotation(), want, engine::Time::deltaTime() * kTurnRate));
}

// ---- tick ----

void ParkPedExersing::StartTick() {
    // Written as a negated test so that a NaN interval is replaced along with zero and negative
    // ones.
    if (!(tickInterval > 0.0f)) tickInterval = 1.0f;
    CancelInvoke("Tick");
    // The random first delay spreads pedestrians enabled together over the interval, so their
    // ticks do not all fall in one frame.
    InvokeRepeating("Tick", engine::Random::Range(0.0f, tickInterval), tickInterval);
}

void ParkPedExersing::Tick() {
    UpdateAnimatorMovement();
    // While a linked driver walks the pedestrian to a reserved car, the agent is the driver's.
    if (isPatrolling_ && !waypoints.empty() && !DriverWalking()) HandlePatrolTick();
    // The driver steps after the route, so a car it picks now holds back the patrol from the next
    // tick on.
    if (NPC_Driver* d = driver.get()) d->UpdateDriver();
}

void ParkPedExersing::UpdateAnimatorMovement() {
    engine::Animator* anim = animator_.get();
    if (!anim) return;
    // Without a valid agent zeros are written, so the animator does not keep the last walking
    // values.
    const engine::Vector3 v = AgentValid() ? agent_->velocity() : engine::Vector3(0.0f);
    // In body axes z is the forward speed and x the sideways one. Walking straight ahead at 0.5
    // m/s gives 0, 0.5 and magnitude 0.5, below the 0.7 that raises the sprint flag.
    const engine::Vector3 l = transform().InverseTransformDirection(v);
    const float m = std::sqrt(l.x * l.x + l.z * l.z);
    npc::SetFloatParam(anim, animatorInputHorizontal, l.x);
    npc::SetFloatParam(anim, animatorInputVertical, l.z);
    npc::SetFloatParam(anim, animatorInputMagnitude, m);
    npc::SetFloatParam(anim, animatorSpeedFloat, engine::math::Magnitude(v));
    npc::SetBoolParam(anim, animatorIsSprinting, m > kSprintInput);
}

// ---- exercise and route ----

void ParkPedExersing::PlayExercise() {
    engine::Animator* anim = animator_.get();
    if (!anim) return;
    npc::SetFloatParam(anim, actionIndexParam, static_cast<float>(exerciseIndex));
    npc::SetBoolParam(anim, actionBool, true);
    if (AgentValid()) {
        agent_->SetIsStopped(true);
        agent_->ResetPath();
    }
    // Clearing this keeps Tick from sending the agent back to the route during the exercise.
    isPatrolling_ = false;
}

void ParkPedExersing::StartPatrol() {
    // An empty route returns before the action flag is lowered, so a running exercise is not
    // broken off for nothing.
    if (waypoints.empty()) return;
    npc::SetBoolParam(animator_.get(), actionBool, false);
    isPatrolling_ = true;
    if (!AgentEnabled()) return;
    if (AgentValid()) agent_->SetIsStopped(false);
    agent_->speed = patrolSpeed;
    MoveToWaypoint(currentIndex_);
}

void ParkPedExersing::MoveToWaypoint(int idx) {
    if (waypoints.empty()) return;
    // The index is stored before the driver test, so a move asked for during the driver's walk is
    // not lost: once the agent is free, the patrol tick aims at this waypoint.
    currentIndex_ = engine::math::Clamp(idx, 0, static_cast<int>(waypoints.size()) - 1);
    if (DriverWalking()) return;  // the driver's walk keeps the agent
    const engine::Transform* wp = Waypoint(currentIndex_);
    if (!wp || !AgentValid()) return;
    agent_->speed = patrolSpeed;
    agent_->SetIsStopped(false);
    agent_->SetDestination(wp->position());
}

void ParkPedExersing::HandlePatrolTick() {
    if (waypoints.empty()) return;
    const engine::Transform* wp = Waypoint(currentIndex_);
    if (!wp) {  // an empty entry of the route is passed over
        // One entry is passed per tick, so even a route made up of empty entries cannot loop
        // endlessly here.
        OnReachWaypoint();
        return;
    }
    switch (npc::StepTowardWaypoint(agent_.get(), transform().position(), wp->position(), waypointTolerance)) {
        case npc::PatrolStep::Reached: OnReachWaypoint(); break;
        case npc::PatrolStep::NeedsMove: MoveToWaypoint(currentIndex_); break;
        case npc::PatrolStep::Walking: break;
    }
}

void ParkPedExersing::OnReachWaypoint() {
    const int n = static_cast<int>(waypoints.size());
    if (n == 0) return;
    int next = 0;
    // With followLoop set the walk goes back and forth, for three waypoints 0, 1, 2, 1, 0;
    // otherwise it wraps from 2 to 0.
    if (followLoop) {
        next = currentIndex_ + step_;
        if (next < 0 || next >= n) {
            step_ = -step_;
            // With a single waypoint and step_ at 1, next is 1, then -1 after the reversal, and
            // the clamp brings it back to 0.
            next = currentIndex_ + step_;  // MoveToWaypoint clamps it into the route
        }
    } else {
        next = (currentIndex_ + 1) % n;
    }
    currentIndex_ = next;
    MoveToWaypoint(next);
}

engine::Transform* ParkPedExersing::GetRandomWaypoint() const {
    if (waypoints.empty()) return nullptr;
    // The upper bound is exclusive, so four waypoints give 0 to 3. The entry picked may itself be
    // null.
    return waypoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(waypoints.size())))].get();
}

// ---- hits and cars ----

void ParkPedExersing::TakeDamage(float /*amount*/) {
    engine::Animator* anim = animator_.get();
    // Lowered here as well as in StartPatrol, which returns too early to do it when there is no
    // route; a hit thus always breaks off the exercise animation.
    npc::SetBoolParam(anim, actionBool, false);
    npc::SetTriggerParam(anim, "hit");
    if (agent_) {
        agent_->speed = damagedSpeed;
        if (AgentValid()) agent_->SetIsStopped(false);
    }
    StartPatrol();
}

void ParkPedExersing::EnterCar(engine::Object* car) {
    // Without a linked driver nothing happens. A null car is passed on, because HandleEnterCar
    // refuses it itself.
    if (NPC_Driver* d = driver.get()) d->HandleEnterCar(car);
}

void ParkPedExersing::OnNPCCarDriveComplete(engine::Object* car) {
    // The route state is not touched here; later ticks take up the patrol from isPatrolling_ and
    // currentIndex_.
    if (NPC_Driver* d = driver.get()) d->HandleDriveComplete(car);
}
