// The delivery rule of every SDK stand-in: later, on the main thread, in order, never inside the
// call that asked; and the worker-thread hand-over.
#include "packages/sdk_common/dispatcher.h"
#include "packages/sdk_common/focus_holder.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {
// Owns a dispatcher and pumps it where the SDK services do.
struct PumpService : engine::Service {
    // The dispatcher is a member of the service, so callbacks that capture the service by
    // reference can schedule more work through it while they run.
    sdkcommon::Dispatcher d;
    void OnEndGUI() override { d.Pump(); }
    void OnShutdown() override { d.Stop(); }
};
}  // namespace

TEST(Dispatcher, RunsLaterInDueOrderOnTheMainThread) {
    engine::testing::World w;
    auto& svc = w.engine().Get<PumpService>();
    std::vector<std::string> order;
    const auto main = std::this_thread::get_id();
    bool offThread = false;
    auto note = [&](std::string s) {
        return [&, s] {
            order.push_back(s);
            // Once one callback has run off the main thread the flag stays true, so a later good
            // callback cannot hide it.
            offThread = offThread || std::this_thread::get_id() != main;
        };
    };
    svc.d.Schedule(0.5, note("b"));
    svc.d.Schedule(0.0, note("a"));
    svc.d.Schedule(0.5, note("c"));  // same due time: scheduling order
    // Reading -3 as 0 makes this due together with "a", and scheduling order then puts it second.
    // A due time kept in the past would have sorted it first.
    svc.d.Schedule(-3, note("a2"));  // negative reads as 0
    EXPECT_TRUE(order.empty()) << "nothing may run inside the scheduling call";
    w.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a2"}));
    // One frame plus 0.4 s is still short of the 0.5 s due time; the next 0.2 s passes it.
    w.StepSeconds(0.4f);
    EXPECT_EQ(order.size(), 2u);
    w.StepSeconds(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a2", "b", "c"}));
    EXPECT_FALSE(offThread);
}

TEST(Dispatcher, WorkScheduledFromACallbackWaitsForALaterFrame) {
    engine::testing::World w;
    auto& svc = w.engine().Get<PumpService>();
    int inner = 0;
    uint64_t innerFrame = 0, outerFrame = 0;
    svc.d.Schedule(0, [&] {
        outerFrame = w.engine().clock().frame;
        // The inner callback has no delay and is scheduled while the dispatcher is delivering. If
        // the same pump picked it up, both frame numbers would be equal, and a callback that
        // reschedules itself could keep one frame busy forever.
        svc.d.Schedule(0, [&] {
            ++inner;
            innerFrame = w.engine().clock().frame;
        });
    });
    w.StepFrames(3);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(innerFrame, outerFrame + 1);
}

TEST(Dispatcher, WorkerModePostsFromAnotherThreadAndRunsOnTheMainThread) {
    engine::testing::World w;
    auto& svc = w.engine().Get<PumpService>();
    // The mode is set before anything is scheduled, so all five callbacks go through the worker
    // and its count can be checked exactly.
    svc.d.SetMode(sdkcommon::DeliveryMode::WorkerThread);
    const auto main = std::this_thread::get_id();
    std::vector<int> ran;
    bool onMain = true;
    // Due times are 0, 0.1, 0.2, 0.3 and 0.4 s. The index is captured by value because the loop
    // variable is gone by the time a callback runs.
    for (int i = 0; i < 5; ++i)
        svc.d.Schedule(0.1 * i, [&, i] {
            ran.push_back(i);
            onMain = onMain && std::this_thread::get_id() == main;
        });
    w.StepSeconds(0.1f);
    // The frame's queue step still gets what was due in that frame.
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
    w.StepSeconds(0.5f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(svc.d.postedByWorker(), 5u);
    // Together with onMain this shows the hand-over: another thread posts, the main thread runs.
    EXPECT_NE(svc.d.lastPosterThread(), main);
}

TEST(Dispatcher, StopDropsPendingWorkAndJoinsTheWorker) {
    // Declared outside the block because the callbacks hold a reference to it and it is read after
    // the world has ended.
    int ran = 0;
    {
        engine::testing::World w;
        auto& svc = w.engine().Get<PumpService>();
        svc.d.SetMode(sdkcommon::DeliveryMode::WorkerThread);
        svc.d.Schedule(0, [&] { ++ran; });
        w.StepFrames(1);
        // Not due for 10 s, so it is still pending at shutdown. Running it there instead of
        // dropping it would make the count 2.
        svc.d.Schedule(10, [&] { ++ran; });
        // The engine ends here: OnShutdown stops the dispatcher and joins its worker.
    }
    EXPECT_EQ(ran, 1);
}

TEST(FocusHolder, NestedHoldsGiveTheFocusBackOnlyAtTheLastRelease) {
    engine::testing::World w;
    sdkcommon::FocusHolder::Take();
    sdkcommon::FocusHolder::Take();
    w.StepFrames(1);
    EXPECT_FALSE(w.engine().hasFocus());
    // Release returns true just for the call that ends the last hold: two takes followed by three
    // releases give false, true, false.
    EXPECT_FALSE(sdkcommon::FocusHolder::Release());
    w.StepFrames(1);
    EXPECT_FALSE(w.engine().hasFocus());
    EXPECT_TRUE(sdkcommon::FocusHolder::Release());
    EXPECT_FALSE(sdkcommon::FocusHolder::Release()) << "a release without a hold does nothing";
    w.StepFrames(1);
    EXPECT_TRUE(w.engine().hasFocus());
}
