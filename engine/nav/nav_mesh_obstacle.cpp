/*
 * Turns an obstacle's local shape into a world volume on request, and signs the component in and
 * out of the navigation service as it is enabled and disabled.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/core/engine.h"
#include "engine/nav/navigation_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

NavVolume NavMeshObstacle::WorldVolume() const {
    const Transform& t = transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    NavVolume v;
    v.center = t.TransformPoint(center);
    if (shape == NavMeshObstacleShape::Capsule) {
        v.shape = NavVolumeShape::Cylinder;
        // The volume stays upright: rotation is dropped and the wider horizontal scale wins.
        v.radius = std::abs(radius) * std::max(scale.x, scale.z);
        v.height = std::abs(height) * scale.y;
        return v;
    }
    v.shape = NavVolumeShape::Box;
    // Size (2, 1, 4) at scale (1, 2, 0.5) gives half extents (1, 1, 1).
    v.halfExtents = glm::abs(size) * scale * 0.5f;
    v.rotation = t.rotation();
    return v;
}

void NavMeshObstacle::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->Get<NavigationService>().Register(*this);
}

void NavMeshObstacle::OnDisable() {
    Engine* e = Engine::currentOrNull();
    if (NavigationService* s = e ? e->Find<NavigationService>() : nullptr) s->Unregister(*this);
}

}  // namespace engine
