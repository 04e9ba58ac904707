// Exact geometry of the collider primitives (box, sphere, capsule) in world space: ray and
// sphere-sweep intersections, containment, closest points and bounds. The query layer answers
// from these, not from Bullet's narrowphase, so hit points are exact and a ray that starts inside
// a shape can be told apart. No Bullet type here.
#pragma once

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"

#include <vector>

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

// One primitive of a collider. In a collider's local description `center` and `rotation` are
// relative to the collider's transform; in world form they are world values. Box: halfExtents.
// Sphere: radius. Capsule: radius and halfSegment (half the distance between the cap centres)
// along local axis `axis` (0 X, 1 Y, 2 Z).
struct ShapePart {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f;
    int axis = 1;

    // Capsule cap centres in the part's frame space (world for world parts).
    Vector3 CapsuleA() const;
    Vector3 CapsuleB() const;
    // Volume in cubic metres (mass distribution).
    float Volume() const;
};

namespace shapes {

// The part scaled by a transform's lossy scale (absolute values), still relative to that transform.
ShapePart Scaled(const ShapePart& local, const Vector3& scale);
// The part placed by a rigid frame (world position and rotation of its collider).
ShapePart Placed(const ShapePart& local, const Vector3& framePosition, const Quaternion& frameRotation);

// True when the point lies inside or on the part.
bool Contains(const ShapePart& part, const Vector3& point);
// Closest point of the part to `point` (the point itself when inside).
Vector3 ClosestPoint(const ShapePart& part, const Vector3& point);
// Distance from the point to the part's surface (0 inside).
float Distance(const ShapePart& part, const Vector3& point);
Bounds PartBounds(const ShapePart& part);

// Ray from `origin` along unit `dir`, up to maxDistance. A ray whose origin lies inside the part
// misses it. On a hit gives the distance along the ray and the outward surface normal.
bool Ray(const ShapePart& part, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
         Vector3& normal);
// A sphere of `radius` swept from `origin` along unit `dir`. A sweep whose start sphere already
// touches the part misses it. Gives the travelled distance, the contact point on the part's
// surface and the normal at that point.
bool SphereSweep(const ShapePart& part, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                 float& distance, Vector3& point, Vector3& normal);

// True when two world parts touch or overlap (the trigger test: no contact points, no depth).
bool Overlap(const ShapePart& a, const ShapePart& b);

// Entry distance of a ray into an axis-aligned box (min, max); false when it misses within maxDistance.
bool RayAabb(const Vector3& origin, const Vector3& dir, const Vector3& min, const Vector3& max, float maxDistance,
             float& distance);

// Surface triangles of the part, appended (world-space vertices, counter-clockwise seen from
// outside in a left-handed frame is not promised: navigation builders take them unoriented).
void AppendTriangles(const ShapePart& part, std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace shapes
}  // namespace engine
