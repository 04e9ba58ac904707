// The geometry a navigation bake reads, in world space: triangles with an area id (walkable
// surfaces, or -1 for surfaces that only block) and solid obstacle volumes (boxes, upright
// cylinders) that cut the mesh wherever they stand. Filled by hand in tests and by the scene
// gatherer from the colliders of a scene.
#pragma once

#include "engine/math/math.h"
#include "engine/nav/nav_types.h"

#include <vector>

namespace engine {

enum class NavVolumeShape { Box, Cylinder };

// A solid region no agent may stand in. Box: centre, half extents along its own axes, rotation.
// Cylinder: an upright cylinder with its centre at `center`, `radius` and total `height`.
struct NavVolume {
    NavVolumeShape shape = NavVolumeShape::Box;
    Vector3 center{0.0f};
    Vector3 halfExtents{0.5f};
    Quaternion rotation{1, 0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;

    // World-space bounds.
    void Bounds(Vector3& min, Vector3& max) const;
    // The outline seen from above as a convex polygon (x, z), counter-clockwise; box only.
    std::vector<Vector2> Footprint() const;
};

struct NavBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, into vertices
    std::vector<int> areas;    // one per triangle: an area id in [0, NavArea::kMaxAreas) or -1
    std::vector<NavVolume> obstacles;

    int triangleCount() const { return static_cast<int>(areas.size()); }
    bool empty() const { return areas.empty() && obstacles.empty(); }

    // One triangle. Slopes steeper than the bake's max slope never become walkable.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area);
    // A box. area >= 0: a walkable block (its upper faces carry the area, its sides block, the
    // underside is left out so a thick ground never grows a floor below itself). area < 0: a
    // solid obstacle volume.
    void AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, int area);
    // An upright solid cylinder obstacle (poles, trees, spheres and capsules of the scene).
    void AddCylinderObstacle(const Vector3& center, float radius, float height);
    // A triangle mesh given in world space; a bad index drops its triangle.
    void AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices, int area);
    void Append(const NavBuildInput& other);
    // Bounds of everything in the input; false when it is empty.
    bool Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
