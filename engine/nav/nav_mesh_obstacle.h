// NavMeshObstacle: a box or upright capsule that agents keep out of. With `carving` (the default)
// it cuts its shape, widened by the agent radius, out of the navigation mesh: paths go around it.
// The NavigationService rebuilds the mesh tiles it touches in the agents step after it is
// enabled, disabled, destroyed, resized or moved farther than `carvingMoveThreshold` (once it
// stands still again, with carveOnlyStationary). Without
// carving, agents steer around it like around a standing agent but paths ignore it.
#pragma once

#include "engine/core/object.h"
#include "engine/nav/nav_build_input.h"

namespace engine {

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle final : public Component {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center{0.0f};         // local
    Vector3 size{1.0f};           // box, local (scaled by the transform)
    float radius = 0.5f;          // capsule, local
    float height = 2.0f;          // capsule, local
    bool carving = true;
    float carvingMoveThreshold = 0.1f;  // m (and degrees of turn, one for one)
    // Carve only once the obstacle has stood still this long, so a moving one costs nothing.
    bool carveOnlyStationary = true;
    float carvingTimeToStationary = 0.5f;  // s

    // The obstacle's world volume now.
    NavVolume WorldVolume() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationService;
    bool registered_ = false;
};

}  // namespace engine
