// Engine-internal: the per-frame turn of an upright agent toward its horizontal velocity. For a
// rotation about world up alone it gives what RotateTowards(from, LookRotation(heading), maxDegrees)
// gives, up to float rounding (the short way round, landing on the heading once within reach or
// within about 0.16 degrees of it), from an atan2 or two and one sin/cos instead of a look
// rotation, a slerp and their square roots. Only .cpp files of engine/nav and their tests include this header.
#pragma once

#include "engine/math/math.h"

#include <cmath>

namespace engine::nav_internal {

// Whether q turns about world up alone (no pitch, no roll, up to rounding).
inline bool IsYawOnly(const Quaternion& q) { return std::fabs(q.x) <= 1e-6f && std::fabs(q.z) <= 1e-6f; }

// `from` (yaw only, `half` = atan2(from.y, from.w): half its yaw, with its sign) turned toward the
// heading (hx, 0, hz) (not zero) by at most maxDegrees (>= 0); newHalf gets the result's half yaw.
// Returns `from` itself when it already faces the heading or may not turn, so the caller can skip
// the write.
inline Quaternion TurnYawTowards(const Quaternion& from, float half, float hx, float hz, float maxDegrees,
                                 float& newHalf) {
    constexpr float kLand = 1.4142e-3f;   // acos(0.999999): RotateTowards' "same rotation" limit, in half angle
    constexpr float kFacing = 1e-6f;      // rounding: already faces the heading
    newHalf = half;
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
    newHalf = half + step;
    // Kept within one turn so a long run of turns loses no precision (a full turn of the half yaw
    // is the same quaternion).
    if (newHalf > math::kPi) newHalf -= 2.0f * math::kPi;
    if (newHalf < -math::kPi) newHalf += 2.0f * math::kPi;
    return Quaternion(std::cos(newHalf), 0.0f, std::sin(newHalf), 0.0f);
}

inline Quaternion TurnYawTowards(const Quaternion& from, float hx, float hz, float maxDegrees) {
    float newHalf = 0.0f;
    return TurnYawTowards(from, std::atan2(from.y, from.w), hx, hz, maxDegrees, newHalf);
}

}  // namespace engine::nav_internal
