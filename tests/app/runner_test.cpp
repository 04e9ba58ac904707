// The runner: a script it cannot read stops the run with exit code 2, a check that never ran
// fails the run with its line, and after a relaunch the log file is continued, not emptied.
#include "app/runner.h"
#include "app/play_script.h"
#include "packages/android/android_bridge.h"

#include "engine/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using engine::testing::ReadFileBytes;
using engine::testing::TempDir;
using engine::testing::WriteFileBytes;

// Writes the script into the test's directory and points the prefs and the log there too, so the
// directory must outlive the run. The log file itself is not created here.
app::RunOptions Options(const TempDir& dir, const std::string& script) {
    app::RunOptions o;
    o.scriptPath = dir.File("script.txt");
    WriteFileBytes(o.scriptPath, script);
    o.prefsPath = dir.File("prefs.db");
    o.outboxDir = "";
    o.logFile = dir.File("run.log");
    o.quiet = true;
    return o;
}

}  // namespace

TEST(Runner, AScriptThatCannotBeReadStopsTheRunWithExitTwo) {
    TempDir dir("cg-runner");
    app::RunOptions o = Options(dir, "0.2 quit\n");
    // A directory passes a check for existence yet has no text to read, so it is tried besides the
    // missing path.
    fs::create_directory(dir.File("a-directory"));
    for (const std::string& path : {dir.File("a-directory"), dir.File("missing.txt")}) {
        SCOPED_TRACE(path);
        // Replaces the path of the good script that Options wrote. Both rounds share one prefs
        // path, so a file left by the first would show in the second.
        o.scriptPath = path;
        EXPECT_EQ(app::Run(o), 2);
        EXPECT_FALSE(fs::exists(o.prefsPath)) << "nothing was played";
    }
}

TEST(Runner, ACheckThatNeverRanFailsTheRunWithItsLine) {
    struct Case {
        const char* script;
        double maxSeconds;
        int exitCode;
        const char* logged;  // "" when nothing must be reported
    };
    // In the first case the 1 second limit ends the run before the check at 5; in the second, quit
    // at 0.2 comes before the check at 0.5. The last two reach their check at 0.5, and the final
    // script shows that a run without a quit line can also end with 0.
    const std::vector<Case> cases = {
        {"0.5 expect scene 0\n5 expect scene 9\n", 1.0, 1, "script line 2: check failed: it never ran"},
        {"0.2 quit\n0.5 expect scene 0\n", 600.0, 1, "script line 2: check failed: it never ran"},
        {"0.5 expect scene 0\n1 quit\n", 600.0, 0, ""},
        {"0.5 expect scene 0\n0.8 log later\n", 600.0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new directory for each case keeps the log and prefs of one run out of the next.
        TempDir dir("cg-runner");
        app::RunOptions o = Options(dir, c.script);
        o.maxSeconds = c.maxSeconds;
        EXPECT_EQ(app::Run(o), c.exitCode);
        const std::string log = ReadFileBytes(o.logFile);
        // An empty string is found in any text, so searching for it would prove nothing; the empty
        // case checks instead that no such failure was logged.
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("never ran"), std::string::npos) << log;
        }
    }
}

TEST(Runner, TheLogFileIsContinuedAfterARelaunchAndStartedAfreshOtherwise) {
    TempDir dir("cg-runner");
    app::RunOptions o = Options(dir, "0.2 log second run\n0.3 quit\n");
    // Stands in for the log of the process before the relaunch; the first run must keep this line,
    // the second must drop it.
    WriteFileBytes(o.logFile, "[error] Restarting app due to main thread freeze...\n");
    // The environment belongs to the whole test process, so the mark lasts until something removes
    // it.
    setenv(android::Bridge::kRelaunchedVariable, "1", 1);
    ASSERT_EQ(app::Run(o), 0);
    std::string log = ReadFileBytes(o.logFile);
    // rfind with position 0 can match only at the very start, so this checks that the old line
    // still opens the file.
    EXPECT_EQ(log.rfind("[error] Restarting app due to main thread freeze...\n", 0), 0u) << log;
    EXPECT_NE(log.find("script: second run"), std::string::npos) << log;
    EXPECT_EQ(std::getenv(android::Bridge::kRelaunchedVariable), nullptr) << "the mark is read once";

    // The same options without the mark. This run has to come second: were the variable still set,
    // the log would be continued again and the old line would remain.
    ASSERT_EQ(app::Run(o), 0);
    log = ReadFileBytes(o.logFile);
    EXPECT_EQ(log.find("Restarting app"), std::string::npos) << log;
}

TEST(Runner, TheBuiltInDemoScriptParses) {
    app::ParseResult r = app::ParseScript(app::DefaultScript());
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_FALSE(r.lines.empty());
}
