/*
 * Turns Unix seconds into a DateTime: UnixSeconds feeds UtcNow, and Now shifts that by the local
 * offset, 0 without an engine.
 */
#include "engine/app/clock.h"

#include "engine/core/engine.h"

#include <chrono>
#include <cmath>

namespace engine {

double Clock::UnixSeconds() {
    Engine* e = Engine::currentOrNull();
    if (e && e->settings().utcClock) {
        double s = e->settings().utcClock();
        // A NaN or infinite reading falls through to the system clock.
        if (std::isfinite(s)) return s;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Clock::localOffsetSeconds() {
    Engine* e = Engine::currentOrNull();
    return e ? e->settings().localOffsetSeconds : 0;
}

DateTime Clock::UtcNow() { return DateTime::FromUnixSeconds(UnixSeconds(), DateTimeKind::Utc); }

DateTime Clock::Now() {
    DateTime local = UtcNow().AddSeconds(localOffsetSeconds());
    // Add keeps the Utc kind, so the shifted time must be relabelled.
    local.kind = DateTimeKind::Local;
    return local;
}

}  // namespace engine
