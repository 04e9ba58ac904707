// BoxCollider: a box of `size` (metres, in the object's local axes, scaled by its transform)
// centred at local `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    // Negative components are taken as their absolute values.
    void SetSize(const Vector3& s);

    int partCount() const override { return 1; }
    ShapePart part(int index) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace engine
