// Device services: settings read back as the game sees them, links opened only when safe, quit.
#include "engine/app/application.h"
#include "engine/app/application_service.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using engine::Application;
using engine::NetworkReachability;
using engine::testing::World;

TEST(Application, ReachabilityFollowsTheSetting) {
    World w;
    const struct {
        int setting;
        NetworkReachability want;
    } cases[] = {
        {0, NetworkReachability::NotReachable},
        {1, NetworkReachability::ReachableViaCarrierDataNetwork},
        {2, NetworkReachability::ReachableViaLocalAreaNetwork},
        {3, NetworkReachability::NotReachable},  // out of range: the safe reading
        {-1, NetworkReachability::NotReachable},
    };
    for (const auto& c : cases) {
        // The setting is read at the time of the call, so no frame has to be stepped between rows.
        w.settings().internetReachability = c.setting;
        EXPECT_EQ(Application::internetReachability(), c.want) << c.setting;
    }
}

TEST(Application, MemoryFocusAndPauseFollowTheEngine) {
    World w;
    w.settings().systemMemoryMB = 2048;
    EXPECT_EQ(Application::systemMemorySize(), 2048);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
    // Focus and pause are only requested here. One frame later both have changed, whereas the
    // memory size above reads back at once.
    w.engine().SetApplicationFocus(false);
    w.engine().SetApplicationPause(true);
    EXPECT_TRUE(Application::isFocused());  // delivered at the next frame
    w.StepFrames(1);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
}

TEST(Application, OpenURLAcceptsOnlyWebAndStoreLinks) {
    World w;
    const struct {
        const char* url;
        // Accepted links need a web or store scheme, in either letter case, with something after
        // it. Blanks and line breaks lead to refusal even behind a good scheme, and a missing
        // scheme is never filled in.
        bool accepted;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.city", true},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf /", false},
        {"https://example.com/$(reboot)", true},  // just text: nothing ever reaches a shell
        {"ftp://example.com", false},
        {"example.com", false},
    };
    // Both lists are filled in call order, so the comparisons below check order as well as
    // content, and that no link lands in both records.
    std::vector<std::string> opened, refused;
    for (const auto& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        (c.accepted ? opened : refused).push_back(c.url);
    }
    EXPECT_EQ(Application::openedURLs(), opened);
    EXPECT_EQ(Application::refusedURLs(), refused);
    // Each refusal costs exactly one warning and accepted links cost none.
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), static_cast<int>(refused.size()));
}

TEST(Application, QuitIsRecordedAndEndsTheRun) {
    World w;
    EXPECT_FALSE(w.engine().quitRequested());
    // Quitting only records a request: the engine stays usable afterwards and reports the request
    // in its summary.
    Application::Quit();
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(Application::quitRequests(), 1);
    std::vector<std::string> lines;
    w.engine().Summarize(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("quit asked"), std::string::npos);
}

// No World is built here, so the static calls must answer from defaults: the network counts as
// local, a good link is still accepted but not recorded, and a quit request is not counted.
TEST(Application, WithoutAnEngineNothingBreaks) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Application::openedURLs().empty());
    Application::Quit();
    EXPECT_EQ(Application::quitRequests(), 0);
}

TEST(Application, MachineMemoryIsReadFromMeminfo) {
    const struct {
        const char* text;
        // The kB figure is divided by 1024 and rounded down: 16318496 / 1024 gives 15936. The
        // MemTotal line may stand anywhere in the text. A value that is missing, not a number,
        // negative or too large for an int gives 0.
        int mb;
    } cases[] = {
        {"MemTotal:       16318496 kB\nMemFree:  1 kB\n", 15936},
        {"MemFree: 5 kB\nMemTotal: 2048 kB\n", 2},
        {"MemTotal: lots\n", 0},
        {"MemTotal: -5 kB\n", 0},
        {"MemTotal: 99999999999999 kB\n", 0},
        {"", 0},
    };
    const std::string path = ::testing::TempDir() + "meminfo-test";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next line reads it.
        std::ofstream(path) << c.text;
        EXPECT_EQ(Application::ReadMachineMemoryMB(path), c.mb) << c.text;
    }
    std::remove(path.c_str());
    EXPECT_EQ(Application::ReadMachineMemoryMB("/nonexistent/meminfo"), 0);
    // The size differs from machine to machine, so only a positive result can be asked for.
    EXPECT_GT(Application::ReadMachineMemoryMB(), 0);  // this machine's
}
