/*
 * Forwards the static navigation calls to the NavigationService of the current engine, which is
 * looked up again on each call; only area names are resolved here. Without a current engine,
 * queries and bakes return false, a cost reads as 0 and a cost change is dropped.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/core/engine.h"
#include "engine/nav/navigation_service.h"

namespace engine {

namespace {
NavigationService* Nav() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<NavigationService>() : nullptr;
}
}  // namespace

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    // Cleared before the lookup, so a caller reusing a path never sees old corners after a
    // failure.
    path.ClearCorners();
    NavigationService* s = Nav();
    return s && s->CalculatePath(from, to, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavigationService* s = Nav();
    return s && s->SamplePosition(position, hit, maxDistance, areaMask);
}

int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return NavArea::Walkable;
    if (name == "Road") return NavArea::Road;
    // The match is exact and case-sensitive; "Not Walkable" and unknown names both end here.
    return NavArea::NotWalkable;
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (NavigationService* s = Nav()) s->SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    NavigationService* s = Nav();
    return s ? s->GetAreaCost(area) : 0.0f;
}

bool NavMesh::Bake(const NavBuildInput& input) {
    NavigationService* s = Nav();
    return s && s->Bake(input);
}

bool NavMesh::Rebake() {
    NavigationService* s = Nav();
    return s && s->Rebake();
}

}  // namespace engine
