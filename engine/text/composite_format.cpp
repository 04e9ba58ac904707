/*
 * Fills composite formats in one pass over the text. FormatArgs copies plain text and brace
 * escapes, ParseItem splits the inside of an item, and the chosen argument's Text turns the value
 * into characters, which are then padded. Text arguments are held as views, so their storage must
 * outlive the call.
 */
#include "engine/text/composite_format.h"

#include "engine/text/number_format.h"

#include <charconv>
#include <cstdlib>

namespace engine::text {

std::string FormatArg::Text(std::string_view spec, const CultureInfo& c) const {
    struct Visitor {
        std::string_view spec;
        const CultureInfo& c;
        // The original width travels with the value because hex needs it: an int8_t of -1 under
        // "X" gives "FF", not sixteen F's.
        std::string operator()(const Signed& s) const { return FormatInteger(s.v, spec, c, s.bits); }
        std::string operator()(uint64_t v) const { return FormatUnsigned(v, spec, c); }
        // A spec has no effect on a char, a bool or text.
        std::string operator()(char v) const { return std::string(1, v); }
        std::string operator()(float v) const { return FormatNumber(v, spec, c); }
        std::string operator()(double v) const { return FormatNumber(v, spec, c); }
        std::string operator()(bool v) const { return ToString(v); }
        std::string operator()(std::string_view s) const { return std::string(s); }
    };
    return std::visit(Visitor{spec, c}, value_);
}

namespace {

constexpr int kMaxAlignment = 10000;

// Count of UTF-8 code points, for alignment padding.
size_t CodePoints(std::string_view s) {
    // Continuation bytes look like 10xxxxxx and are skipped, so a two-byte letter counts as one.
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Parses the inside of one item "index[,alignment][:format]". False when malformed.
bool ParseItem(std::string_view item, size_t& index, int& alignment, std::string_view& spec) {
    alignment = 0;
    spec = {};
    // The colon is found first, so a comma inside the spec is not taken for an alignment: "0:N,2"
    // gives index 0 and spec "N,2".
    const size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    if (colon != std::string_view::npos) spec = item.substr(colon + 1);
    const size_t comma = head.find(',');
    std::string_view idx = head.substr(0, comma);
    while (!idx.empty() && idx.back() == ' ') idx.remove_suffix(1);
    if (idx.empty()) return false;
    // The number must fill the whole text, so "1x", "-1" and a leading space are malformed.
    auto r = std::from_chars(idx.data(), idx.data() + idx.size(), index);
    if (r.ec != std::errc() || r.ptr != idx.data() + idx.size()) return false;
    if (comma != std::string_view::npos) {
        std::string_view al = head.substr(comma + 1);
        while (!al.empty() && al.front() == ' ') al.remove_prefix(1);
        while (!al.empty() && al.back() == ' ') al.remove_suffix(1);
        // An empty alignment, as in "0,", fails here as well.
        auto a = std::from_chars(al.data(), al.data() + al.size(), alignment);
        if (a.ec != std::errc() || a.ptr != al.data() + al.size()) return false;
        // Widths beyond any sensible text are treated as malformed.
        if (alignment < -kMaxAlignment || alignment > kMaxAlignment) return false;
    }
    return true;
}

}  // namespace

std::string FormatArgs(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // A lone closing brace gives the same single brace as a doubled one.
        if (ch == '}') {
            out.push_back('}');
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (ch != '{') {
            out.push_back(ch);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The item ends at the next closing brace, so a spec can't contain one.
        const size_t close = format.find('}', i + 1);
        size_t index = 0;
        int alignment = 0;
        std::string_view spec;
        if (close == std::string_view::npos ||
            !ParseItem(format.substr(i + 1, close - i - 1), index, alignment, spec) || index >= args.size()) {
            // Not an item we can fill: keep it as written.
            const size_t end = close == std::string_view::npos ? format.size() : close + 1;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        std::string text = args[index].Text(spec, culture);
        // Positive alignment pads on the left, negative on the right, and longer text is not cut:
        // 42 under "{0,5}" gets three spaces before it, under "{0,-5}" three after it.
        const size_t width = static_cast<size_t>(std::abs(alignment));
        const size_t len = CodePoints(text);
        if (len < width) {
            if (alignment > 0) text.insert(0, width - len, ' ');
            else text.append(width - len, ' ');
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace engine::text
