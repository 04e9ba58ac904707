/*
 * Holds a box's centre and size and reports them as one unscaled part; both setters pass changes
 * on through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

ShapePart BoxCollider::part(int) const {
    ShapePart p;
    p.kind = ShapeKind::Box;
    p.center = center_;
    p.halfExtents = size_ * 0.5f;
    return p;
}

}  // namespace engine
