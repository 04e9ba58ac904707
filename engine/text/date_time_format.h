// Date-time and time-span text. The general date-time text ("G") is the culture's short date, a
// space and its long time (patterns in culture.h), e.g. en-US "12/27/2026 1:05:09 PM", de-DE
// "27.12.2026 13:05:09". Parses report failure through their result and leave `out` as it was;
// they never throw. Values are civil date-times (DateTimeKind::Unspecified) unless the text says
// UTC. Without a culture argument the device culture is used.
#pragma once

#include "engine/core/datetime.h"
#include "engine/text/culture.h"

#include <string>
#include <string_view>

namespace engine::text {

std::string FormatGeneralDateTime(const DateTime& t);
std::string FormatGeneralDateTime(const DateTime& t, const CultureInfo& culture);
// Reads the general text of the culture, also without seconds or without the time (midnight), or
// an ISO 8601 text. Whitespace around and between the parts is free (U+00A0 and U+202F count as
// spaces); AM/PM designators match without regard to case.
bool TryParseGeneralDateTime(std::string_view text, DateTime& out);
bool TryParseGeneralDateTime(std::string_view text, const CultureInfo& culture, DateTime& out);
// The invariant culture's general text: "12/27/2026 13:05:09".
std::string FormatInvariantDateTime(const DateTime& t);
bool TryParseInvariantDateTime(std::string_view text, DateTime& out);
// ISO 8601: "2026-12-27T13:05:09", a fraction of up to 7 digits, and "Z" or "+hh:mm" (both
// give a UTC value) are accepted; a space may stand for the 'T'; a date alone is midnight.
std::string FormatIso8601(const DateTime& t);
bool TryParseIso8601(std::string_view text, DateTime& out);
// A custom pattern of the letters d dd M MM yy yyyy h hh H HH m mm s ss tt; text in '...' or after
// a backslash is literal, as is every other character.
std::string FormatDateTime(const DateTime& t, std::string_view pattern, const CultureInfo& culture);

// Seconds as a time span rounded to the nearest whole millisecond (halves away from zero); NaN
// gives zero and values beyond the range saturate.
TimeSpan TimeSpanFromSeconds(double seconds);
// Hours (of the day part) and minutes, two digits each: "08:00", "19:45".
std::string FormatHoursMinutes(const TimeSpan& span);
// .NET's constant form: [-][d.]hh:mm:ss[.fffffff], e.g. "08:00:00", "1.02:03:04.5000000".
std::string FormatTimeSpan(const TimeSpan& span);

}  // namespace engine::text
