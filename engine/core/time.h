// The virtual clock of the current engine. Inside FixedUpdate and physics callbacks, time and
// deltaTime read the fixed clock.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    // Negative or non-finite values are refused with a warning.
    static void timeScale(float scale);
    static uint64_t frameCount();
    // Real monotonic seconds since the engine started (injectable clock).
    static double realtimeSinceStartup();
    static bool inFixedStep();
};

}  // namespace engine
