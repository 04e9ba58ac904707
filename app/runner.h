// Runs the game headless: scenes 0, 1, 2 as they ask, frames at a fixed dt, a play script of
// timed inputs, then a one-screen summary.
#pragma once

#include "engine/core/log.h"

#include <cstdint>
#include <string>

namespace app {

struct RunOptions {
    std::string scriptPath;  // empty: the built-in script
    std::string prefsPath;   // empty: citygame-prefs.db in the working directory
    std::string logFile;
    std::string outboxDir = "citygame-outbox";  // "" keeps what the stand-ins send in memory only
    std::string remoteConfigPath;
    uint64_t seed = 12345;
    std::string culture = "en-US";
    int reachability = 2;
    int memoryMB = 0;  // 0: the machine's, from /proc/meminfo
    int screenWidth = 1920, screenHeight = 1080;
    double utcStart = -1;  // >= 0: the UTC clock starts here (Unix seconds) and runs with play time
    bool localOffsetSet = false;
    int localOffsetMinutes = 0;  // when not set: the machine's local offset
    float dt = 1.0f / 60.0f;
    bool realtime = false;
    bool quiet = false;  // only warnings and errors on the console
    engine::LogLevel level = engine::LogLevel::Info;
    double maxSeconds = 600;  // safety stop in unscaled seconds
};

// Returns the process exit code: 0 when every check held, 1 when one failed, 2 for a bad script.
int Run(const RunOptions& options);

// Whether a line containing text has been logged since the start (for "expect log").
bool RunnerLogContains(const std::string& text);

}  // namespace app
