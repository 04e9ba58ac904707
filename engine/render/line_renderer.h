// LineRenderer: a polyline's points, widths and colours. A new line has two points, (0, 0, 0)
// and (0, 0, 1). SetPositions copies at most positionCount points (set the count first); an
// index outside the points is skipped with a warning.
#pragma once

#include "engine/render/renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Negative counts give 0; new points are (0, 0, 0).
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Copies min(positions.size(), positionCount) points; returns how many were copied.
    int SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return points_; }

    float startWidth = 1.0f, endWidth = 1.0f;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vector3> points_{Vector3(0.0f), Vector3(0, 0, 1)};
};

}  // namespace engine
