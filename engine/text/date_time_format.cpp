/*
 * Turns date-times and time spans into text and back. Formatting and parsing share one pattern
 * language: Tokenize splits a pattern, FormatDateTime writes the tokens, and ParseWith reads them
 * into Fields, which ToDateTime converts. The general parser tries three patterns of the culture
 * and then TryParseIso8601, which reads its text by hand. A caller's `out` is written only after
 * the whole text has been accepted.
 */
#include "engine/text/date_time_format.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine::text {

namespace {

enum class Tok { Day, Month, Year2, Year4, Hour12, Hour24, Minute, Second, AmPm, Space, Literal };

struct Token {
    Tok kind;
    int width = 1;  // digits written: 1 (no padding) or 2
    std::string literal;
};

int RunLength(std::string_view p, size_t i) {
    size_t j = i;
    while (j < p.size() && p[j] == p[i]) ++j;
    return static_cast<int>(j - i);
}

// A run of one letter makes one token, and longer runs act like the longest known form: "ddd" is a
// two-digit day, "yyy" a four-digit year.
std::vector<Token> Tokenize(std::string_view p) {
    std::vector<Token> out;
    // Neighbouring literals are joined, so 'at' in quotes followed by a dash is the one token
    // "at-".
    auto literal = [&](std::string_view s) {
        if (!out.empty() && out.back().kind == Tok::Literal) out.back().literal += s;
        else out.push_back({Tok::Literal, 1, std::string(s)});
    };
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        const int n = RunLength(p, i);
        switch (c) {
            case 'd': out.push_back({Tok::Day, n >= 2 ? 2 : 1, {}}); break;
            case 'M': out.push_back({Tok::Month, n >= 2 ? 2 : 1, {}}); break;
            case 'y': out.push_back({n >= 3 ? Tok::Year4 : Tok::Year2, n >= 3 ? 4 : 2, {}}); break;
            case 'h': out.push_back({Tok::Hour12, n >= 2 ? 2 : 1, {}}); break;
            case 'H': out.push_back({Tok::Hour24, n >= 2 ? 2 : 1, {}}); break;
            case 'm': out.push_back({Tok::Minute, n >= 2 ? 2 : 1, {}}); break;
            case 's': out.push_back({Tok::Second, n >= 2 ? 2 : 1, {}}); break;
            // The run length is kept because t and tt are written differently; parsing ignores it.
            case 't': out.push_back({Tok::AmPm, n, {}}); break;
            // A run of spaces collapses into one token, which writes a single space and, in a
            // parse, matches one or more whitespace characters.
            case ' ': out.push_back({Tok::Space, 1, {}}); break;
            // An unclosed quote takes the rest of the pattern as literal. The position is set
            // here, so `continue` skips the advance by n below.
            case '\'': {
                const size_t close = p.find('\'', i + 1);
                const size_t end = close == std::string_view::npos ? p.size() : close;
                literal(p.substr(i + 1, end - i - 1));
                i = end == p.size() ? end : end + 1;
                continue;
            }
            // A backslash at the very end writes nothing; i then passes the end, which the loop
            // condition allows.
            case '\\':
                if (i + 1 < p.size()) literal(p.substr(i + 1, 1));
                i += 2;
                continue;
            default: literal(p.substr(i, 1)); i += 1; continue;
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

std::string Num(int v, int width) { return width >= 2 ? fmt::format("{:0{}}", v, width) : fmt::format("{}", v); }

// The defaults stand for parts the pattern lacks, so a date alone becomes midnight.
struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int hour12 = -1;  // set by h / hh
    int pm = -1;      // 0 AM, 1 PM, -1 absent
};

// Whitespace: ASCII space and tab, U+00A0, U+202F. Returns bytes consumed at i (0 when none).
size_t SpaceAt(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    if (s[i] == ' ' || s[i] == '\t') return 1;
    // compare shortens its range at the end of the text, so a cut-off sequence simply doesn't
    // match.
    if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
    if (s.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
    return 0;
}

size_t SkipSpaces(std::string_view s, size_t i) {
    while (size_t n = SpaceAt(s, i)) i += n;
    return i;
}

// Takes at most maxDigits digits and leaves the rest: with a limit of 2, "123" gives 12 and the
// '3' is left for the next token to refuse. On failure i may have moved, but `out` is unchanged.
// Callers ask for at most 4 digits, so v can't overflow.
bool ReadNumber(std::string_view s, size_t& i, int minDigits, int maxDigits, int& out) {
    int v = 0, n = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    if (n < minDigits) return false;
    out = v;
    return true;
}

bool MatchNoCase(std::string_view s, size_t i, std::string_view word) {
    // i must not be past the end, or the unsigned subtraction wraps. An empty word never matches,
    // so a culture without a designator can't match by accident.
    if (word.empty() || s.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        // Only ASCII letters are folded; other bytes, such as those of the ja-JP designators, must
        // be equal.
        char a = s[i + k], b = word[k];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

// Walks tokens and text side by side. Apart from the 12-hour value, ranges are left to ToDateTime.
// On failure f may be partly filled, so each attempt needs fresh Fields.
bool ParseWith(std::string_view s, const std::vector<Token>& tokens, const CultureInfo& c, Fields& f) {
    size_t i = SkipSpaces(s, 0);
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Tok::Space: {
                const size_t j = SkipSpaces(s, i);
                if (j == i) return false;
                i = j;
                break;
            }
            case Tok::Literal:
                if (s.compare(i, t.literal.size(), t.literal) != 0) return false;
                i += t.literal.size();
                break;
            case Tok::Day:
                if (!ReadNumber(s, i, 1, 2, f.day)) return false;
                break;
            case Tok::Month:
                if (!ReadNumber(s, i, 1, 2, f.month)) return false;
                break;
            case Tok::Year2:
                if (!ReadNumber(s, i, 2, 2, f.year)) return false;
                // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950.
                f.year += f.year < 50 ? 2000 : 1900;
                break;
            case Tok::Year4:
                if (!ReadNumber(s, i, 4, 4, f.year)) return false;
                break;
            case Tok::Hour12:
                // The range is checked here because the `% 12` in ToDateTime would hide a bad
                // value: 13 would pass as 1.
                if (!ReadNumber(s, i, 1, 2, f.hour12) || f.hour12 < 1 || f.hour12 > 12) return false;
                break;
            case Tok::Hour24:
                if (!ReadNumber(s, i, 1, 2, f.hour)) return false;
                break;
            case Tok::Minute:
                if (!ReadNumber(s, i, 1, 2, f.minute)) return false;
                break;
            case Tok::Second:
                if (!ReadNumber(s, i, 1, 2, f.second)) return false;
                break;
            case Tok::AmPm:
                // The culture's own designators go first; plain AM and PM are the fallback where a
                // culture uses other words.
                if (MatchNoCase(s, i, c.amDesignator)) {
                    f.pm = 0;
                    i += c.amDesignator.size();
                } else if (MatchNoCase(s, i, c.pmDesignator)) {
                    f.pm = 1;
                    i += c.pmDesignator.size();
                } else if (MatchNoCase(s, i, "AM") || MatchNoCase(s, i, "PM")) {
                    f.pm = MatchNoCase(s, i, "PM") ? 1 : 0;
                    i += 2;
                } else {
                    return false;
                }
                break;
        }
    }
    // Leftover text is a failure, which keeps the date-only pattern from accepting a text whose
    // time it never read.
    return SkipSpaces(s, i) == s.size();
}

bool ToDateTime(Fields f, DateTimeKind kind, DateTime& out) {
    // A 12-hour value is ambiguous without a designator, so it is refused. The remainder moves 12
    // to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13.
    if (f.hour12 >= 0) {
        if (f.pm < 0) return false;
        f.hour = f.hour12 % 12 + (f.pm == 1 ? 12 : 0);
    }
    bool ok = false;
    const DateTime t = DateTime::FromCivil(f.year, f.month, f.day, f.hour, f.minute, f.second, 0, kind, &ok);
    if (!ok) return false;
    out = t;
    return true;
}

// The long time without its seconds: "h:mm:ss tt" -> "h:mm tt".
std::string ShortTime(std::string_view longTime) {
    std::string s(longTime);
    // A pattern with neither form comes back unchanged, so the caller just tries it a second time.
    for (const char* cut : {":ss", ".ss"}) {
        const size_t at = s.find(cut);
        if (at != std::string::npos) {
            s.erase(at, 3);
            break;
        }
    }
    return s;
}

}  // namespace

std::string FormatDateTime(const DateTime& t, std::string_view pattern, const CultureInfo& c) {
    std::string out;
    for (const Token& tok : Tokenize(pattern)) {
        switch (tok.kind) {
            case Tok::Day: out += Num(t.Day(), tok.width); break;
            case Tok::Month: out += Num(t.Month(), tok.width); break;
            case Tok::Year2: out += Num(t.Year() % 100, 2); break;
            case Tok::Year4: out += Num(t.Year(), 4); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case Tok::Hour12: out += Num(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, tok.width); break;
            case Tok::Hour24: out += Num(t.Hour(), tok.width); break;
            case Tok::Minute: out += Num(t.Minute(), tok.width); break;
            case Tok::Second: out += Num(t.Second(), tok.width); break;
            case Tok::AmPm: {
                const std::string& d = t.Hour() < 12 ? c.amDesignator : c.pmDesignator;
                out += tok.width >= 2 ? d : d.substr(0, 1);
                break;
            }
            case Tok::Space: out += ' '; break;
            case Tok::Literal: out += tok.literal; break;
        }
    }
    return out;
}

std::string FormatGeneralDateTime(const DateTime& t) { return FormatGeneralDateTime(t, CurrentCulture()); }
std::string FormatGeneralDateTime(const DateTime& t, const CultureInfo& c) {
    return FormatDateTime(t, c.shortDatePattern + " " + c.longTimePattern, c);
}

bool TryParseGeneralDateTime(std::string_view text, DateTime& out) {
    return TryParseGeneralDateTime(text, CurrentCulture(), out);
}

bool TryParseGeneralDateTime(std::string_view text, const CultureInfo& c, DateTime& out) {
    // For en-US, "12/27/2026 1:05 PM" fails the first pattern, which wants a colon after the
    // minutes, and matches the second, "M/d/yyyy h:mm tt".
    const std::string patterns[] = {c.shortDatePattern + " " + c.longTimePattern,
                                    c.shortDatePattern + " " + ShortTime(c.longTimePattern), c.shortDatePattern};
    for (const auto& p : patterns) {
        // Made anew for each pattern, so an hour or designator read by a failed attempt can't leak
        // into the next.
        Fields f;
        if (ParseWith(text, Tokenize(p), c, f) && ToDateTime(f, DateTimeKind::Unspecified, out)) return true;
    }
    return TryParseIso8601(text, out);
}

std::string FormatInvariantDateTime(const DateTime& t) { return FormatGeneralDateTime(t, InvariantCulture()); }
bool TryParseInvariantDateTime(std::string_view text, DateTime& out) {
    return TryParseGeneralDateTime(text, InvariantCulture(), out);
}

std::string FormatIso8601(const DateTime& t) {
    // The fraction is not written, so a round trip through this text loses anything below a
    // second. Only UTC values get a suffix.
    return FormatDateTime(t, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", InvariantCulture()) +
           (t.kind == DateTimeKind::Utc ? "Z" : "");
}

bool TryParseIso8601(std::string_view s, DateTime& out) {
    size_t i = SkipSpaces(s, 0);
    Fields f;
    // Moves on only when the character matches, so it serves both for required separators and for
    // optional ones.
    auto lit = [&](char ch) {
        if (i < s.size() && s[i] == ch) {
            ++i;
            return true;
        }
        return false;
    };
    if (!ReadNumber(s, i, 4, 4, f.year) || !lit('-') || !ReadNumber(s, i, 2, 2, f.month) || !lit('-') ||
        !ReadNumber(s, i, 2, 2, f.day))
        return false;
    int64_t fractionTicks = 0;
    int offsetMinutes = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // The time is entered only if a digit follows the separator. A date with trailing spaces thus
    // stays a date, while a bare 'T' is refused by the end check.
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ') && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
        ++i;
        if (!ReadNumber(s, i, 2, 2, f.hour) || !lit(':') || !ReadNumber(s, i, 2, 2, f.minute)) return false;
        // Seconds may be missing, but a second colon must be followed by two digits.
        if (lit(':') && !ReadNumber(s, i, 2, 2, f.second)) return false;
        if (lit('.')) {
            int digits = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                // Seven digits are whole ticks. ".5" reads 5 and is then multiplied by ten six
                // times, giving 5000000 ticks; digits after the seventh are read but dropped
                // without rounding.
                if (digits < 7) fractionTicks = fractionTicks * 10 + (s[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0) return false;
            for (int k = digits; k < 7; ++k) fractionTicks *= 10;
        }
        if (lit('Z')) {
            kind = DateTimeKind::Utc;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            const int sign = s[i] == '-' ? -1 : 1;
            ++i;
            int oh = 0, om = 0;
            if (!ReadNumber(s, i, 2, 2, oh)) return false;
            // The colon is optional, so "+05:30" and "+0530" mean the same.
            lit(':');
            if (!ReadNumber(s, i, 2, 2, om) || oh > 14 || om > 59) return false;
            offsetMinutes = sign * (oh * 60 + om);
            kind = DateTimeKind::Utc;
        }
    }
    if (SkipSpaces(s, i) != s.size()) return false;
    DateTime t;
    if (!ToDateTime(f, kind, t)) return false;
    t.ticks += fractionTicks;
    // Local time minus its offset is UTC: 13:05 at +05:30 becomes 07:35. The cast widens before
    // the multiplication, so the tick count doesn't overflow an int.
    if (offsetMinutes != 0) t = t.Add(TimeSpan{-static_cast<int64_t>(offsetMinutes) * TimeSpan::TicksPerMinute});
    out = t;
    return true;
}

TimeSpan TimeSpanFromSeconds(double seconds) {
    // NaN has to leave first: it would fail both range checks below and reach the integer cast.
    if (std::isnan(seconds)) return {};
    const double ms = seconds * 1000.0;
    // Halves move away from zero on both sides: 2.5 ms becomes 3 and -2.5 ms becomes -3.
    const double rounded = ms >= 0 ? std::floor(ms + 0.5) : std::ceil(ms - 0.5);
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond);
    // Checked before the cast, since converting a double outside the int64_t range is undefined.
    // Infinities saturate here too.
    if (rounded >= kLimit) return {std::numeric_limits<int64_t>::max()};
    if (rounded <= -kLimit) return {std::numeric_limits<int64_t>::min()};
    return {static_cast<int64_t>(rounded) * TimeSpan::TicksPerMillisecond};
}

std::string FormatHoursMinutes(const TimeSpan& span) {
    // Each part loses its sign, so a negative span reads like a positive one, and whole days are
    // not shown.
    return fmt::format("{:02}:{:02}", std::abs(span.Hours()), std::abs(span.Minutes()));
}

std::string FormatTimeSpan(const TimeSpan& span) {
    const bool negative = span.ticks < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t t = negative ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
    const uint64_t perSecond = TimeSpan::TicksPerSecond;
    const uint64_t days = t / TimeSpan::TicksPerDay;
    // Dividing first and then taking the remainder leaves the part within the next larger unit:
    // 93784 seconds are 26 hours, so one day and 2 hours.
    const uint64_t hours = t / TimeSpan::TicksPerHour % 24;
    const uint64_t minutes = t / TimeSpan::TicksPerMinute % 60;
    const uint64_t secs = t / perSecond % 60;
    const uint64_t fraction = t % perSecond;
    std::string out = negative ? "-" : "";
    if (days) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    if (fraction) out += fmt::format(".{:07}", fraction);
    return out;
}

}  // namespace engine::text
