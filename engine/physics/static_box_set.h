// StaticBoxSet: one collider made of many boxes (the city's ground strips and building blocks),
// each with its own local centre, size and rotation. Queries treat each box on its own: a ray
// that starts inside one box still hits the others. Usually static; on a body the boxes move
// with it like any other shape.
#pragma once

#include "engine/physics/collider.h"

#include <vector>

namespace engine {

class StaticBoxSet : public Collider {
public:
    struct Box {
        Vector3 center{0.0f};
        Vector3 size{1.0f};
        Quaternion rotation{1, 0, 0, 0};
    };

    // Adds a box; returns its index.
    int AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = math::Identity());
    // Adds many boxes with one rebuild.
    void AddBoxes(const std::vector<Box>& boxes);
    void Clear();
    int boxCount() const { return static_cast<int>(boxes_.size()); }
    // Box by index; an index outside the set gives a zero-sized box and a warning.
    Box box(int index) const;

    int partCount() const override { return boxCount(); }
    ShapePart part(int index) const override;

private:
    std::vector<Box> boxes_;
};

}  // namespace engine
