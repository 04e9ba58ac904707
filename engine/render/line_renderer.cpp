/*
 * Edits a polyline's points, whose number changes only through SetPositionCount; the other methods
 * check against it and never grow the list.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        LogWarning("LineRenderer on {}: index {} is outside its {} points", object().name, index, positionCount());
        return;
    }
    points_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index here gives the origin without a warning.
    if (index < 0 || index >= positionCount()) return Vector3(0.0f);
    return points_[static_cast<size_t>(index)];
}

int LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    size_t n = std::min(positions.size(), points_.size());
    // With 3 points held and 2 given, the third keeps its old value.
    std::copy_n(positions.begin(), n, points_.begin());
    return static_cast<int>(n);
}

}  // namespace engine
