// The Android bridge records every call; the relaunch acts only when the app runs for real.
#include "packages/android/android_bridge.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The relaunch as the freeze watchdog performs it.
std::string Relaunch() {
    // Returns an empty string when every step went through, otherwise the reason it stopped. An
    // exception from any bridge call ends the sequence and its message becomes the result, so
    // tests compare a single value.
    try {
        auto activity = android::Player::currentActivity();
        if (!activity) return "no activity";
        auto pm = activity->getPackageManager();
        auto intent = pm->getLaunchIntentForPackage(activity->getPackageName());
        if (!intent) return "no launch intent";
        // Must come before startActivity, because the intent is started with the flags it has at
        // that moment.
        intent->addFlags(android::Intent::FLAG_ACTIVITY_NEW_TASK);
        // The launch has to be requested before the process is killed: a kill without a started
        // launch intent ends the process and brings nothing back.
        activity->startActivity(*intent);
        activity->finish();
        // In a test world this is only recorded and control reaches the return below. When running
        // for real, a successful relaunch replaces the process image here and the call does not
        // come back.
        android::Process::killProcess(android::Process::myPid());
        return "";
    } catch (const android::JavaException& e) {
        return e.what();
    }
}

std::vector<std::string> Methods() {
    std::vector<std::string> out;
    for (const auto& c : android::Bridge::calls()) out.push_back(c.method);
    return out;
}
}  // namespace

TEST(AndroidBridge, TheRelaunchIsRecordedCallByCallAndOnlyRecordedInTests) {
    engine::testing::World w;
    EXPECT_EQ(Relaunch(), "");
    // The order follows the evaluation: getPackageName is recorded before
    // getLaunchIntentForPackage, and myPid before killProcess, because each is called to produce
    // the other's argument.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"currentActivity", "getPackageManager", "getPackageName",
                                                   "getLaunchIntentForPackage", "addFlags", "startActivity", "finish",
                                                   "myPid", "killProcess"}));
    auto calls = android::Bridge::calls();
    // The indexes follow the list above: 3 is getLaunchIntentForPackage, 4 addFlags, 5
    // startActivity and 8 killProcess. A bridge call added to the relaunch shifts them.
    EXPECT_EQ(calls[3].detail, "com.example.citygame");
    EXPECT_EQ(calls[4].detail, "0x10000000");
    EXPECT_EQ(calls[5].detail, "action=android.intent.action.MAIN package=com.example.citygame flags=0x10000000");
    EXPECT_EQ(calls[8].detail, std::to_string(::getpid()));
    EXPECT_TRUE(android::Bridge::relaunchRequested());
    EXPECT_FALSE(w.engine().quitRequested()) << "finish only records in tests";
    // The activity, package manager and intent handles were locals of Relaunch, so they must be
    // gone once it has returned.
    EXPECT_EQ(android::Bridge::liveObjects(), 0) << "every bridge object was released";
}

TEST(AndroidBridge, TheWifiSettingsIntentIsRecorded) {
    engine::testing::World w;
    auto activity = android::Player::currentActivity();
    activity->startActivity(android::Intent(android::Intent::ACTION_WIFI_SETTINGS));
    auto calls = android::Bridge::calls();
    // The three calls are currentActivity, the construction of the intent and startActivity.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].method, "Intent");
    EXPECT_EQ(calls[1].detail, "action=android.settings.WIFI_SETTINGS");
    // Starting an intent records its flags even when none were set, while its construction records
    // the action alone.
    EXPECT_EQ(calls[2].detail, "action=android.settings.WIFI_SETTINGS flags=0x0");
    EXPECT_EQ(android::Bridge::intentsStarted(), 1);
    // An intent that opens a settings screen counts as started but must not mark the app for
    // relaunch.
    EXPECT_FALSE(android::Bridge::relaunchRequested());
}

TEST(AndroidBridge, ScriptedFailuresMissingActivityAndMissingLaunchIntent) {
    engine::testing::World w;
    struct Case {
        std::function<void()> script;
        std::string want;
    } cases[] = {
        {[] { android::Bridge::SetHasActivity(false); }, "no activity"},
        {[] { android::Bridge::SetHasLaunchIntent(false); }, "no launch intent"},
        {[] { android::Bridge::FailNext("startActivity", "android.content.ActivityNotFoundException: none"); },
         "android.content.ActivityNotFoundException: none"},
        {[] { android::Bridge::FailNext("getPackageManager", ""); }, "java.lang.RuntimeException"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case scripted, and must run before c.script, or it would wipe
        // the new script. Without it the missing activity of the first case would also decide the
        // result of the second.
        engine::ResetStaticState();
        c.script();
        // The last case scripts an empty message, and the result is then the bare exception class
        // name.
        EXPECT_EQ(Relaunch(), c.want);
        // This must also hold when an exception cut the sequence short: the handles obtained by
        // then are released as the stack unwinds.
        EXPECT_EQ(android::Bridge::liveObjects(), 0);
        EXPECT_FALSE(android::Bridge::relaunchRequested());
    }
    // A scripted failure is used once.
    engine::ResetStaticState();
    android::Bridge::FailNext("currentActivity", "boom");
    EXPECT_EQ(Relaunch(), "boom");
    EXPECT_EQ(Relaunch(), "");
}

TEST(AndroidBridge, ForRealTheProcessReExecutesItsOwnBinaryWithItsArguments) {
    engine::testing::World w;
    w.settings().runningForReal = true;
    std::string execPath;
    std::vector<std::string> execArgs;
    int exits = 0;
    // The hooks stand in for the real exec and the real exit, so the test survives killProcess and
    // can see what would have been run. The first receives the path and arguments, the second
    // counts the ends of the process.
    android::Bridge::SetProcessHooks({[&](const std::string& p, const std::vector<std::string>& a) {
                                          execPath = p;
                                          execArgs = a;
                                      },
                                      [&] { ++exits; }});
    EXPECT_EQ(Relaunch(), "");
    // On Linux this link names the running binary, so the relaunch depends neither on the working
    // directory nor on the name the program was started with.
    EXPECT_EQ(execPath, "/proc/self/exe");
    EXPECT_EQ(execArgs, android::Bridge::OwnArguments());
    ASSERT_FALSE(execArgs.empty());
    EXPECT_EQ(exits, 1) << "a failed exec still ends the process";
    EXPECT_TRUE(w.engine().quitRequested()) << "finish ends the activity for real";

    // Killing another process, or ending without a relaunch: no exec.
    execPath.clear();
    // Forgets the relaunch requested above, which would otherwise make the next kill of this
    // process exec again. The hooks are set anew after the reset.
    engine::ResetStaticState();
    android::Bridge::SetProcessHooks({[&](const std::string& p, const std::vector<std::string>&) { execPath = p; },
                                      [&] { ++exits; }});
    // Any id other than the process's own must be ignored, so the exit count stays at 1.
    android::Process::killProcess(::getpid() + 100000);
    EXPECT_EQ(exits, 1);
    // The process's own id, but with no launch intent started since the reset: the process ends,
    // which raises the count to 2, and nothing is executed.
    android::Process::killProcess(android::Process::myPid());
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(execPath.empty());
}

namespace {
// The descriptors this process holds open (the listing's own, closed by then, is left out).
std::set<int> OpenDescriptors() {
    std::set<int> listed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        listed.insert(std::atoi(entry.path().filename().c_str()));
    // Tested only after the loop, when the directory iterator is gone. Its own descriptor is in
    // the list but closed by now, so F_GETFD returns -1 for it and it is dropped.
    std::set<int> open;
    for (int fd : listed)
        if (fcntl(fd, F_GETFD) != -1) open.insert(fd);
    return open;
}

void WriteDescriptors(const std::string& path, const std::set<int>& fds) {
    std::ofstream out(path);
    for (int fd : fds) out << fd << "\n";
}

std::set<int> ReadDescriptors(const std::string& path) {
    std::set<int> fds;
    std::ifstream in(path);
    // Reading stops at the first failed extraction. A missing file therefore gives an empty set
    // rather than an error, and the caller has to check for that.
    for (int fd = 0; in >> fd;) fds.insert(fd);
    return fds;
}

// The stages talk through environment variables because these survive an exec, while everything in
// memory is lost.
constexpr const char* kStage = "CG_TEST_RELAUNCH_STAGE";
constexpr const char* kReport = "CG_TEST_RELAUNCH_REPORT";
// Must equal the suite and test name of the test below. If they drift apart, the filter given to
// the child selects no test and no report is written.
constexpr const char* kTestName = "AndroidBridge.TheRelaunchedImageInheritsNoFileTheOldOneOpened";
}  // namespace

// The freeze recovery re-executes the app's own image. It runs in three images of this test: the
// test starts a fresh image of itself (stage 1, whose command line names only this test), which
// notes what it holds open, opens files as the app does and relaunches for real; the relaunched
// image (stage 2) notes what it holds open. It must hold nothing stage 1 opened.
TEST(AndroidBridge, TheRelaunchedImageInheritsNoFileTheOldOneOpened) {
    const char* stage = std::getenv(kStage);
    const char* report = std::getenv(kReport);
    // Stage 2 has to be recognised first. It inherits both variables from stage 1, and only the
    // marker of the relaunch tells the two apart; in the other order it would relaunch again and
    // again.
    if (stage && report && std::getenv(android::Bridge::kRelaunchedVariable)) {
        const std::set<int> fds = OpenDescriptors();
        WriteDescriptors(std::string(report) + ".after", fds);
        // An exec keeps the process id, so this is the exit status the parent's waitpid receives.
        // Leaving with _exit also skips the rest of the test run in this image.
        _exit(0);
    }
    if (stage && report) {
        // Taken before the world and the files are opened, so it lists only what stage 1 was
        // itself given at its start.
        WriteDescriptors(std::string(report) + ".before", OpenDescriptors());
        engine::testing::World w;
        w.settings().runningForReal = true;
        const std::string dir = std::filesystem::path(report).parent_path().string();
        auto log = std::make_shared<engine::FileSink>(dir + "/run.log");
        engine::Log::AddSink(log);
        std::FILE* outbox = engine::files::OpenForWriting(dir + "/analytics.jsonl",
                                                          engine::files::WriteMode::TruncateOwnName);
        std::FILE* appended =
            engine::files::OpenForWriting(dir + "/run.log", engine::files::WriteMode::Append);
        // The exit codes tell the failures apart in the parent: 4 for a file that did not open, 5
        // for a relaunch that came back, 6 for a first exec that failed.
        if (!log->ok() || !outbox || !appended) _exit(4);
        Relaunch();
        _exit(5);  // the exec failed
    }
    const auto dir = std::filesystem::temp_directory_path() / ("cg-relaunch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string reportPath = (dir / "fds").string();
    pid_t child = fork();
    if (child == 0) {
        setenv(kStage, "1", 1);
        setenv(kReport, reportPath.c_str(), 1);
        // If the test run itself carried the marker, the child would take the stage 2 branch at
        // once and nothing would be tested.
        unsetenv(android::Bridge::kRelaunchedVariable);
        const std::string filter = std::string("--gtest_filter=") + kTestName;
        execl("/proc/self/exe", "android_test", filter.c_str(), static_cast<char*>(nullptr));
        _exit(6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::set<int> before = ReadDescriptors(reportPath + ".before");
    const std::set<int> after = ReadDescriptors(reportPath + ".after");
    // Without this check a missing or empty report would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(after.empty());
    // Descriptors are compared by number, and the new image may hold only numbers that stage 1
    // started with. With 0, 1, 2 before and 0, 1, 2, 5 after, descriptor 5 is reported.
    for (int fd : after)
        EXPECT_TRUE(before.count(fd)) << "descriptor " << fd << " was inherited by the new image";
    std::filesystem::remove_all(dir);
}
