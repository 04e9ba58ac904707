// Smoothstep of the UI widgets: 3t² − 2t³ with t clamped to [0, 1] (a NaN reads as 0).
#pragma once

inline float Smoothstep(float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t > 1.0f) t = 1.0f;
    return t * t * (3.0f - 2.0f * t);
}
