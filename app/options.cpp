/*
 * Turns the argument list into a CommandLine that says either to run with the parsed options or to
 * stop with an exit code and a message. CLI11 splits the arguments and fills local strings for the
 * numeric options; WholeNumber and FiniteNumber then convert those strings strictly, and a value
 * that fails goes to Checker, which writes the refusal into the same result. Options that were not
 * given keep the defaults of RunOptions, apart from the log level, whose default is set here.
 */
#include "app/options.h"

#include "engine/core/log.h"
#include "engine/text/culture.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace app {

namespace {

constexpr int kMaxScreenSide = 16384;
constexpr int kMaxMemoryMB = 1 << 20;       // 1 TB
constexpr double kMaxUtc = 253402300799.0;  // 9999-12-31 23:59:59, the last second a date can show
// The refusal texts for --utc and --max-seconds spell their limits out as digits, so a change to
// either constant needs the same change there; the screen and memory texts format theirs from the
// constant.
constexpr double kMaxSeconds = 1000000.0;

// Empty text counts as no number, which also makes WholeNumber refuse a lone '-'.
bool IsDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number in decimal digits (an optional '-' when min < 0), within [min, max].
template <class T>
std::optional<T> WholeNumber(std::string_view t, T min, T max) {
    const bool negative = !t.empty() && t[0] == '-';
    // Checking the characters first refuses a leading '+' or a space. With min at 0 or above any
    // '-' is refused, even in "-0".
    if (!IsDigits(negative ? t.substr(1) : t) || (negative && min >= 0)) return std::nullopt;
    T v{};
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A value too large for T comes back as an error instead of wrapping, so the seed
    // 18446744073709551616 is refused.
    if (ec != std::errc() || ptr != t.data() + t.size() || v < min || v > max) return std::nullopt;
    return v;
}

// A finite decimal number ("0.5", "1e-3"; no "nan" or "inf") within [min, max].
std::optional<double> FiniteNumber(std::string_view t, double min, double max) {
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end pointer check refuses trailing text such as "0.5s". The isfinite test is needed
    // because from_chars reads "nan", and a NaN would pass both range comparisons.
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v) || v < min || v > max)
        return std::nullopt;
    return v;
}

// Holds a reference to the result being built, so a refusal lands directly in what
// ParseCommandLine returns.
struct Checker {
    CommandLine& out;
    // Records the first bad option; later ones are not looked at.
    void Refuse(std::string_view option, std::string_view expects, const std::string& given) {
        // An exit code of -1 means nothing has been refused yet. The checks after a refusal still
        // run and may store values, but the caller gets the first message.
        if (out.exitCode != -1) return;
        out.exitCode = 2;
        out.message = fmt::format("{} expects {}, not '{}'", option, expects, engine::EscapeLogText(given));
    }
};

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    RunOptions& o = result.options;
    CLI::App cli{
        "citygame: the open-world city game, headless. By default it plays the built-in demo script\n"
        "through the start screen, the main menu and the gameplay scene, then prints a summary."};
    // Numbers are taken as text so that the strict checks below decide what is valid, not the
    // library's own conversion. The strings must outlive the parse call, as the options are bound
    // to them by reference.
    std::string seed, reachability, memory, screen, utc, offset, dt, maxSeconds, level = "info";
    cli.add_option("--script", o.scriptPath, "Play script to run (default: the built-in demo)");
    cli.add_option("--prefs", o.prefsPath, "Preference store file (default: citygame-prefs.db)");
    cli.add_option("--seed", seed, "Seed of the random source (0 to 18446744073709551615)");
    cli.add_option("--culture", o.culture,
                   "Device culture (en-US, en-GB, de-DE, fr-FR, hi-IN, ja-JP, invariant)");
    cli.add_option("--reachability", reachability,
                   "Internet reachability: 0 none, 1 carrier, 2 local network");
    cli.add_option("--memory", memory, "System memory in MB (default: the machine's, from /proc/meminfo)");
    cli.add_option("--screen", screen, "Screen size WIDTHxHEIGHT in pixels (default: 1920x1080)");
    cli.add_option(
        "--utc", utc,
        "Start the UTC clock at these Unix seconds and run it with play time (default: the system clock at "
        "start-up)");
    cli.add_option("--utc-offset", offset, "Local time offset from UTC in minutes (default: the machine's)");
    cli.add_option("--dt", dt, "Frame length in seconds, 0.001 to 0.25 (default: 1/60)");
    cli.add_flag("--realtime", o.realtime, "Step frames in real time instead of as fast as possible");
    cli.add_option("--log-level", level, "info, warning, error or off");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_option("--outbox", o.outboxDir,
                   "Folder for what the analytics and attribution stand-ins would send (default: "
                   "citygame-outbox; \"\" for none)");
    cli.add_option("--remote-config", o.remoteConfigPath, "JSON file of remote configuration values");
    cli.add_flag("--quiet", o.quiet, "Only warnings and errors on the console");
    cli.add_option("--max-seconds", maxSeconds, "Stop after this many seconds of play (default: 600)");
    try {
        // CLI11 reports a help request by throwing. Its help exceptions derive from ParseError, so
        // their handlers must stay ahead of that one, or --help would end with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.exitCode = 0;
        result.message = cli.help("", CLI::AppFormatMode::All);
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = engine::EscapeLogText(e.what());
        return result;
    }

    Checker check{result};
    // Tests whether the option appeared, not whether its string is empty, so an explicit empty
    // value such as --seed "" is refused and not taken as absent.
    auto given = [&](const char* name) { return cli.count(name) > 0; };
    if (given("--seed")) {
        if (auto v = WholeNumber<uint64_t>(seed, 0, std::numeric_limits<uint64_t>::max()))
            o.seed = *v;
        else
            check.Refuse("--seed", "a whole number from 0 to 18446744073709551615", seed);
    }
    if (given("--culture") && !engine::text::FindCulture(o.culture))
        check.Refuse("--culture", "en-US, en-GB, de-DE, fr-FR, hi-IN, ja-JP or invariant", o.culture);
    if (given("--reachability")) {
        if (auto v = WholeNumber<int>(reachability, 0, 2))
            o.reachability = *v;
        else
            check.Refuse("--reachability", "0 (none), 1 (carrier) or 2 (local network)", reachability);
    }
    if (given("--memory")) {
        if (auto v = WholeNumber<int>(memory, 1, kMaxMemoryMB))
            o.memoryMB = *v;
        else
            check.Refuse("--memory", fmt::format("a whole number of MB from 1 to {}", kMaxMemoryMB), memory);
    }
    if (given("--screen")) {
        // The split is at the first lowercase x: "2400x1080" gives 2400 and 1080, while "1x2x3"
        // fails because "2x3" is not all digits. Without an x both sides stay unset and the value
        // is refused.
        const size_t x = screen.find('x');
        std::optional<int> w, h;
        if (x != std::string::npos) {
            w = WholeNumber<int>(std::string_view(screen).substr(0, x), 1, kMaxScreenSide);
            h = WholeNumber<int>(std::string_view(screen).substr(x + 1), 1, kMaxScreenSide);
        }
        // Width and height are stored together or not at all, so one bad side never leaves a
        // half-changed size.
        if (w && h) {
            o.screenWidth = *w;
            o.screenHeight = *h;
        } else {
            check.Refuse("--screen",
                         fmt::format("WIDTHxHEIGHT, each from 1 to {}, e.g. 2400x1080", kMaxScreenSide),
                         screen);
        }
    }
    if (given("--utc")) {
        if (auto v = FiniteNumber(utc, 0, kMaxUtc))
            o.utcStart = *v;
        else
            check.Refuse("--utc", "Unix seconds from 0 to 253402300799", utc);
    }
    if (given("--utc-offset")) {
        if (auto v = WholeNumber<int>(offset, -14 * 60, 14 * 60)) {
            o.localOffsetMinutes = *v;
            // The flag tells a given offset of 0, which is valid, from no offset given.
            o.localOffsetSet = true;
        } else {
            check.Refuse("--utc-offset", "minutes from -840 to 840", offset);
        }
    }
    if (given("--dt")) {
        // The range is checked on the double, before the value is narrowed to float.
        if (auto v = FiniteNumber(dt, 0.001, 0.25))
            o.dt = static_cast<float>(*v);
        else
            check.Refuse("--dt", "seconds from 0.001 to 0.25", dt);
    }
    // Checked even when the option is absent: level then still holds "info", and this call is what
    // puts it into the options.
    if (!engine::ParseLogLevel(level, o.level))
        check.Refuse("--log-level", "info, warning, error or off", level);
    if (given("--max-seconds")) {
        auto v = FiniteNumber(maxSeconds, 0, kMaxSeconds);
        // FiniteNumber includes its lower bound, so 0 gets through it and has to be refused here.
        if (v && *v > 0)
            o.maxSeconds = *v;
        else
            check.Refuse("--max-seconds", "seconds above 0, at most 1000000", maxSeconds);
    }
    // The exit code is still -1 here unless a check refused a value.
    return result;
}

}  // namespace app
