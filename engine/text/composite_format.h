// .NET composite formats: "{0}", "{1:F3}", "{0,-8}", "{0}$", "{{" and "}}" for braces.
//
//   engine::text::Format("[{0}] vel:{1:F3} {2}", name, speed, true)  ->  "[npc] vel:1.250 True"
//
// Arguments: integers, float, double, bool ("True"/"False"), a char, text. Numbers use the format after
// the colon (see number_format.h) or their default text. These use the invariant culture, so
// log lines always show '.' as the decimal point; pass a culture to format for a reader.
// A malformed item or an index without an argument is copied as it stands (no exception).
#pragma once

#include "engine/text/culture.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine::text {

class FormatArg {
public:
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) value_ = Signed{static_cast<int64_t>(v), static_cast<int>(sizeof(T) * 8)};
        else value_ = static_cast<uint64_t>(v);
    }
    template <class T>
        requires std::same_as<T, bool>
    FormatArg(T v) : value_(v) {}
    FormatArg(char c) : value_(c) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* s) : value_(std::string_view(s ? s : "")) {}
    FormatArg(std::string_view s) : value_(s) {}
    FormatArg(const std::string& s) : value_(std::string_view(s)) {}

    // The argument's text under `spec` (the part after ':').
    std::string Text(std::string_view spec, const CultureInfo& culture) const;

private:
    struct Signed {
        int64_t v;
        int bits;
    };
    std::variant<Signed, uint64_t, char, float, double, bool, std::string_view> value_;
};

std::string FormatArgs(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(InvariantCulture(), format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(InvariantCulture(), format, list);
    }
}

template <class... A>
std::string Format(const CultureInfo& culture, std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(culture, format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(culture, format, list);
    }
}

}  // namespace engine::text
