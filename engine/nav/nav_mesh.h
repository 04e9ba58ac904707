// NavMesh: static queries on the current engine's navigation mesh (the NavigationService's),
// the form game code uses.
//
//   engine::NavMeshPath path;
//   if (engine::NavMesh::CalculatePath(a, b, engine::NavMesh::AllAreas, path)) use(path.corners);
#pragma once

#include "engine/math/math.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_types.h"

#include <string_view>

namespace engine {

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Path over the areas of `areaMask`; both ends are projected onto the mesh within the
    // service's snap radius. True for complete and partial paths: corners[0] is the snapped
    // start, corners.back() the snapped end (or the closest reachable point). False, with no
    // corners, when an end is off the mesh or there is no mesh.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    // Nearest mesh point within `maxDistance` metres.
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask);
    // "Walkable" 0, "Road" 1, "Not Walkable" -1; -1 for any other name.
    static int GetAreaFromName(std::string_view name);
    static int AreaMask(int area) { return NavArea::Mask(area); }
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
    // Replaces the mesh with a bake of `input` / of the loaded scenes' colliders.
    static bool Bake(const NavBuildInput& input);
    static bool Rebake();
};

}  // namespace engine
