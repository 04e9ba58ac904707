// The wall clocks and the device culture, as tests and the app's command line set them.
#include "engine/app/clock.h"
#include "engine/app/culture.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using engine::Clock;
using engine::DateTimeKind;

TEST(Clock, UtcAndLocalFollowTheInjectedClock) {
    engine::testing::World w;
    w.SetUtc(1'767'225'600.0 + 3600.0 * 23 + 59 * 60);  // 2026-01-01 23:59 UTC
    // Adding 5:30 to 23:59 crosses midnight, so local time is 05:29 on day 2 while UTC is still on
    // day 1.
    w.settings().localOffsetSeconds = 5 * 3600 + 30 * 60;  // +05:30
    auto utc = Clock::UtcNow();
    EXPECT_EQ(utc.kind, DateTimeKind::Utc);
    EXPECT_EQ(utc.Year(), 2026);
    EXPECT_EQ(utc.Day(), 1);
    EXPECT_EQ(utc.Hour(), 23);
    auto local = Clock::Now();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(local.Day(), 2);
    EXPECT_EQ(local.Hour(), 5);
    EXPECT_EQ(local.Minute(), 29);
    // The earlier utc value is a snapshot and does not move with the clock, so the difference is
    // exactly one day.
    w.AdvanceUtc(86400);
    EXPECT_EQ(Clock::UtcNow().Day(), 2);
    EXPECT_EQ((Clock::UtcNow() - utc).TotalDays(), 1.0);
}

TEST(Clock, WithoutAnInjectedClockItIsTheSystemClock) {
    engine::testing::World w;
    // An empty clock function means the system clock is used.
    w.settings().utcClock = nullptr;
    using namespace std::chrono;
    double now = duration<double>(system_clock::now().time_since_epoch()).count();
    // The two readings are taken at slightly different moments, so a margin of five seconds is
    // allowed; it also covers the second comparison, which reuses the same now.
    EXPECT_LT(std::fabs(Clock::UnixSeconds() - now), 5.0);
    w.settings().utcClock = [] { return std::nan(""); };  // a broken clock falls back too
    EXPECT_LT(std::fabs(Clock::UnixSeconds() - now), 5.0);
}

TEST(Culture, TheDeviceCultureIsASetting) {
    engine::testing::WorldOptions o;
    o.culture = "de-DE";
    engine::testing::World w(o);
    EXPECT_EQ(engine::Culture::deviceName(), "de-DE");
    // The setter writes to the same setting that the world option filled at the start.
    engine::Culture::SetDeviceName("hi-IN");
    EXPECT_EQ(w.settings().culture, "hi-IN");
}
