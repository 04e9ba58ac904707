// DebugDraw: diagnostic lines of the engine's debug view (aim rays and the like), kept for their
// duration so tests can see them. At most 256 are kept; older ones are dropped first.
#pragma once

#include "engine/math/math.h"

#include <string>
#include <vector>

namespace engine {

struct DebugLine {
    Vector3 from{0.0f}, to{0.0f};
    Color color;
    double until = 0;  // scaled game time at which the line goes
};

class DebugDraw {
public:
    static void Line(const Vector3& from, const Vector3& to, const Color& color, float duration = 0.0f);
    static void Ray(const Vector3& from, const Vector3& direction, const Color& color, float duration = 0.0f);
    static std::vector<DebugLine> Lines();
};

}  // namespace engine
