// Key frames of punch and shake tweens: offsets from the start value that begin and end at zero.
// A punch swings toward `punch` and back past the start by `elasticity` (0..1) of each swing, with
// the swings shrinking to zero; a shake jumps in random directions (each turned up to `randomness`
// degrees from the opposite of the last), shrinking when `fadeOut`. Engine-internal.
#pragma once

#include "engine/core/random.h"
#include "engine/math/math.h"
#include "engine/tween/value_tween.h"

#include <vector>

namespace engine::detail {

// Segments of a punch or shake: vibrato per second over the duration, at least 2, at most 1000.
int OscillationSegments(float duration, int vibrato);

template <class T>
std::vector<T> PunchKeys(const T& punch, int segments, float elasticity) {
    if (!(elasticity >= 0)) elasticity = 0;
    if (elasticity > 1) elasticity = 1;
    std::vector<T> keys(static_cast<size_t>(segments) + 1, ValueOps<T>::Scale(punch, 0.0f));
    for (int i = 1; i < segments; ++i) {
        const float amplitude = 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1);
        const float sign = (i % 2 == 1) ? 1.0f : -elasticity;
        keys[static_cast<size_t>(i)] = ValueOps<T>::Scale(punch, amplitude * sign);
    }
    return keys;
}

std::vector<Vector3> ShakeKeys(const Vector3& strength, int segments, float randomness, bool fadeOut,
                               RandomSource& rng);
std::vector<Vector2> ShakeKeys(const Vector2& strength, int segments, float randomness, bool fadeOut,
                               RandomSource& rng);

}  // namespace engine::detail
