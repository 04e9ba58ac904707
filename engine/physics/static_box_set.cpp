/*
 * Keeps a list of boxes with non-negative sizes and normalized rotations, and hands each one out
 * as a box part. Edits end in ShapeChanged, which AddBoxes calls once for the whole batch.
 */
#include "engine/physics/static_box_set.h"

#include "engine/core/log.h"

namespace engine {

int StaticBoxSet::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    boxes_.push_back({center, glm::abs(size), math::Normalize(rotation)});
    ShapeChanged();
    return boxCount() - 1;
}

void StaticBoxSet::AddBoxes(const std::vector<Box>& boxes) {
    for (const Box& b : boxes) boxes_.push_back({b.center, glm::abs(b.size), math::Normalize(b.rotation)});
    ShapeChanged();
}

void StaticBoxSet::Clear() {
    boxes_.clear();
    ShapeChanged();
}

StaticBoxSet::Box StaticBoxSet::box(int index) const {
    if (index < 0 || index >= boxCount()) {
        LogWarning("StaticBoxSet on {}: box {} out of range ({} boxes)", name(), index, boxCount());
        return {Vector3(0.0f), Vector3(0.0f), math::Identity()};
    }
    return boxes_[static_cast<size_t>(index)];
}

ShapePart StaticBoxSet::part(int index) const {
    ShapePart p;
    p.kind = ShapeKind::Box;
    // Out of range gives a part with zero half extents, without the warning that box() logs.
    if (index < 0 || index >= boxCount()) {
        p.halfExtents = Vector3(0.0f);
        return p;
    }
    const Box& b = boxes_[static_cast<size_t>(index)];
    p.center = b.center;
    p.rotation = b.rotation;
    // Sizes are full edge lengths, so a size of 4 becomes a half extent of 2.
    p.halfExtents = b.size * 0.5f;
    return p;
}

}  // namespace engine
