// Engine-internal: the per-frame turn of an upright agent toward its horizontal velocity. For a
// rotation about world up alone it gives what RotateTowards(from, LookRotation(heading), maxDegrees)
// gives, up to float rounding (the short way round, landing on the heading once within reach or
// within about 0.16 degrees of it), from two atan2 and one sin/cos instead of a look rotation, a
// slerp and their square roots. Only .cpp files of engine/nav and their tests include this header.
#pragma once

#include "engine/math/math.h"

#include <cmath>

namespace engine::nav_internal {

// Whether q turns about world up alone (no pitch, no roll, up to rounding).
inline bool IsYawOnly(const Quaternion& q) { return std::fabs(q.x) <= 1e-6f && std::fabs(q.z) <= 1e-6f; }

// `from` (yaw only) turned toward the heading (hx, 0, hz) (not zero) by at most maxDegrees (>= 0).
// Returns `from` itself when it already faces the heading or may not turn, so the caller can skip
// the write.
inline Quaternion TurnYawTowards(const Quaternion& from, float hx, float hz, float maxDegrees) {
    constexpr float kLand = 1.4142e-3f;   // acos(0.999999): RotateTowards' "same rotation" limit, in half angle
    constexpr float kFacing = 1e-6f;      // rounding: already faces the heading
    const float half = std::atan2(from.y, from.w);  // half the current yaw, with from's sign
    float d = 0.5f * std::atan2(hx, hz) - half;     // half the turn still to go
    // q and -q are one rotation, so half angles are taken modulo pi: [-pi/2, pi/2] is the short way.
    if (d > 0.5f * math::kPi) d -= math::kPi;
    if (d < -0.5f * math::kPi) d += math::kPi;
    const float reach = 0.5f * maxDegrees * math::Deg2Rad;
    const float ad = std::fabs(d);
    if (ad <= kFacing) return from;
    float step = d;
    if (ad >= kLand && ad > reach) {
        if (reach <= 0.0f) return from;
        step = std::copysign(reach, d);
    }
    const float h = half + step;
    return Quaternion(std::cos(h), 0.0f, std::sin(h), 0.0f);
}

}  // namespace engine::nav_internal
