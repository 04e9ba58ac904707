/*
 * Joins the demo segments into one play script by turning each line's relative time into an
 * absolute one. ComposeDemo keeps a running offset, and AppendShifted applies it line by line to a
 * segment's text, preceded by the restart prelude where the segment asks for one.
 */
#include "app/demo/demo_script.h"

#include <fmt/format.h>

#include <charconv>

namespace app {

namespace {

// The restart prelude of a restarting segment, relative to the segment's start.
constexpr std::string_view kRestartLines = R"(0.0   tap _pauseScreen
0.5   tap Canvas/pauseScreen/_restart
1.5   expect scene 2
1.5   expect active playercanvas
)";

std::string_view Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Appends `lines` with every time moved by `offset`; comments and blank lines pass unchanged.
void AppendShifted(std::string& out, std::string_view lines, double offset) {
    while (!lines.empty()) {
        size_t end = lines.find('\n');
        std::string_view line = Trim(lines.substr(0, end));
        lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            out.append(line).push_back('\n');
            continue;
        }
        size_t gap = line.find_first_of(" \t");
        std::string_view word = line.substr(0, gap);
        double t = 0;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), t);
        // The whole word must be a number: 1.5x stops at the x, so that line goes out unshifted.
        if (ec != std::errc{} || ptr != word.data() + word.size()) {
            out.append(line).push_back('\n');
            continue;
        }
        std::string_view rest = gap == std::string_view::npos ? std::string_view{} : Trim(line.substr(gap));
        // With an offset of 41.5, 0.475 becomes 41.975; the three decimals keep such times to the
        // millisecond.
        out += fmt::format("{:<7.3f} {}\n", t + offset, rest);
    }
}

}  // namespace

std::string ComposeDemo(std::span<const DemoSegment> segments) {
    std::string out = "# citygame demo\n";
    double offset = 0;
    for (const DemoSegment& s : segments) {
        out += fmt::format("# --- {} (from {:.1f} s)\n", s.name, offset);
        if (s.restart) {
            AppendShifted(out, kRestartLines, offset);
            // The prelude is shifted by the old offset and the segment's own lines by the new one:
            // a restart at 41.5 s taps pause at 41.5 and starts the segment at 43.5.
            offset += kRestartLead;
        }
        AppendShifted(out, s.lines, offset);
        offset += s.length;
    }
    return out;
}

}  // namespace app
