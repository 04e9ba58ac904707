// CapsuleCollider: a capsule of `radius` and total `height` (cap to cap, metres) along local axis
// `direction` (0 X, 1 Y, 2 Z), centred at local `center`. A height below twice the radius gives a
// sphere. The character controller of the gameplay packages is a kinematic Rigidbody with one of
// these.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    // 0 X, 1 Y, 2 Z; other values are refused with a warning.
    void SetDirection(int axis);

    int partCount() const override { return 1; }
    ShapePart part(int index) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
