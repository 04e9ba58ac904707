// Clock: the device's wall clock as DateTime. UTC comes from EngineSettings::utcClock (Unix
// seconds; the system clock when unset, tests inject their own); local time adds
// EngineSettings::localOffsetSeconds.
#pragma once

#include "engine/core/datetime.h"

namespace engine {

class Clock {
public:
    static DateTime UtcNow();   // kind Utc
    static DateTime Now();      // kind Local
    static double UnixSeconds();
    static int localOffsetSeconds();
};

}  // namespace engine
