#include "npc/npc_driver.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/text/composite_format.h"
#include "gameplay/game_manager.h"
#include "npc/car_occupy.h"
#include "npc/kinematic_traffic_car.h"
#include "npc/npc_ai.h"
#include "npc/npc_car_controller.h"
#include "npc/npc_support.h"
#include "packages/car_controller/car_controller.h"

#include <cmath>

namespace {
constexpr float kBoardingReach = 0.25f;     // added to the stopping distance for the arrival test, m
constexpr float kPathEndNearCar = 2.5f;     // a path ending this close to the car's pivot ends at the car, m
constexpr float kExitSide = 2.0f;           // the NPC steps out this far beside the car, m
constexpr float kExitClearance = 0.5f;      // radius kept free at the exit point, m
constexpr float kTempTargetAhead = 30.0f;   // m ahead of the car

// Info lines are formatted only when the info level is on (the benchmark filters them).
template <class... A>
void Info(std::string_view format, const A&... args) {
    if (engine::Log::Enabled(engine::LogLevel::Info))
        engine::Log::Write(engine::LogLevel::Info, engine::text::Format(format, args...));
}
template <class... A>
void Warn(std::string_view format, const A&... args) {
    if (engine::Log::Enabled(engine::LogLevel::Warning))
        engine::Log::Write(engine::LogLevel::Warning, engine::text::Format(format, args...));
}
}  // namespace

const std::string& NPC_Driver::Name() const { return object().name; }

void NPC_Driver::Awake() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    npcAI_ = GetComponent<NPC_AI>();
    // Boarding hides these colliders; the list is sized once so a boarding makes no allocation.
    size_t colliders = 0;
    object().ForEachComponentInChildren<engine::Collider>([&colliders](engine::Collider&) { ++colliders; }, true);
    hiddenColliders_.reserve(colliders);
}

void NPC_Driver::Start() {
    engine::NavMeshAgent* a = agent_.get();
    if (!a) return;
    a->speed = 3.5f;
    a->acceleration = 12.0f;
    a->angularSpeed = 300.0f;
    a->stoppingDistance = 1.2f;
    a->autoBraking = true;
}

// Hidden or disabled in its car, the NPC keeps the car and the car waits for it, braked; the walk
// to a candidate is given up.
void NPC_Driver::OnEnable() { ResumeCurrentCar(); }

void NPC_Driver::OnDisable() {
    ReleaseCurrentCandidate();
    StopCurrentCar();
}

void NPC_Driver::OnDestroy() {
    ReleaseReservations();
    engine::Destroy(tempTarget_);
}

void NPC_Driver::StopCurrentCar() {
    engine::Object* car = currentCar_.get();
    NPCCarController* npcCar = car ? car->GetComponentInParent<NPCCarController>(true) : nullptr;
    if (!npcCar) return;
    npcCar->SetEnabled(false);
    npcCar->Halt();
}

// Only a car this NPC still holds drives on (one given up at its death stays stopped).
void NPC_Driver::ResumeCurrentCar() {
    engine::Object* car = currentCar_.get();
    if (!car) return;
    const CarOccupy* occupy = car->GetComponent<CarOccupy>();
    if (occupy && !occupy->IsHeldBy(object())) return;
    if (auto* npcCar = car->GetComponentInParent<NPCCarController>(true)) npcCar->SetEnabled(true);
}

// ---- the driver step ----

void NPC_Driver::UpdateDriver() {
    if (!isActiveAndEnabled()) return;  // a disabled driver neither searches, walks nor reserves
    const std::string& name = Name();
    Info("[{0}] STATE => currentCar: {1}, carCandidate: {2}", name, static_cast<bool>(currentCar_),
         static_cast<bool>(carCandidate_));
    const double now = engine::Time::timeAsDouble();
    const float sinceLastStep = stepped_ ? static_cast<float>(now - lastStepTime_) : 0.0f;
    stepped_ = true;
    lastStepTime_ = now;

    // A reserved car that went out of the world (block activation) is given up.
    if (carCandidate_ && !carCandidate_->activeInHierarchy()) {
        Warn("[{0}] Car candidate inactive. Releasing car.", name);
        ReleaseCurrentCandidate();
    }
    if (canDriveCar && !currentCar_ && !carCandidate_ && engine::Time::time() >= nextCarSearchTime_) {
        nextCarSearchTime_ = engine::Time::time() + carSearchInterval;
        SearchForNearbyCar();
    }
    if (!carCandidate_ || currentCar_) return;
    engine::NavMeshAgent* a = agent_.get();
    if (!a) {
        Warn("[{0}] No NavMeshAgent!", name);
        return;
    }
    if (!a->enabled() || !a->isOnNavMesh()) {
        Warn("[{0}] Agent invalid. Releasing car.", name);
        ReleaseCurrentCandidate();
        return;
    }
    // A car that keeps out of reach (one that drives away, or a walk that goes nowhere) is given up.
    if (engine::Time::timeAsDouble() - reservedAt_ >= kCandidateTimeout) {
        Warn("[{0}] Car not reached in time. Releasing car and retrying.", name);
        ReleaseCurrentCandidate();
        stuckTimer_ = 0.0f;
        nextCarSearchTime_ = engine::Time::time() + carSearchInterval;
        return;
    }
    Walk(sinceLastStep);
}

void NPC_Driver::SearchForNearbyCar() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || carCandidate_) return;
    const std::string& name = Name();
    engine::Object* car = gm->GetRandomFreeCar(transform().position(), carSearchRange);
    if (!car) {
        Info("[{0}] 🚫 No FREE car found → switching to WAYPOINT patrol", name);
        return;
    }
    CarOccupy* occupy = car->GetComponent<CarOccupy>();
    if (occupy && occupy->TryReserve(object())) {
        carCandidate_ = car;
        reservedAt_ = engine::Time::timeAsDouble();
        Info("[{0}] ✅ Reserved Car: {1}", name, car->name);
        return;
    }
    Info("[{0}] ❌ Failed to reserve car → will continue patrol", name);
}

void NPC_Driver::Walk(float sinceLastStep) {
    const std::string& name = Name();
    engine::Object& car = *carCandidate_;
    engine::NavMeshAgent& a = *agent_;
    const engine::Vector3 carPos = car.transform().position();
    if (!a.hasPath() || engine::math::Distance(carPos, lastDestination_) > destinationReapplyDistance) {
        a.SetIsStopped(false);  // an exerciser's agent is held stopped
        if (npcAI_) a.updateRotation = true;  // a brain's NPC faces where it walks
        const bool ok = a.SetDestination(carPos);
        lastDestination_ = carPos;
        Info("[{0}] SetDestination called for {1} (success: {2})", name, car.name, ok);
    }
    Info("[{0}] agent.enabled:{1} onNavMesh:{2} pending:{3} hasPath:{4} stopped:{5} vel:{6:F3} remaining:{7:F3} "
         "distPivot:{8:F3}",
         name, a.enabled(), a.isOnNavMesh(), a.pathPending(), a.hasPath(), a.isStopped(),
         engine::math::Magnitude(a.velocity()), a.remainingDistance(),
         engine::math::Distance(transform().position(), carPos));
    if (a.pathPending()) return;

    const float threshold = a.stoppingDistance + kBoardingReach;
    const float dist = ArrivalDistance(a, carPos);
    if (dist <= threshold) {
        Info("🚪 [{0}] ENTERING CAR: {1} | remaining:{2:F3} threshold:{3:F3}", name, car.name, dist, threshold);
        a.SetIsStopped(true);
        a.ResetPath();
        HandleEnterCar(&car);
        carCandidate_.reset();
        stuckTimer_ = 0.0f;
        lastDestination_ = engine::Vector3(0.0f);
        return;
    }
    // Standing still short of the car: blocked, or a destination that could not be set.
    if (engine::math::Magnitude(a.velocity()) <= stuckVelocityThreshold) {
        stuckTimer_ += sinceLastStep;
        if (stuckTimer_ >= stuckTimeToRecover) {
            Warn("[{0}] Stuck too long. Releasing car and retrying.", name);
            ReleaseCurrentCandidate();
            stuckTimer_ = 0.0f;
            nextCarSearchTime_ = 0.0f;
        }
        return;
    }
    stuckTimer_ = 0.0f;
}

// Distance left to the car: the path's when the path leads to the car, else the straight one. A
// path to somewhere else (or none, which reads 0) says nothing about the car.
float NPC_Driver::ArrivalDistance(const engine::NavMeshAgent& a, const engine::Vector3& carPos) const {
    const float straight = engine::math::Distance(transform().position(), carPos);
    if (!a.hasPath() || engine::math::Distance(a.destination(), carPos) > kPathEndNearCar) return straight;
    const float remaining = a.remainingDistance();
    if (!std::isfinite(remaining) || remaining < 0.0f) return straight;
    return remaining;
}

// ---- reservations ----

void NPC_Driver::ReleaseIfMine(engine::Object* car) {
    if (!car) return;
    CarOccupy* occupy = car->GetComponent<CarOccupy>();
    if (occupy && occupy->currentUser == object()) occupy->Release();
}

void NPC_Driver::ReleaseCurrentCandidate() {
    ReleaseIfMine(carCandidate_.get());
    carCandidate_.reset();
}

// A car given up by the NPC sitting in it stops: nobody drives it on.
void NPC_Driver::ReleaseReservations() {
    ReleaseCurrentCandidate();
    if (!currentCar_) return;
    StopCurrentCar();
    ReleaseIfMine(currentCar_.get());
}

// ---- boarding ----

void NPC_Driver::RefuseBoarding(engine::Object* car, std::string_view warning) {
    Warn("[{0}] {1}", Name(), warning);
    // The refused car is given up when this NPC holds it (never another NPC's hold, never the car it sits in).
    if (car && car != currentCar_.get()) ReleaseIfMine(car);
}

void NPC_Driver::HandleEnterCar(engine::Object* car) {
    const std::string& name = Name();
    if (!canDriveCar) {
        RefuseBoarding(car, "Driving disabled.");
        return;
    }
    if (!car) {
        Warn("[{0}] HandleEnterCar called with NULL car.", name);
        return;
    }
    if (currentCar_) {
        RefuseBoarding(car, "Already inside a car.");
        return;
    }
    CarOccupy* occupy = car->GetComponent<CarOccupy>();
    if (occupy && !(occupy->currentUser == object())) {
        Warn("[{0}] Tried to enter car not reserved by me.", name);
        return;
    }
    if (!occupy) Warn("[{0}] CarOccupy missing on car!", name);
    // Checked before anything changes: a car nobody can drive is refused, not half boarded.
    NPCCarController* npcCar = car->GetComponentInParent<NPCCarController>();
    if (!npcCar) {
        if (engine::Log::Enabled(engine::LogLevel::Error))
            engine::Log::Write(engine::LogLevel::Error, engine::text::Format("[{0}] NPCCarController missing!", name));
        ReleaseIfMine(car);
        return;
    }
    if (occupy) occupy->EnterCar(object());
    currentCar_ = car;
    Info("🚗 [{0}] ENTERED CAR: {1}", name, car->name);

    if (engine::NavMeshAgent* a = agent_.get(); a && a->enabled()) {
        if (a->isOnNavMesh()) {
            a->SetIsStopped(true);
            a->ResetPath();
        }
        a->SetEnabled(false);
    }
    if (auto* base = car->GetComponentInParent<carcontroller::CarController>()) base->SetEnabled(false);
    // A traffic car's own driver rests while the NPC drives it: two controllers never drive one car.
    if (auto* traffic = car->GetComponentInParent<KinematicTrafficCar>(); traffic && traffic->enabled()) {
        traffic->SetEnabled(false);
        pausedTraffic_ = traffic;
    }
    npcCar->SetEnabled(true);
    npcCar->driver = npcAI_;
    engine::Transform* waypoint = npcAI_ ? npcAI_->GetRandomWaypoint() : nullptr;
    npcCar->target = waypoint ? waypoint : &CreateTemporaryTargetNear(car->transform());
    npcCar->StartDriving();
    SetRenderersEnabled(false);
    SetCollidersEnabled(false);
    carCandidate_.reset();
    stuckTimer_ = 0.0f;
    lastDestination_ = engine::Vector3(0.0f);
}

engine::Transform& NPC_Driver::CreateTemporaryTargetNear(engine::Transform& car) {
    engine::Destroy(tempTarget_);  // one per driver: the previous drive no longer needs its target
    engine::Object& target = engine::CreateObject("TempDriveTarget");
    target.transform().SetPosition(car.position() + car.forward() * kTempTargetAhead);
    tempTarget_ = target;
    return target.transform();
}

void NPC_Driver::SetRenderersEnabled(bool on) {
    object().ForEachComponentInChildren<engine::Renderer>([on](engine::Renderer& r) { r.SetEnabled(on); }, true);
}

// An NPC in a car leaves no invisible body behind: it would stop the cars' obstacle rays and take hits.
void NPC_Driver::SetCollidersEnabled(bool on) {
    if (!on) {
        hiddenColliders_.clear();
        object().ForEachComponentInChildren<engine::Collider>(
            [this](engine::Collider& c) {
                if (!c.enabled()) return;
                c.SetEnabled(false);
                hiddenColliders_.emplace_back(&c);
            },
            true);
        return;
    }
    for (auto& c : hiddenColliders_)
        if (c) c->SetEnabled(true);
    hiddenColliders_.clear();
}

// ---- leaving ----

// Something the NPC cannot stand in at the exit point: triggers, walkable ground, the car's and
// the NPC's own colliders do not count.
bool NPC_Driver::ExitPointBlocked(const engine::Vector3& point, const engine::Object& car) const {
    const engine::Transform& carT = car.transform();
    for (engine::Collider* c : engine::Physics::OverlapSphere(point, kExitClearance, engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Ignore)) {
        if (!c || c->transform().IsChildOf(carT) || c->transform().IsChildOf(transform())) continue;
        if (c->navArea >= 0) continue;  // the ground the NPC steps onto (the car's pivot sits on it)
        const engine::Rigidbody* body = c->attachedRigidbody();
        if (body && body->transform().IsChildOf(carT)) continue;
        return true;
    }
    return false;
}

void NPC_Driver::HandleDriveComplete(engine::Object* car) {
    if (!car) return;
    if (auto* npcCar = car->GetComponent<NPCCarController>()) npcCar->SetEnabled(false);
    if (auto* base = car->GetComponent<carcontroller::CarController>()) base->SetEnabled(false);
    if (auto* traffic = car->GetComponentInParent<KinematicTrafficCar>(); traffic && pausedTraffic_ == traffic) {
        traffic->SetEnabled(true);
        pausedTraffic_.reset();
    }

    const engine::Transform& carT = car->transform();
    engine::Vector3 exitPoint = carT.position() + carT.right() * kExitSide;
    if (ExitPointBlocked(exitPoint, *car)) exitPoint = carT.position() - carT.right() * kExitSide;
    transform().SetPosition(exitPoint);
    transform().SetRotation(engine::math::LookRotationOr(-carT.forward(), transform().rotation(), engine::math::Up));
    SetRenderersEnabled(true);
    SetCollidersEnabled(true);
    if (engine::NavMeshAgent* a = agent_.get()) {
        a->SetEnabled(true);
        a->Warp(transform().position());
        if (npc::AgentValid(a)) a->SetIsStopped(false);
    }
    ReleaseIfMine(car);
    currentCar_.reset();
    carCandidate_.reset();
    nextCarSearchTime_ = 0.0f;
    engine::Destroy(tempTarget_);

    SearchForNearbyCar();
    if (carCandidate_ && npc::AgentValid(agent_.get())) {
        agent_->SetDestination(carCandidate_->transform().position());
        Info("🏃 NPC running to next car: {0}", carCandidate_->name);
    }
}
