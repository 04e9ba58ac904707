/*
 * Keeps a capsule's radius and height finite and non-negative and describes it as one part;
 * accepted changes reach the physics world through ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::isfinite(r) ? std::fabs(r) : 0.0f;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::isfinite(h) ? std::fabs(h) : 0.0f;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        LogWarning("CapsuleCollider on {}: direction {} refused (0 X, 1 Y, 2 Z)", name(), axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ShapePart CapsuleCollider::part(int) const {
    ShapePart p;
    p.kind = ShapeKind::Capsule;
    p.center = center_;
    p.radius = radius_;
    // Half the distance between cap centres: height 2 and radius 0.5 give 0.5, while height 0.8
    // would give -0.1 and is clamped to 0, a sphere.
    p.halfSegment = std::max(0.0f, height_ * 0.5f - radius_);
    p.axis = direction_;
    return p;
}

}  // namespace engine
