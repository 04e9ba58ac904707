/*
 * Checks the exact text that dates, times and time spans are written as, and that the parsers read
 * it back. The table kGeneral gives the expected text of two instants per culture and feeds both
 * the formatting test and the round-trip test, so a new row is covered by both. The parsers return
 * success and write the result through their last argument, which must keep its value on failure.
 * The test of the device culture builds a World to set it; the others name a culture or need none.
 */
#include "engine/text/date_time_format.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using namespace engine::text;

// The name must be one that FindCulture knows, because the pointer it returns is dereferenced
// without a check.
const CultureInfo& C(const char* name) { return *FindCulture(name); }

DateTime At(int y, int mo, int d, int h, int mi, int s) { return DateTime::FromCivil(y, mo, d, h, mi, s); }

// The afternoon has an hour above 12, which tells a 12-hour clock from a 24-hour one. The morning
// has a one-digit month, day and hour, which shows where a culture pads with zeros.
struct GeneralCase {
    const char* culture;
    const char* afternoon;  // 2026-12-27 13:05:09
    const char* morning;    // 2026-01-05 09:07:03
};

// Padding is set for each part separately: ja-JP pads month and day but not the hour (2026/01/05
// 9:07:03), while en-US pads none of the three.
const GeneralCase kGeneral[] = {
    {"en-US", "12/27/2026 1:05:09 PM", "1/5/2026 9:07:03 AM"},
    {"en-GB", "27/12/2026 13:05:09", "05/01/2026 09:07:03"},
    {"de-DE", "27.12.2026 13:05:09", "05.01.2026 09:07:03"},
    {"fr-FR", "27/12/2026 13:05:09", "05/01/2026 09:07:03"},
    {"hi-IN", "27-12-2026 13:05:09", "05-01-2026 09:07:03"},
    {"ja-JP", "2026/12/27 13:05:09", "2026/01/05 9:07:03"},
    {"", "12/27/2026 13:05:09", "01/05/2026 09:07:03"},
};

TEST(GeneralDateTime, FormatPerCulture) {
    for (const auto& c : kGeneral) {
        EXPECT_EQ(FormatGeneralDateTime(At(2026, 12, 27, 13, 5, 9), C(c.culture)), c.afternoon) << c.culture;
        EXPECT_EQ(FormatGeneralDateTime(At(2026, 1, 5, 9, 7, 3), C(c.culture)), c.morning) << c.culture;
    }
    // Midnight and noon both show 12 on a 12-hour clock. Taking the hour modulo 12 alone would
    // print 0 for both.
    EXPECT_EQ(FormatGeneralDateTime(At(2026, 1, 5, 0, 0, 0), C("en-US")), "1/5/2026 12:00:00 AM");
    EXPECT_EQ(FormatGeneralDateTime(At(2026, 1, 5, 12, 0, 0), C("en-US")), "1/5/2026 12:00:00 PM");
    EXPECT_EQ(FormatInvariantDateTime(At(2026, 12, 27, 13, 5, 9)), "12/27/2026 13:05:09");
}

TEST(GeneralDateTime, ParsesWhatItWritesInEveryCulture) {
    // Besides ordinary times these cover midnight, half past noon, the first and last years and a
    // leap day.
    const DateTime instants[] = {At(2026, 12, 27, 13, 5, 9), At(2026, 1, 5, 9, 7, 3), At(2026, 1, 5, 0, 0, 0),
                                 At(2026, 6, 1, 12, 30, 0), DateTime::MinValue(), At(9999, 12, 31, 23, 59, 59),
                                 At(2024, 2, 29, 23, 59, 59)};
    for (const auto& c : kGeneral) {
        for (const auto& t : instants) {
            const std::string text = FormatGeneralDateTime(t, C(c.culture));
            DateTime back;
            ASSERT_TRUE(TryParseGeneralDateTime(text, C(c.culture), back)) << c.culture << " " << text;
            // Ticks can match exactly because the instants hold whole seconds, so text without a
            // fraction loses nothing.
            EXPECT_EQ(back.ticks, t.ticks) << c.culture << " " << text;
        }
        DateTime back;
        // The fixed text from the table is parsed too, so a mistake shared by formatter and parser
        // cannot hide in the round trip.
        ASSERT_TRUE(TryParseGeneralDateTime(c.afternoon, C(c.culture), back)) << c.culture;
        EXPECT_EQ(back, At(2026, 12, 27, 13, 5, 9));
    }
}

TEST(GeneralDateTime, ParseIsLenientAboutSpacesCaseAndMissingParts) {
    const auto& us = C("en-US");
    DateTime t;
    ASSERT_TRUE(TryParseGeneralDateTime("  12/27/2026   1:05:09 pm ", us, t));
    EXPECT_EQ(t, At(2026, 12, 27, 13, 5, 9));
    // U+202F is a narrow no-break space, which has to count as a space before the PM mark.
    ASSERT_TRUE(TryParseGeneralDateTime("12/27/2026 1:05:09\u202FPM", us, t));
    EXPECT_EQ(t, At(2026, 12, 27, 13, 5, 9));
    // Missing seconds count as 0, and a missing time, as in the next case, means midnight.
    ASSERT_TRUE(TryParseGeneralDateTime("12/27/2026 1:05 PM", us, t));
    EXPECT_EQ(t, At(2026, 12, 27, 13, 5, 0));
    ASSERT_TRUE(TryParseGeneralDateTime("12/27/2026", us, t));
    EXPECT_EQ(t, At(2026, 12, 27, 0, 0, 0));
    // The ISO form is accepted even in a culture whose own pattern uses dots and puts the day
    // first.
    ASSERT_TRUE(TryParseGeneralDateTime("2026-12-27T13:05:09", C("de-DE"), t));
    EXPECT_EQ(t, At(2026, 12, 27, 13, 5, 9));
}

TEST(GeneralDateTime, UnparsableTextFailsAndLeavesTheValue) {
    struct Bad {
        const char* culture;
        const char* text;
    };
    // Values out of range, such as month 13, 30 February, hour 13 with PM or minute 65, must fail
    // and not roll over into the next unit. A two-digit year is refused too.
    const Bad cases[] = {
        {"en-US", ""},
        {"en-US", "garbage"},
        {"en-US", "13/27/2026 1:05:09 PM"},
        {"en-US", "2/30/2026 1:00:00 PM"},
        {"en-US", "12/27/2026 13:05:09 PM"},
        {"en-US", "12/27/2026 1:05:09"},          // no AM/PM
        {"en-US", "12/27/2026 1:05:09 PM extra"},
        {"en-US", "27/12/2026 13:05:09"},         // an en-GB text after a change of device language
        {"de-DE", "12/27/2026 1:05:09 PM"},
        {"de-DE", "27.12.2026 25:00:00"},
        {"ja-JP", "2026/12/27 13:65:09"},
        {"hi-IN", "27-12-26 13:05:09"},
    };
    const DateTime keep = At(2000, 1, 1, 0, 0, 0);
    for (const auto& c : cases) {
        // Starting each case from a known value shows up a parser that writes part of a result
        // before it fails.
        DateTime t = keep;
        EXPECT_FALSE(TryParseGeneralDateTime(c.text, C(c.culture), t)) << c.culture << " '" << c.text << "'";
        EXPECT_EQ(t, keep);
    }
}

TEST(GeneralDateTime, DeviceCultureIsTheEngineSetting) {
    engine::testing::WorldOptions o;
    o.culture = "ja-JP";
    engine::testing::World w(o);
    const std::string text = FormatGeneralDateTime(At(2026, 12, 27, 13, 5, 9));
    EXPECT_EQ(text, "2026/12/27 13:05:09");
    // The culture is read at each call, so the text written a moment ago no longer parses, in the
    // same World.
    w.settings().culture = "en-US";
    DateTime t;
    EXPECT_FALSE(TryParseGeneralDateTime(text, t));
    EXPECT_TRUE(TryParseGeneralDateTime("12/27/2026 1:05:09 PM", t));
}

TEST(Iso8601, FormatAndParse) {
    EXPECT_EQ(FormatIso8601(At(2026, 12, 27, 13, 5, 9)), "2026-12-27T13:05:09");
    DateTime t;
    ASSERT_TRUE(TryParseIso8601("2026-12-27T13:05:09", t));
    EXPECT_EQ(t, At(2026, 12, 27, 13, 5, 9));
    ASSERT_TRUE(TryParseIso8601("2026-12-27T13:05:09.5Z", t));
    // The fraction .5 is half a second, and the Z marks the result as UTC.
    EXPECT_EQ(t.ticks, At(2026, 12, 27, 13, 5, 9).ticks + TimeSpan::TicksPerSecond / 2);
    EXPECT_EQ(t.kind, DateTimeKind::Utc);
    // The offset is subtracted to reach UTC: 13:05:09 at +02:00 is 11:05:09.
    ASSERT_TRUE(TryParseIso8601("2026-12-27T13:05:09+02:00", t));
    EXPECT_EQ(t, At(2026, 12, 27, 11, 5, 9));
    ASSERT_TRUE(TryParseIso8601("2026-12-27", t));
    EXPECT_EQ(t, At(2026, 12, 27, 0, 0, 0));
    const DateTime keep = t;
    for (const char* bad : {"2026-13-01", "2026-12-27T13:05:09x", "26-12-27", "2026-12-27T", "2026-12-27T1:05"}) {
        EXPECT_FALSE(TryParseIso8601(bad, t)) << bad;
        EXPECT_EQ(t, keep);
    }
}

TEST(TimeSpanText, HoursAndMinutesWithMillisecondRounding) {
    EXPECT_EQ(FormatHoursMinutes(TimeSpanFromSeconds(8 * 3600.0)), "08:00");
    EXPECT_EQ(FormatHoursMinutes(TimeSpanFromSeconds(19 * 3600.0 + 45 * 60)), "19:45");
    // 19:45:59.9996 is 19:46:00.000 to the nearest millisecond.
    EXPECT_EQ(FormatHoursMinutes(TimeSpanFromSeconds(19 * 3600.0 + 45 * 60 + 59.9996)), "19:46");
    EXPECT_EQ(FormatHoursMinutes(TimeSpanFromSeconds(86400.0)), "00:00");  // the day part is not shown
    // Seconds are rounded to whole milliseconds, halves away from zero: 0.0005 s gives 1 ms,
    // -0.0005 s gives -1 ms and 0.0004 s gives 0.
    EXPECT_EQ(TimeSpanFromSeconds(0.0005).ticks, TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpanFromSeconds(-0.0005).ticks, -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpanFromSeconds(0.0004).ticks, 0);
    EXPECT_EQ(TimeSpanFromSeconds(std::nan("")).ticks, 0);
    // Values beyond the tick range stop at the int64 limits. A plain cast of such a double would
    // be undefined behaviour in C++.
    EXPECT_EQ(TimeSpanFromSeconds(1e300).ticks, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpanFromSeconds(-1e300).ticks, std::numeric_limits<int64_t>::min());
}

TEST(TimeSpanText, ConstantForm) {
    EXPECT_EQ(FormatTimeSpan(TimeSpanFromSeconds(8 * 3600.0)), "08:00:00");
    // The parts are 1 day, 2 h, 3 min and 4.5 s. The day part and the seven-digit fraction appear
    // only when they are not zero, as the line above shows.
    EXPECT_EQ(FormatTimeSpan(TimeSpanFromSeconds(86400 + 2 * 3600 + 3 * 60 + 4.5)), "1.02:03:04.5000000");
    EXPECT_EQ(FormatTimeSpan(TimeSpanFromSeconds(-90.0)), "-00:01:30");
    // The smallest int64 has no positive counterpart, so the formatter must not simply negate the
    // ticks to get the digits.
    EXPECT_EQ(FormatTimeSpan(TimeSpan{std::numeric_limits<int64_t>::min()}), "-10675199.02:48:05.4775808");
}

}  // namespace
