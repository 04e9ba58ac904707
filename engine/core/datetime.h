// Calendar date-times and spans with .NET's model: 100 ns ticks since 0001-01-01 00:00.
// All arithmetic saturates at the representable range instead of overflowing.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace engine {

// A signed length of time. The Total functions give the whole span in one unit, while Days to
// Milliseconds split it into parts: 25.5 hours is Days 1, Hours 1, Minutes 30. Division truncates
// toward zero, so the parts of a negative span are zero or negative: -90 minutes gives Hours -1
// and Minutes -30.
struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromHours(double h);
    static TimeSpan FromDays(double d);
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    // Fits an int: the largest tick count is 10,675,199 days.
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    auto operator<=>(const TimeSpan&) const = default;
    TimeSpan operator-() const;
};

// A label that arithmetic carries along; changing it does not shift the ticks.
enum class DateTimeKind { Unspecified, Utc, Local };

// A point in time with ticks from 0 to MaxTicks. Add clamps to that range, but the fields are
// public, so code that sets ticks directly must keep to it: the getters take remainders, which
// turn negative for a negative count.
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // 3,652,059 days x TicksPerDay - 1, the last tick before year 10000.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
    static DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
    static DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified}; }
    // Invalid fields give MinValue and false through `ok` when given.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified,
                              bool* ok = nullptr);
    // Unix seconds (UTC).
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    // Drops the time of day and keeps the kind; adding TimeOfDay gives the original back.
    DateTime Date() const { return {ticks - ticks % TimeSpan::TicksPerDay, kind}; }
    TimeSpan TimeOfDay() const { return {ticks % TimeSpan::TicksPerDay}; }

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    TimeSpan operator-(const DateTime& o) const;
    DateTime operator+(TimeSpan s) const { return Add(s); }
    // Negation saturates, so even the smallest span moves forward and clamps at MaxValue.
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    // Compares ticks alone, so noon Utc equals noon Local. It is written out because a <=> that is
    // not defaulted does not supply ==.
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

}  // namespace engine
