/*
 * Stores a local centre and a finite, non-negative radius, calls ShapeChanged after each write,
 * and hands both out as one sphere part.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::isfinite(r) ? std::fabs(r) : 0.0f;
    ShapeChanged();
}

ShapePart SphereCollider::part(int) const {
    ShapePart p;
    p.kind = ShapeKind::Sphere;
    p.center = center_;
    p.radius = radius_;
    return p;
}

}  // namespace engine
