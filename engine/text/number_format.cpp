/*
 * Turns floating-point and integer values into .NET-style text in two stages: a value becomes
 * decimal digits, then the digits are laid out with a culture's signs and separators.
 * Floating-point values pass through Digits, filled either with the shortest round-trip digits for
 * default text or with a long conversion that is rounded by hand for a given precision. NaN and
 * infinities are answered before any digits are made. Integers skip Digits and work on a
 * magnitude, a sign and a two's complement bit pattern. A format that cannot be parsed falls back
 * to the default text instead of failing.
 */
#include "engine/text/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine::text {

namespace {

// Decimal digits of a magnitude: value = 0.d1d2d3... x 10^scale. Empty digits mean zero.
struct Digits {
    // No leading or trailing zeros once TrimZeros has run. 123.45 is held as "12345" with scale 3,
    // and 0.05 as "5" with scale -1.
    std::string digits;
    int scale = 0;
};

// Extra digits asked of the exact conversion before rounding by hand: enough that the digit
// after the rounding place is exact for every double that can round up there.
constexpr int kGuardDigits = 40;
// ParseSpec rejects anything larger, so "F100" gives the default text, not 100 decimals. It also
// bounds the buffers sized from the precision.
constexpr int kMaxPrecision = 99;

// Dropping trailing zeros leaves the value as it is, but each dropped leading zero must lower the
// scale: "05" with scale 2 becomes "5" with scale 1, both meaning 5. Zero ends as empty digits
// with scale 0, the form the layout code tests for.
void TrimZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.scale -= static_cast<int>(lead);
    }
    if (d.digits.empty()) d.scale = 0;
}

// Parses to_chars scientific output "d.ddde+XX" of a non-negative value.
Digits FromScientific(std::string_view s) {
    Digits d;
    const size_t e = s.find('e');
    const std::string_view mant = s.substr(0, e);
    int exp = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    if (e != std::string_view::npos) std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    for (char c : mant)
        if (c != '.') d.digits.push_back(c);
    // Scientific form has one digit before the point and Digits has none, hence the extra one:
    // "1.25e+02" becomes "125" with scale 3.
    d.scale = exp + 1;
    TrimZeros(d);
    return d;
}

// T must stay the caller's own type. Widening a float to double first would ask for the digits
// that identify the double, and 0.1f would come out as 0.10000000149011612.
template <class T>
Digits Shortest(T magnitude) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// Keeps `keep` leading digits, rounding half away from zero (keep may be <= 0).
void RoundAt(Digits& d, int keep) {
    // A negative keep leaves the digits untouched; Fixed turns that case into zero itself.
    if (keep < 0 || static_cast<int>(d.digits.size()) <= keep) return;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // The carry runs left through nines. If it passes the first digit, a new leading 1 is
        // added and the scale grows: 9.5 kept to one digit goes from "95", scale 1, to "10", scale
        // 2, and is trimmed to "1", scale 2, which is 10. With keep 0 the loop does not run, so
        // 0.6 becomes 1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    TrimZeros(d);
}

// `significant` digits of the exact value, rounded half away from zero.
Digits Significant(double magnitude, int significant) {
    // The 16 spare characters leave room for the point and the exponent.
    std::string buf(static_cast<size_t>(significant + kGuardDigits + 16), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific,
                           significant - 1 + kGuardDigits);
    Digits d = FromScientific(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())));
    RoundAt(d, significant);
    return d;
}

// The exact value rounded half away from zero to `decimals` places after the point.
Digits Fixed(double magnitude, int decimals) {
    // log10 of zero is minus infinity, which cannot be converted to int below.
    if (magnitude == 0) return {};
    // Only an estimate used to size the conversion. The rounding place comes from d.scale, so a
    // log10 result that is off by one near a power of ten just uses up a guard digit.
    int exp10 = static_cast<int>(std::floor(std::log10(magnitude)));
    // Significant digits up to the rounding place, plus guard digits.
    const int wanted = std::max(exp10 + 1 + decimals, 0) + kGuardDigits;
    std::string buf(static_cast<size_t>(wanted + 32), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific,
                           wanted);
    Digits d = FromScientific(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())));
    // Digits to keep are those before the point plus the decimals: 1234.5 with 0 decimals has
    // scale 4, keeps 4 digits and rounds up to 1235.
    RoundAt(d, d.scale + decimals);
    // The first nonzero digit lies beyond the place after the rounding place, so the value is
    // under a tenth of a unit there. For example, 0.004 with 0 decimals has scale -2.
    if (d.scale + decimals < 0) d = {};  // rounds to zero
    return d;
}

// Parses "F3" into letter 'F' and precision 3; precision -1 when absent.
bool ParseSpec(std::string_view spec, char& letter, int& precision) {
    precision = -1;
    if (spec.empty()) {
        letter = 0;
        return true;
    }
    letter = spec[0];
    if (spec.size() == 1) return true;
    int p = 0;
    auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
    // The number must fill the rest of the format, so "F3x" and "F-1" are rejected. The letter is
    // already set by then, so callers must check the result before using it.
    if (r.ec != std::errc() || r.ptr != spec.data() + spec.size() || p < 0 || p > kMaxPrecision) return false;
    precision = p;
    return true;
}

// Cuts groups from the right and joins them in reverse. With sizes 3 then 2, "1234567" is cut into
// "567", "34", "12" and becomes 12,34,567.
std::string Grouped(std::string_view integer, const CultureInfo& c) {
    if (c.groupSizes.empty() || c.groupSeparator.empty()) return std::string(integer);
    std::string out;
    size_t end = integer.size();
    size_t g = 0;
    std::vector<std::string_view> parts;
    while (end > 0) {
        const int size = c.groupSizes[std::min(g, c.groupSizes.size() - 1)];
        // A size of zero puts all remaining digits in one group; without this check the loop would
        // take nothing and never end.
        if (size <= 0) {
            parts.push_back(integer.substr(0, end));
            break;
        }
        const size_t take = std::min(end, static_cast<size_t>(size));
        parts.push_back(integer.substr(end - take, take));
        end -= take;
        ++g;
    }
    for (size_t i = parts.size(); i-- > 0;) {
        out += parts[i];
        if (i) out += c.groupSeparator;
    }
    return out;
}

// Integer and fraction digits of a fixed-point Digits value with `decimals` places.
void Split(const Digits& d, int decimals, std::string& integer, std::string& fraction) {
    integer.clear();
    fraction.assign(static_cast<size_t>(decimals), '0');
    // assign(1, '0'), not = "0": GCC 12 at -O3 sees a false overlap (-Wrestrict) in the latter.
    if (d.digits.empty()) {
        integer.assign(1, '0');
        return;
    }
    // Digits that run out before the point are filled with zeros: "15" with scale 4 gives 1500. A
    // scale of zero or less leaves the integer part empty, and it then becomes "0".
    for (int i = 0; i < d.scale; ++i)
        integer.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
    if (integer.empty()) integer.assign(1, '0');
    for (int i = 0; i < decimals; ++i) {
        // Negative for the zeros between the point and the first digit: 0.05 with 3 decimals has
        // scale -1, so indices -1, 0 and 1 give "050".
        const int idx = d.scale + i;
        if (idx >= 0 && idx < static_cast<int>(d.digits.size())) fraction[static_cast<size_t>(i)] = d.digits[static_cast<size_t>(idx)];
    }
}

// The sign is that of the original value, not of the rounded one, so -0.001 with two decimals
// keeps its negative sign in front of 0.00.
std::string FixedText(bool negative, const Digits& d, int decimals, bool group, const CultureInfo& c) {
    std::string integer, fraction;
    Split(d, decimals, integer, fraction);
    std::string out = negative ? c.negativeSign : "";
    out += group ? Grouped(integer, c) : integer;
    if (decimals > 0) {
        out += c.decimalSeparator;
        out += fraction;
    }
    return out;
}

// .NET's general layout: plain digits unless the exponent is beyond maxDigits or below -5.
std::string GeneralText(bool negative, const Digits& d, int maxDigits, const CultureInfo& c) {
    std::string out = negative ? c.negativeSign : "";
    if (d.digits.empty()) return out + "0";
    const int scale = d.scale;
    const int n = static_cast<int>(d.digits.size());
    // The decimal exponent is scale - 1. 0.0001 has scale -3 and stays plain, while 0.00001 has
    // scale -4 and becomes 1E-05. At the upper end, 1234 under G3 has scale 4 and becomes
    // 1.23E+03.
    if (scale > maxDigits || scale < -3) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out += c.decimalSeparator;
            out.append(d.digits, 1, std::string::npos);
        }
        const int exp = scale - 1;
        out += fmt::format("E{}{:02}", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        return out;
    }
    if (scale <= 0) {
        out += "0";
        out += c.decimalSeparator;
        out.append(static_cast<size_t>(-scale), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < scale; ++i) out.push_back(i < n ? d.digits[static_cast<size_t>(i)] : '0');
    if (n > scale) {
        out += c.decimalSeparator;
        out.append(d.digits, static_cast<size_t>(scale), std::string::npos);
    }
    return out;
}

// Leaves out untouched and returns false for finite values. Infinities have a symbol for each
// sign, so callers must not add the negative sign themselves.
template <class T>
bool SpecialText(T v, const CultureInfo& c, std::string& out) {
    if (std::isnan(v)) {
        out = c.nanSymbol;
        return true;
    }
    if (std::isinf(v)) {
        out = v > 0 ? c.positiveInfinity : c.negativeInfinity;
        return true;
    }
    return false;
}

template <class T>
std::string DefaultText(T v, const CultureInfo& c, int roundTripDigits) {
    std::string special;
    if (SpecialText(v, c, special)) return special;
    const Digits d = Shortest(std::fabs(v));
    // signbit, unlike a comparison with zero, also sees the sign of -0.0.
    return GeneralText(std::signbit(v), d, std::max(static_cast<int>(d.digits.size()), roundTripDigits), c);
}

template <class T>
std::string FormatFloating(T v, std::string_view spec, const CultureInfo& c, int roundTripDigits) {
    char letter;
    int precision;
    if (!ParseSpec(spec, letter, precision)) return DefaultText(v, c, roundTripDigits);
    std::string special;
    if (SpecialText(v, c, special)) return special;
    const bool negative = std::signbit(v);
    // Widening a float to double is exact, so an explicit precision shows the stored binary value:
    // 0.1f under F10 gives 0.1000000015.
    const double magnitude = std::fabs(static_cast<double>(v));
    switch (letter) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = precision < 0 ? 2 : precision;
            return FixedText(negative, Fixed(magnitude, decimals), decimals, letter == 'N' || letter == 'n', c);
        }
        case 'G':
        case 'g':
            // G0 is treated like a bare G and gives the default text.
            if (precision > 0) return GeneralText(negative, Significant(magnitude, precision), precision, c);
            return DefaultText(v, c, roundTripDigits);
        default: return DefaultText(v, c, roundTripDigits);
    }
}

// A missing precision arrives as -1 and adds no padding.
std::string Hex(uint64_t bits, int minDigits, bool upper) {
    std::string s = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

// Takes the magnitude for decimal forms and the bit pattern for hex, since hex shows a negative
// value without a sign. Zero padding goes between sign and digits: -42 under D5 gives -00042.
std::string IntegerText(bool negative, uint64_t magnitude, std::string_view spec, const CultureInfo& c,
                        uint64_t twosComplement) {
    char letter;
    int precision;
    const std::string digits = fmt::format("{}", magnitude);
    const std::string sign = negative ? c.negativeSign : "";
    if (!ParseSpec(spec, letter, precision)) return sign + digits;
    switch (letter) {
        case 'D':
        case 'd': {
            std::string s = digits;
            if (precision > static_cast<int>(s.size())) s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
            return sign + s;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = precision < 0 ? 2 : precision;
            std::string out = sign + ((letter == 'N' || letter == 'n') ? Grouped(digits, c) : digits);
            if (decimals > 0) out += c.decimalSeparator + std::string(static_cast<size_t>(decimals), '0');
            return out;
        }
        case 'X':
        case 'x': return Hex(twosComplement, precision, letter == 'X');
        default: return sign + digits;
    }
}

}  // namespace

std::string ToString(bool value) { return value ? "True" : "False"; }
std::string ToString(float value) { return ToString(value, CurrentCulture()); }
// 9 significant digits are enough to round-trip a float and 17 a double; here they set where plain
// digits give way to scientific form, so 1e9f, with scale 10, gives 1E+09.
std::string ToString(float value, const CultureInfo& c) { return DefaultText(value, c, 9); }
std::string ToString(double value) { return ToString(value, CurrentCulture()); }
std::string ToString(double value, const CultureInfo& c) { return DefaultText(value, c, 17); }

std::string FormatNumber(double value, std::string_view format, const CultureInfo& c) {
    return FormatFloating(value, format, c, 17);
}
std::string FormatNumber(float value, std::string_view format, const CultureInfo& c) {
    return FormatFloating(value, format, c, 9);
}

std::string FormatInteger(int64_t value, std::string_view format, const CultureInfo& c, int bits) {
    const bool negative = value < 0;
    // Negating as unsigned is well defined even for the smallest int64_t, whose magnitude does not
    // fit in the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t twos = static_cast<uint64_t>(value);
    // Removes the sign extension above the source width, so an 8-bit -1 prints as FF under X.
    // Width 64 is left out because shifting by the full width is undefined.
    if (bits > 0 && bits < 64) twos &= (uint64_t{1} << bits) - 1;
    return IntegerText(negative, magnitude, format, c, twos);
}

std::string FormatUnsigned(uint64_t value, std::string_view format, const CultureInfo& c) {
    return IntegerText(false, value, format, c, value);
}

}  // namespace engine::text
