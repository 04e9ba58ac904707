// Screen: the size of the (headless) screen from the engine's settings, and the sleep timeout
// the game sets (kept in ApplicationService).
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Pixels, from EngineSettings::screenWidth / screenHeight.
    static int width();
    static int height();
    // NeverSleep, SystemSetting (the default) or seconds >= 0.
    static int sleepTimeout();
    // Values below SystemSetting are refused with a warning.
    static void SetSleepTimeout(int value);
};

}  // namespace engine
