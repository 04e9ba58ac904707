/*
 * Checks a watchdog that notices a stalled main thread and relaunches the Android app. Frames in
 * focus renew a time stamp and drain a queue of actions; a monitor wake compares the stamp with
 * the real-time clock and, past five seconds, queues a relaunch for the next frame to run. Stamp,
 * queue and flags are static, so the tests read them without an instance. The first group of tests
 * makes the wakes by hand, which keeps the counts exact; the second runs the real thread and has
 * to poll for its effects.
 */
#include "AdsScipts/services/main_thread_dispatcher.h"
#include "content/scenes.h"
#include "content/watchdog_demo.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"
#include "packages/android/android_bridge.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

using engine::testing::World;

// Opens the dispatcher's internals to the tests. It stays outside the unnamed namespace below,
// because a type in there could not be one that a header names.
struct MainThreadDispatcherTestAccess {
    using D = MainThreadDispatcher;
    static void SpawnMonitors(bool on) { D::spawnMonitors.store(on); }
    // One wake of a monitor thread, run here instead of on the thread.
    static void Wake() { D::CheckForFreeze(); }
    // Takes the same lock as Post, since in the thread tests the monitor may be adding to the
    // queue while the test counts it.
    static size_t Pending() {
        std::lock_guard lock(D::actionsLock);
        return D::mainThreadActions.size();
    }
    // Queues an action directly, with no stall or check before it; the next frame that drains the
    // queue runs it.
    static void Post(std::function<void()> action) {
        std::lock_guard lock(D::actionsLock);
        D::mainThreadActions.push_back(std::move(action));
    }
    static double Stamp() { return D::lastUpdate.load(); }
    static bool Running() { return D::running.load(); }
    static int LiveMonitors() { return D::liveMonitors.load(); }
    // Returned by reference because a std::thread cannot be copied; it is valid only as long as
    // the dispatcher lives.
    static std::thread& Monitor(D& d) { return d.monitor_; }
    static uint64_t Wakes() { return D::monitorWakes.load(); }
};

namespace {

using Access = MainThreadDispatcherTestAccess;

// Polls until `done` holds or `seconds` of wall time pass; for the tests of the real thread.
template <class F>
bool WaitFor(F done, double seconds) {
    // Wall time, not the World's clock: the injected clock stands still unless the test moves it,
    // so a wait on it would never end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition comes before the deadline test, so it is tried at least once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A dispatcher whose monitor wakes are driven by the test on the injected clock.
struct Fixture {
    World w;
    MainThreadDispatcher* dispatcher = nullptr;
    Fixture() {
        // Set before the build, so that the dispatcher starts no thread; a live monitor would add
        // wakes of its own and upset the exact counts.
        Access::SpawnMonitors(false);
        w.Build([&](engine::Scene& s) { dispatcher = content::AddWatchdogRoot(s); });
        // One frame, so that a stall is measured from a stamp that is fresh.
        w.StepFrames(1);
    }
    // The main thread runs no frame for `seconds`; a monitor wakes every whole second.
    void Stall(double seconds) {
        // The clock moves before each wake, so the wake sees the full second. A rest below one
        // second passes without a wake: Stall(5.5) wakes at 1, 2, 3, 4 and 5 s, then only moves
        // the clock to 5.5 s.
        double left = seconds;
        while (left >= 1.0) {
            w.AdvanceRealtime(1.0);
            Access::Wake();
            left -= 1.0;
        }
        w.AdvanceRealtime(left);
    }
    // killProcess is the last step of a relaunch, so an attempt that fails earlier is not counted.
    int Relaunches() { return android::Bridge::CountCalls("killProcess"); }
};

TEST(MainThreadDispatcher, StallLongerThanFiveSecondsRelaunchesAtTheNextFrame) {
    struct Case {
        double stall;
        size_t posted;
    };
    // The limit is strict and is only tested at whole seconds. At 5.0 s the age equals the limit
    // and nothing is posted; at 5.5 s the last wake was still the one at 5 s. A stall of 6.0 s
    // adds the wake at 6 s, and 7.0 s adds another, since each wake past the limit posts again.
    const Case cases[] = {{4.9, 0}, {5.0, 0}, {5.5, 0}, {6.0, 1}, {7.0, 2}, {7.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stall);
        Fixture f;
        f.Stall(c.stall);
        EXPECT_EQ(Access::Pending(), c.posted);
        EXPECT_EQ(f.w.log().Count("Detected main thread freeze! Enqueueing recovery action..."), int(c.posted));
        EXPECT_EQ(f.Relaunches(), 0) << "never during the stall";
        f.w.StepFrames(1);
        // One frame drains the whole queue. After 7.0 s both requests run, which is possible here
        // because the bridge records killProcess and the test process lives on.
        EXPECT_EQ(Access::Pending(), 0u);
        EXPECT_EQ(f.w.log().Count("Restarting app due to main thread freeze..."), int(c.posted));
        EXPECT_EQ(f.Relaunches(), int(c.posted));
        EXPECT_EQ(android::Bridge::liveObjects(), 0);
        if (c.posted == 0) continue;
        EXPECT_TRUE(android::Bridge::relaunchRequested());
        EXPECT_TRUE(f.w.log().Contains("App restart triggered successfully."));
        // The relaunch order: own launch intent as a new task, finish, then the own process ends.
        std::vector<std::string> order;
        for (const auto& call : android::Bridge::calls())
            if (call.method == "addFlags" || call.method == "startActivity" || call.method == "finish" ||
                call.method == "killProcess")
                order.push_back(call.method);
        // Two requests leave two sequences in the list, eight entries; the first four belong to
        // the first relaunch.
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(order[0], "addFlags");
        EXPECT_EQ(order[1], "startActivity");
        EXPECT_EQ(order[2], "finish");
        EXPECT_EQ(order[3], "killProcess");
        EXPECT_EQ(android::Bridge::calls().front().method, "currentActivity");
    }
}

TEST(MainThreadDispatcher, FramesKeepTheStampFreshAndWakesQuiet) {
    Fixture f;
    // Twenty seconds pass in all, four times the limit, but each wake follows a frame that has
    // just renewed the stamp, so the age it sees is zero.
    for (int second = 0; second < 20; ++second) {
        f.w.AdvanceRealtime(1.0);
        f.w.StepFrames(1);
        Access::Wake();
    }
    EXPECT_DOUBLE_EQ(Access::Stamp(), engine::Time::realtimeSinceStartup());
    EXPECT_EQ(Access::Pending(), 0u);
    EXPECT_EQ(f.Relaunches(), 0);
}

TEST(MainThreadDispatcher, LongBackgroundIsNoFreeze) {
    Fixture f;
    f.w.engine().SetApplicationPause(true);
    f.w.StepFrames(1);
    // Sixty wakes run here, most of them with a stamp past the limit; the pause alone keeps them
    // from posting.
    f.Stall(60.0);
    EXPECT_EQ(Access::Pending(), 0u);
    f.w.engine().SetApplicationPause(false);
    f.w.engine().SetApplicationFocus(true);
    f.w.StepFrames(1);
    // The stamp is renewed on return before the next wake. With the old one, that wake would see
    // an age of 60 s and post a relaunch.
    EXPECT_DOUBLE_EQ(Access::Stamp(), engine::Time::realtimeSinceStartup());
    Access::Wake();
    EXPECT_EQ(Access::Pending(), 0u);
    EXPECT_EQ(f.Relaunches(), 0);
}

TEST(MainThreadDispatcher, FocusLostStopsStampDrainAndChecksUntilItReturns) {
    Fixture f;
    // A request is queued before the focus goes, to show that it is held back and not lost.
    f.Stall(6.0);
    ASSERT_EQ(Access::Pending(), 1u);
    f.w.engine().SetApplicationFocus(false);
    const double stampBefore = Access::Stamp();
    for (int second = 0; second < 10; ++second) {  // a system dialog over the app: frames go on
        f.w.AdvanceRealtime(1.0);
        f.w.StepFrames(1);
        Access::Wake();
    }
    // The stamp is 16 s old by now, 6 s from the stall and 10 s from the loop.
    EXPECT_DOUBLE_EQ(Access::Stamp(), stampBefore);
    EXPECT_EQ(Access::Pending(), 1u) << "no drain and no further requests while out of focus";
    EXPECT_EQ(f.Relaunches(), 0);
    f.w.engine().SetApplicationFocus(true);
    f.w.StepFrames(1);
    EXPECT_EQ(Access::Pending(), 0u);
    EXPECT_EQ(f.Relaunches(), 1);
}

TEST(MainThreadDispatcher, FailedRelaunchIsLoggedAndTheAppGoesOn) {
    struct Case {
        const char* name;
        void (*script)();
        const char* log;
    };
    const Case cases[] = {
        {"no launch intent", [] { android::Bridge::SetHasLaunchIntent(false); },
         "RestartApp() failed: no launch intent for package com.example.citygame"},
        {"no activity", [] { android::Bridge::SetHasActivity(false); }, "RestartApp() failed: no current activity"},
        {"bridge error", [] { android::Bridge::FailNext("startActivity", "ActivityNotFoundException"); },
         "RestartApp() failed: JavaException: ActivityNotFoundException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.script();
        f.Stall(6.0);
        f.w.StepFrames(1);
        EXPECT_EQ(f.w.log().Count(c.log), 1);
        EXPECT_FALSE(f.w.log().Contains("App restart triggered successfully."));
        EXPECT_EQ(f.Relaunches(), 0);
        EXPECT_EQ(android::Bridge::liveObjects(), 0);
        // Frames run on, and the next long stall asks again.
        f.w.StepFrames(3);
        f.Stall(6.0);
        // Exactly one request: the failed one has left the queue, and the frames have renewed the
        // stamp, so only the wake at 6 s posts.
        EXPECT_EQ(Access::Pending(), 1u);
    }
}

TEST(MainThreadDispatcher, FailingActionIsLoggedAndTheDrainGoesOn) {
    Fixture f;
    int ran = 0;
    Access::Post([] { throw std::runtime_error("boom"); });
    Access::Post([&ran] { ++ran; });
    f.w.StepFrames(1);
    EXPECT_TRUE(f.w.log().Contains("Error executing main thread action: boom"));
    EXPECT_EQ(ran, 1);
    // The action that threw is gone as well: a failure is logged and not tried again.
    EXPECT_EQ(Access::Pending(), 0u);
}

TEST(MainThreadDispatcher, UnreadableClockCountsAsFreeze) {
    Fixture f;
    // Replaced only after the fixture has run its frame on a working clock. No time passes before
    // the wake, so the exception alone makes it post.
    f.w.settings().realtimeClock = [] () -> double { throw std::runtime_error("clock gone"); };
    Access::Wake();
    EXPECT_EQ(Access::Pending(), 1u);
    EXPECT_TRUE(f.w.log().Contains("Detected main thread freeze! Enqueueing recovery action..."));
}

// The real monitor thread on the World's injected real-time clock.
struct ThreadFixture {
    World w;
    MainThreadDispatcher* dispatcher = nullptr;
    ThreadFixture() {
        w.Build([&](engine::Scene& s) { dispatcher = content::AddWatchdogRoot(s); });
        w.StepFrames(1);
    }
};

TEST(MainThreadDispatcherThread, NamedThreadPostsAfterAStallAndStopsAtOnce) {
    ThreadFixture f;
    ASSERT_EQ(Access::LiveMonitors(), 1);
    // The reference ends with the dispatcher, so the thread is inspected before the destruction
    // further down.
    std::thread& monitor = Access::Monitor(*f.dispatcher);
    ASSERT_TRUE(monitor.joinable());
    char name[32] = {};
    ASSERT_EQ(pthread_getname_np(monitor.native_handle(), name, sizeof name), 0);
    // Linux keeps 15 characters of a thread name plus the closing null, so the 16 characters of
    // ANRMonitorThread lose their last one.
    EXPECT_STREQ(name, "ANRMonitorThrea");
    EXPECT_TRUE(f.w.log().Contains("ANRMonitorThread started"));

    f.w.AdvanceRealtime(7.0);  // the main thread has run no frame for 7 s
    ASSERT_TRUE(WaitFor([] { return Access::Pending() >= 1; }, 5.0));
    f.w.StepFrames(1);
    // At least one, not exactly one: the thread may wake again between the poll and the frame and
    // post a second request.
    EXPECT_GE(android::Bridge::CountCalls("killProcess"), 1);

    const auto before = std::chrono::steady_clock::now();
    engine::Destroy(f.dispatcher->object());
    f.w.StepFrames(1);
    const double stopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_EQ(Access::LiveMonitors(), 0);
    EXPECT_FALSE(Access::Running());
    EXPECT_LT(stopSeconds, 0.9) << "a stop wakes the sleeping monitor instead of waiting out its second";
}

TEST(MainThreadDispatcherThread, AfterADestructionANewWatchdogNeverDetects) {
    ThreadFixture f;
    engine::Destroy(f.dispatcher->object());
    f.w.StepFrames(1);
    ASSERT_EQ(Access::LiveMonitors(), 0);

    f.w.AdvanceRealtime(1.0);
    f.w.Build([&](engine::Scene& s) { f.dispatcher = content::AddWatchdogRoot(s); });
    EXPECT_DOUBLE_EQ(Access::Stamp(), 1.0) << "a new watchdog stamps on creation";
    f.w.StepFrames(1);
    // The log still holds the line of the first watchdog's thread, so the second start makes two.
    EXPECT_EQ(f.w.log().Count("ANRMonitorThread started"), 2);
    EXPECT_TRUE(WaitFor([] { return Access::LiveMonitors() == 0; }, 0.9)) << "its thread ends at its first test";
    f.w.AdvanceRealtime(19.0);
    EXPECT_EQ(Access::Pending(), 0u);
    EXPECT_FALSE(f.w.log().Contains("Detected main thread freeze!"));
}

// Waits until the monitor thread has woken `n` more times (each wake after its check).
bool WaitForWakes(uint64_t n) {
    // The target is relative to the count at the call, as the counter keeps running. The time
    // allowed grows by one second per wake, so two wakes may take up to 7 s.
    const uint64_t target = Access::Wakes() + n;
    return WaitFor([target] { return Access::Wakes() >= target; }, 5.0 + static_cast<double>(n));
}

// While the component is disabled or its object inactive, the monitor neither checks nor posts,
// however long no frame runs; enabled again, it starts from a fresh stamp and an empty queue, and
// a real stall is detected again.
TEST(MainThreadDispatcherThread, NoChecksWhileDisabledOrInactive) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "object deactivated" : "component disabled");
        ThreadFixture f;
        // The argument is the new state: off(false) switches the watchdog off and off(true)
        // switches it on again.
        auto off = [&](bool on) {
            if (deactivate) f.dispatcher->object().SetActive(on);
            else f.dispatcher->SetEnabled(on);
        };
        off(false);
        f.w.AdvanceRealtime(8.0);
        // Two wakes, because the first may end a check that began before the clock moved; the
        // second check surely saw the 8 s.
        ASSERT_TRUE(WaitForWakes(2));
        EXPECT_EQ(Access::Pending(), 0u);
        EXPECT_FALSE(f.w.log().Contains("Detected main thread freeze!"));

        Access::Post([] {});  // whatever was queued before the enabling is dropped
        // Moves the clock on, so that a stamp renewed by the enabling can be told from an older
        // one.
        f.w.AdvanceRealtime(1.0);
        off(true);
        EXPECT_DOUBLE_EQ(Access::Stamp(), engine::Time::realtimeSinceStartup());
        // Read before any frame runs, so it is the enabling that empties the queue and not a
        // drain.
        EXPECT_EQ(Access::Pending(), 0u);
        f.w.StepFrames(1);
        ASSERT_TRUE(WaitForWakes(2));
        EXPECT_EQ(Access::Pending(), 0u);
        EXPECT_EQ(android::Bridge::CountCalls("killProcess"), 0);

        f.w.AdvanceRealtime(7.0);
        ASSERT_TRUE(WaitFor([] { return Access::Pending() >= 1; }, 5.0));
        f.w.StepFrames(1);
        EXPECT_GE(android::Bridge::CountCalls("killProcess"), 1);
    }
}

// The watchdog of scene 0 lives on a root of its own that survives scene loads and is built once:
// going home and back to scene 0 makes no copy, so monitoring goes on and a 7 s stall afterwards
// still posts a relaunch request.
TEST(MainThreadDispatcherThread, SurvivesGoingHomeToSceneZero) {
    World w;
    content::RegisterScenes(w.engine());
    w.engine().LoadNow(0);
    w.StepFrames(2);
    MainThreadDispatcher* first = engine::FindObjectOfType<MainThreadDispatcher>();
    ASSERT_NE(first, nullptr);
    // Turns false if a scene load destroys the first dispatcher, which a raw pointer could not
    // show.
    engine::Ref<MainThreadDispatcher> keep = first;
    for (int scene : {1, 0, 1, 0}) {
        engine::SceneManager::LoadScene(scene);
        w.StepFrames(2);
    }
    ASSERT_TRUE(keep);
    EXPECT_EQ(engine::FindObjectsOfType<MainThreadDispatcher>(true).size(), 1u);
    EXPECT_EQ(w.log().Count("ANRMonitorThread started"), 1);
    EXPECT_TRUE(Access::Running());
    EXPECT_EQ(Access::LiveMonitors(), 1);

    w.AdvanceRealtime(7.0);
    ASSERT_TRUE(WaitFor([] { return Access::Pending() >= 1; }, 5.0));
    w.StepFrames(1);
    EXPECT_GE(android::Bridge::CountCalls("killProcess"), 1);
}

TEST(MainThreadDispatcherThread, EngineShutdownJoinsTheThread) {
    {
        ThreadFixture f;
        ASSERT_EQ(Access::LiveMonitors(), 1);
    }
    // The count is static, so it can still be read after the World is gone; zero means the thread
    // ended during the teardown.
    EXPECT_EQ(Access::LiveMonitors(), 0);
}

}  // namespace
