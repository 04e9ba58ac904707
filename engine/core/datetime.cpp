/*
 * Converts between calendar fields, Unix seconds and ticks. FromCivil goes through a day count and
 * adds the time of day; Year, Month and Day reverse it, running CivilFromDays anew on each call.
 * Doubles become ticks in TicksFromDouble, and shifts pass through Add, which clamps to the
 * DateTime range.
 */
#include "engine/core/datetime.h"

#include <cmath>

namespace engine {

namespace {
// 719162 days x 864,000,000,000 ticks a day.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // An overflow needs two operands of the same sign, so b's sign tells which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

int64_t TicksFromDouble(double v) {
    if (std::isnan(v)) return 0;
    // Stops short of 2^63 (about 9.223e18), beyond which llround has no defined result.
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::llround(v));
}

// Days since 0001-01-01 for a proleptic Gregorian date (Hinnant's algorithm, shifted epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 x 146097 + 135080 - 719468 is 0, and the shift
    // gives 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse, through the same March-based year. Day 0 gives z 306, yoe 0, doy 306 and mp 10, so
// d is 1, m is 1 and y, moved on for January, is 1.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}
}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) { return {TicksFromDouble(s * TicksPerSecond)}; }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return {TicksFromDouble(ms * TicksPerMillisecond)}; }
TimeSpan TimeSpan::FromHours(double h) { return {TicksFromDouble(h * TicksPerHour)}; }
TimeSpan TimeSpan::FromDays(double d) { return {TicksFromDouble(d * TicksPerDay)}; }
TimeSpan TimeSpan::operator-() const {
    // The minimum has no positive counterpart in 64 bits, so it becomes the maximum.
    return {ticks == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -ticks};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind, bool* ok) {
    // The month is tested before DaysInMonth uses it as an index. 2023-02-29 and second 60 are
    // invalid.
    bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                 second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
    if (ok) *ok = valid;
    if (!valid) return MinValue();
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return {t, kind};
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    DateTime d{kUnixEpochTicks, kind};
    return d.AddSeconds(seconds);
}

double DateTime::ToUnixSeconds() const {
    // Subtracts as integers, so the large tick count is not rounded before the subtraction.
    return static_cast<double>(ticks - kUnixEpochTicks) / TimeSpan::TicksPerSecond;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
// Day 0 is a Monday, hence the + 1. Day 719162, 1970-01-01, gives 719163 % 7 = 4, Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7); }

DateTime DateTime::Add(TimeSpan span) const {
    // Saturating first keeps the sign right for the range checks: MaxValue plus a positive span
    // stays MaxValue.
    int64_t t = SaturatingAdd(ticks, span.ticks);
    if (t < 0) t = 0;
    if (t > MaxTicks) t = MaxTicks;
    return {t, kind};
}

TimeSpan DateTime::operator-(const DateTime& o) const { return {SaturatingAdd(ticks, -o.ticks)}; }

}  // namespace engine
