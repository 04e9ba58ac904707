// .NET-style number text. ToString(float/double) is the default text of .NET Core 3.0 and later:
// the shortest digits that read back to the same value, in scientific form ("1E-05",
// "3.4028235E+38") when the decimal exponent is below -5 or at least 9 (float) / 17 (double)
// places; "-0", "NaN", "∞" and "-∞" as .NET writes them.
// FormatNumber takes a standard format: F<n> fixed, N<n> grouped, D<n> integer digits, X<n> hex,
// G<n> general, R round trip (the default text), "" the default text. Rounding is half away from
// zero on the exact binary value (0.125 with F2 gives "0.13"). An unknown or unsuitable format
// gives the default text. Like .NET's ToString, these use the device culture unless one is given.
#pragma once

#include "engine/text/culture.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// "True" or "False".
std::string ToString(bool value);
std::string ToString(float value);
std::string ToString(float value, const CultureInfo& culture);
std::string ToString(double value);
std::string ToString(double value, const CultureInfo& culture);

std::string FormatNumber(double value, std::string_view format, const CultureInfo& culture);
std::string FormatNumber(float value, std::string_view format, const CultureInfo& culture);
// Integers: `bits` is the width of the source type (for X of negative values).
std::string FormatInteger(int64_t value, std::string_view format, const CultureInfo& culture, int bits = 64);
std::string FormatUnsigned(uint64_t value, std::string_view format, const CultureInfo& culture);

inline std::string FormatNumber(double value, std::string_view format) {
    return FormatNumber(value, format, CurrentCulture());
}
inline std::string FormatNumber(float value, std::string_view format) {
    return FormatNumber(value, format, CurrentCulture());
}
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format, const CultureInfo& culture) {
    if constexpr (std::is_signed_v<T>) return FormatInteger(value, format, culture, static_cast<int>(sizeof(T) * 8));
    else return FormatUnsigned(value, format, culture);
}
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format) {
    return FormatNumber(value, format, CurrentCulture());
}

}  // namespace engine::text
