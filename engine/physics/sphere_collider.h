// SphereCollider: a sphere of `radius` (metres, scaled by the largest axis of its transform's
// scale) centred at local `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    // Negative values are taken as their absolute value.
    void SetRadius(float r);

    int partCount() const override { return 1; }
    ShapePart part(int index) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
