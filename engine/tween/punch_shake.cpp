/*
 * Works out how many segments an oscillation has and builds the random offsets of a shake in three
 * or two dimensions. Both ShakeKeys versions return segments + 1 keys, fill the inner ones, and
 * leave the first and last at zero.
 */
#include "engine/tween/punch_shake.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
float ClampRandomness(float r) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(r >= 0)) return 0;
    return std::min(r, 180.0f);
}

// For inner keys i = 1 to segments - 1: with 5 segments the factors are 1, 0.75, 0.5 and 0.25. The
// divisor needs segments of at least 2.
float Amplitude(int i, int segments, bool fadeOut) {
    if (!fadeOut) return 1.0f;
    return 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1);
}
}  // namespace

int OscillationSegments(float duration, int vibrato) {
    const double n = static_cast<double>(duration) * static_cast<double>(vibrato);
    // Also catches NaN. Fractions are cut off, so 0.75 s at vibrato 10 gives 7 segments.
    if (!(n >= 2)) return 2;
    return static_cast<int>(std::min(n, 1000.0));
}

std::vector<Vector3> ShakeKeys(const Vector3& strength, int segments, float randomness, bool fadeOut,
                               RandomSource& rng) {
    randomness = ClampRandomness(randomness);
    std::vector<Vector3> keys(static_cast<size_t>(segments) + 1, Vector3(0.0f));
    Vector3 dir = rng.OnUnitSphere();
    for (int i = 1; i < segments; ++i) {
        if (i > 1) {
            // An axis perpendicular to dir makes the rotation angle the full deviation from -dir.
            // Parallel vectors have no such axis, hence the fallbacks: Up first, then Right when
            // dir itself is vertical.
            Vector3 axis = math::Normalized(math::Cross(dir, rng.OnUnitSphere()));
            if (axis == Vector3(0.0f)) axis = math::Normalized(math::Cross(dir, math::Up));
            if (axis == Vector3(0.0f)) axis = math::Right;
            dir = math::AngleAxis(rng.Range(-randomness, randomness), axis) * -dir;
        }
        keys[static_cast<size_t>(i)] = math::Scale(dir, strength) * Amplitude(i, segments, fadeOut);
    }
    return keys;
}

std::vector<Vector2> ShakeKeys(const Vector2& strength, int segments, float randomness, bool fadeOut,
                               RandomSource& rng) {
    randomness = ClampRandomness(randomness);
    std::vector<Vector2> keys(static_cast<size_t>(segments) + 1, Vector2(0.0f));
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i < segments; ++i) {
        // In degrees: with randomness 10, each step turns by 170 to 190.
        if (i > 1) angle += 180.0f + rng.Range(-randomness, randomness);
        const float rad = angle * math::Deg2Rad;
        const Vector2 dir(std::cos(rad), std::sin(rad));
        keys[static_cast<size_t>(i)] = dir * strength * Amplitude(i, segments, fadeOut);
    }
    return keys;
}

}  // namespace engine::detail
