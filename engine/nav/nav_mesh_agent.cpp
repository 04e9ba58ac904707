/*
 * Lets game code command and read one agent while the simulation itself runs in the navigation
 * service. Enabling registers the agent there, and disabling or destroying it takes it out again.
 * Most commands pass one shared gate that syncs the agent and tests its crowd slot before the
 * service is asked to act. Reads work from fields the service fills in, and several fall back to
 * the transform while the agent has no slot.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_service.h"

namespace engine {

namespace {
constexpr unsigned kWarnSetDestination = 1, kWarnIsStopped = 2, kWarnResetPath = 4, kWarnWarp = 8, kWarnPath = 16;
}

NavigationService* NavMeshAgent::service() const {
    if (service_) return service_;
    Engine* e = Engine::currentOrNull();
    return e ? e->Find<NavigationService>() : nullptr;
}

void NavMeshAgent::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->Get<NavigationService>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationService* s = service()) s->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    // Skipped when disabling has already unregistered the agent, so the service is not asked
    // twice.
    if (registered_)
        if (NavigationService* s = service()) s->Unregister(*this);
}

bool NavMeshAgent::CheckCommand(const char* command, unsigned bit) {
    // Sync comes before the slot test, because the slot may change in it.
    if (NavigationService* s = service(); s && isActiveAndEnabled()) s->Sync(*this);
    if (isOnNavMesh()) return true;
    if (!(warned_ & bit)) {
        LogWarning("\"{}\" can only be called on an active agent that has been placed on a NavMesh ({})", command,
                   object().name);
        // Each command has its own bit, so a refused SetDestination does not silence a later
        // ResetPath warning.
        warned_ |= bit;
    }
    return false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!CheckCommand("SetDestination", kWarnSetDestination)) return false;
    return service()->SetDestination(*this, target);
}

bool NavMeshAgent::SetIsStopped(bool stopped) {
    if (!CheckCommand("isStopped", kWarnIsStopped)) return false;
    isStopped_ = stopped;
    return true;
}

bool NavMeshAgent::ResetPath() {
    if (!CheckCommand("ResetPath", kWarnResetPath)) return false;
    return service()->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationService* s = service();
    // Bypasses CheckCommand, which demands a slot: being registered is enough here.
    if (!s || !isActiveAndEnabled() || !registered_) {
        if (!(warned_ & kWarnWarp)) {
            LogWarning("\"Warp\" can only be called on an active and enabled agent ({})", object().name);
            warned_ |= kWarnWarp;
        }
        return false;
    }
    return s->Warp(*this, position);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
    // Cleared before the check, so a refused call leaves no corners from an earlier query.
    path.ClearCorners();
    if (!CheckCommand("CalculatePath", kWarnPath)) return false;
    return service()->CalculatePath(nextPosition_, target, areaMask, path);
}

bool NavMeshAgent::isOnNavMesh() const { return slot_ >= 0 && isActiveAndEnabled(); }

bool NavMeshAgent::pathPending() const { return isOnNavMesh() && hasDestination_ && requestPending_; }

bool NavMeshAgent::hasPath() const {
    return isOnNavMesh() && hasDestination_ && !requestPending_ && !requestFailed_;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Complete is also the answer with no destination or a pending request, so test hasPath before
    // relying on it.
    if (!isOnNavMesh() || !hasDestination_ || requestPending_) return NavMeshPathStatus::PathComplete;
    if (requestFailed_) return NavMeshPathStatus::PathInvalid;
    return partial_ ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    NavigationService* s = service();
    return s ? s->RemainingDistance(*this) : math::Infinity;
}

Vector3 NavMeshAgent::destination() const {
    if (isOnNavMesh() && hasDestination_) return destination_;
    return isOnNavMesh() ? nextPosition_ : transform().position();
}

Vector3 NavMeshAgent::nextPosition() const { return isOnNavMesh() ? nextPosition_ : transform().position(); }

Vector3 NavMeshAgent::steeringTarget() const { return isOnNavMesh() ? steeringTarget_ : transform().position(); }

}  // namespace engine
