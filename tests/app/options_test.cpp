// The executable's command line: every bad option is refused with one line and exit code 2 (none
// is clamped, wrapped or silently replaced), good values reach the run options, --help exits 0.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an argument list as main would get it, with the program name in front, since parsing
// starts after that entry. The pointers refer to the strings in args, which is complete before the
// first one is taken and lives until the parser returns.
app::CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "citygame");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(CommandLine, BadOptionsAreRefusedWithOneLineAndExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;  // the message names the option
    };
    // Several values sit just past a limit whose last good value is used in the next test: 0.3
    // against 0.25 for the time step, 841 against 840 minutes either way for the UTC offset, and
    // 18446744073709551616, which is 2 to the power of 64, against the largest 64-bit seed. Others
    // have a good start and a bad tail, such as 0.01x or 10x10junk, and must not be read up to the
    // first bad character. An option given twice is refused even if both values are good.
    const std::vector<Case> cases = {
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "0.3"}, "--dt"},
        {{"--dt", "0.01x"}, "--dt"},
        {{"--utc", "nan"}, "--utc"},
        {{"--utc", "-1"}, "--utc"},
        {{"--utc", "1e300"}, "--utc"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", " 5"}, "--seed"},
        {{"--screen", "99999999999x1080"}, "--screen"},
        {{"--screen", "10x10junk"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "-5x100"}, "--screen"},
        {{"--screen", "1920"}, "--screen"},
        {{"--screen", "x"}, "--screen"},
        {{"--reachability", "3"}, "--reachability"},
        {{"--reachability", "-1"}, "--reachability"},
        {{"--reachability", "one"}, "--reachability"},
        {{"--memory", "0"}, "--memory"},
        {{"--memory", "99999999999"}, "--memory"},
        {{"--utc-offset", "841"}, "--utc-offset"},
        {{"--utc-offset", "60.5"}, "--utc-offset"},
        {{"--max-seconds", "nan"}, "--max-seconds"},
        {{"--max-seconds", "0"}, "--max-seconds"},
        {{"--max-seconds", "-5"}, "--max-seconds"},
        {{"--max-seconds", "inf"}, "--max-seconds"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--culture", "xx-XX"}, "--culture"},
        {{"--bogus"}, "--bogus"},
        {{"--seed", "1", "--seed", "2"}, "--seed"},
        {{"stray"}, "stray"},
    };
    for (const auto& c : cases) {
        // A case may have one argument only, like --bogus, so the second is added to the trace
        // just when it exists.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        app::CommandLine line = Parse(c.args);
        EXPECT_EQ(line.exitCode, 2);
        EXPECT_NE(line.message.find(c.mentions), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
    }
}

TEST(CommandLine, GoodValuesReachTheRunOptions) {
    app::CommandLine line = Parse({"--seed",         "18446744073709551615",
                                   "--dt",           "0.25",
                                   "--utc",          "1798675200.5",
                                   "--utc-offset",   "-840",
                                   "--screen",       "2400x1080",
                                   "--reachability", "0",
                                   "--memory",       "3072",
                                   "--max-seconds",  "700",
                                   "--culture",      "de-DE",
                                   "--log-level",    "warning",
                                   "--prefs",        "p.db",
                                   "--outbox",       ""});
    // An exit code of -1 means that the program should go on and run; 0 and 2 both end it. The
    // test stops here on a refusal, as the options would then say nothing.
    ASSERT_EQ(line.exitCode, -1) << line.message;
    const app::RunOptions& o = line.options;
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(o.dt, 0.25f);
    EXPECT_DOUBLE_EQ(o.utcStart, 1798675200.5);
    EXPECT_TRUE(o.localOffsetSet);
    EXPECT_EQ(o.localOffsetMinutes, -840);
    EXPECT_EQ(o.screenWidth, 2400);
    EXPECT_EQ(o.screenHeight, 1080);
    EXPECT_EQ(o.reachability, 0);
    EXPECT_EQ(o.memoryMB, 3072);
    EXPECT_DOUBLE_EQ(o.maxSeconds, 700);
    EXPECT_EQ(o.culture, "de-DE");
    EXPECT_EQ(o.level, engine::LogLevel::Warning);
    EXPECT_EQ(o.prefsPath, "p.db");
    // An empty string is accepted as a value and is not taken for a missing one.
    EXPECT_EQ(o.outboxDir, "");

    app::CommandLine defaults = Parse({});
    ASSERT_EQ(defaults.exitCode, -1);
    EXPECT_EQ(defaults.options.seed, app::RunOptions{}.seed);
    // This flag tells an offset that was given from one that was not, which the number of minutes
    // alone could not do for 0.
    EXPECT_FALSE(defaults.options.localOffsetSet);
    // A negative start time marks that --utc was not given. It cannot be mistaken for a user's
    // value, because -1 is refused above.
    EXPECT_LT(defaults.options.utcStart, 0);
}

TEST(CommandLine, HelpExitsZeroWithTheOptionList) {
    app::CommandLine line = Parse({"--help"});
    // Help shares the message field with the errors, so the exit code is what tells them apart.
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_NE(line.message.find("--max-seconds"), std::string::npos);
}
