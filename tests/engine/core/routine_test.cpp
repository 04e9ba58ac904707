// Step routines: every wait, nesting, tasks, stopping, and which component owns a routine.
#include "trace.h"

#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

using coretest::Lines;
using coretest::Trace;
using coretest::Traced;
using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using engine::testing::World;

namespace {

// Frames at which a routine passed its marks.
using Frames = std::shared_ptr<std::vector<uint64_t>>;
// The list is shared between test and routine, so the marks can still be read after the routine,
// its owner or the object has gone.
Frames NewFrames() { return std::make_shared<std::vector<uint64_t>>(); }
// The frame count is 0 until the first StepFrames, so a mark of 0 means the code ran inside
// StartCoroutine.
void Mark(const Frames& f) { f->push_back(engine::Time::frameCount()); }

// Parameters are taken by value throughout: a coroutine keeps its own copies, while a reference
// could outlive the caller's variable by the time the routine resumes.
Routine AfterSeconds(float s, Frames f) {
    co_await engine::WaitSeconds{s};
    Mark(f);
}

Routine AfterRealSeconds(float s, Frames f) {
    co_await engine::WaitSecondsRealtime{s};
    Mark(f);
}

Routine EveryFrame(int n, Frames f) {
    for (int i = 0; i < n; ++i) {
        co_await engine::NextFrame{};
        Mark(f);
    }
}

// Has no end of its own. The number of marks therefore tells in how many frames it was allowed to
// run.
Routine Forever(Frames f) {
    for (;;) {
        co_await engine::NextFrame{};
        Mark(f);
    }
}

Routine Throws(Frames f) {
    co_await engine::NextFrame{};
    Mark(f);
    throw std::runtime_error("routine broke");
}

class Host : public engine::Behaviour {};

struct Routines : ::testing::Test {
    void SetUp() override { Trace().clear(); }
    World w;
    // Initialised from w, so w must stay declared above it: members are built in order of
    // declaration.
    Host& host = w.Create("Host").AddComponent<Host>();
};

}  // namespace

struct WaitCase {
    const char* name;
    float dt;
    float timeScale;
    float seconds;
    uint64_t frame;  // the frame the wait ends in, counted from the start
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ScaledSecondsEndOnTheRightFrame) {
    const WaitCase& c = GetParam();
    w.engine().SetTimeScale(c.timeScale);
    auto f = NewFrames();
    auto h = host.StartCoroutine(AfterSeconds(c.seconds, f));
    // Three frames more than needed, so that a second mark would show up in the size check.
    w.StepFrames(static_cast<int>(c.frame) + 3, c.dt);
    ASSERT_EQ(f->size(), 1u);
    // With 0.1 s frames a wait of 0.25 s has seen 0.1, 0.2 and 0.3 s, so it ends in frame 3. At
    // half speed each frame adds 0.05 s, and 1 s takes 20 frames.
    EXPECT_EQ(f->front(), c.frame);
    EXPECT_FALSE(h.running());
}

// The exact multiples guard against rounding: ten float steps of 0.1 must count as a full second,
// so the wait ends in frame 10 and not 11. A wait of zero still costs one frame, even when the
// scaled clock stands still.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaits,
    ::testing::Values(WaitCase{"zero waits one frame", 0.1f, 1, 0.0f, 1}, WaitCase{"one frame", 0.1f, 1, 0.1f, 1},
                      WaitCase{"between frames", 0.1f, 1, 0.25f, 3}, WaitCase{"three frames", 0.1f, 1, 0.3f, 3},
                      WaitCase{"a second", 0.1f, 1, 1.0f, 10}, WaitCase{"a second at 60 Hz", 1.0f / 60, 1, 1.0f, 60},
                      WaitCase{"0.7 s at 60 Hz", 1.0f / 60, 1, 0.7f, 42}, WaitCase{"half speed", 0.1f, 0.5f, 1.0f, 20},
                      WaitCase{"double speed", 0.1f, 2.0f, 1.0f, 5},
                      WaitCase{"zero at time scale 0", 0.1f, 0.0f, 0.0f, 1}),
    [](const auto& info) {
        // Test names may not hold spaces or dots, so "0.7 s at 60 Hz" becomes "0_7_s_at_60_Hz".
        // Case names must stay distinct after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
    auto scaled = NewFrames(), real = NewFrames();
    host.StartCoroutine(AfterSeconds(0.5f, scaled));
    host.StartCoroutine(AfterRealSeconds(0.5f, real));
    w.engine().SetTimeScale(0);
    w.StepFrames(20, 0.1f);
    EXPECT_TRUE(scaled->empty());
    // Five frames of 0.1 s make up 0.5 s of real time, whatever the time scale.
    EXPECT_EQ(*real, (std::vector<uint64_t>{5}));
    w.engine().SetTimeScale(1);
    w.StepFrames(5, 0.1f);
    // Frames 1 to 20 added nothing to the scaled clock, so the full 0.5 s is counted from frame 21
    // and ends in frame 25.
    EXPECT_EQ(*scaled, (std::vector<uint64_t>{25}));
}

TEST_F(Routines, ARoutineRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    auto f = NewFrames();
    // The list comes in as a parameter, not a capture: captures live in the lambda object, not in
    // the coroutine, and would be lost if the lambda went away before the routine ended.
    auto body = [](Frames f) -> Routine {
        Mark(f);  // before StartCoroutine returns
        co_await engine::NextFrame{};
        Mark(f);
        co_await engine::NextFrame{};
        Mark(f);
    };
    auto h = host.StartCoroutine(body(f));
    EXPECT_EQ(*f, (std::vector<uint64_t>{0}));
    EXPECT_TRUE(h.running());
    w.StepFrames(4);
    // Of the four frames only two are needed. The routine ends in frame 2 and leaves no mark in
    // the others.
    EXPECT_EQ(*f, (std::vector<uint64_t>{0, 1, 2}));
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, ARoutineStartedInUpdateResumesNextFrame) {
    auto f = NewFrames();
    Traced& t = w.Create("T").AddComponent<Traced>();
    w.StepFrames(1);
    t.onUpdate = [f](Traced& self) {
        self.StartCoroutine(EveryFrame(1, f));
        self.onUpdate = nullptr;
    };
    w.StepFrames(3);
    // The hook runs in frame 2, after one plain frame. A routine started there must not be resumed
    // later in that same frame, so the mark is 3.
    EXPECT_EQ(*f, (std::vector<uint64_t>{3}));
}

TEST_F(Routines, ConditionsArePolledOncePerFrame) {
    auto polls = std::make_shared<int>(0);
    auto open = std::make_shared<bool>(false);
    auto f = NewFrames();
    // Conditions that capture values with destructors are named first (see routine.h).
    auto body = [](std::shared_ptr<int> polls, std::shared_ptr<bool> open, Frames f) -> Routine {
        auto opened = [=] {
            ++*polls;
            return *open;
        };
        co_await engine::WaitUntil(opened);
        Mark(f);
        auto stillOpen = [=] { return *open; };
        co_await engine::WaitWhile(stillOpen);
        Mark(f);
    };
    host.StartCoroutine(body(polls, open, f));
    w.StepFrames(5);
    // One poll for each of the five frames. A further check at the moment the wait began would
    // make it 6.
    EXPECT_EQ(*polls, 5);
    EXPECT_TRUE(f->empty());
    *open = true;
    w.StepFrames(3);
    // The flag was set after frame 5, so frame 6 is the first to see it. The second wait begins in
    // that frame and holds through frames 7 and 8.
    EXPECT_EQ(*f, (std::vector<uint64_t>{6}));
    *open = false;
    w.StepFrames(1);
    // The flag was cleared after frame 8, and the poll in frame 9 ends the wait.
    EXPECT_EQ(*f, (std::vector<uint64_t>{6, 9}));
}

TEST_F(Routines, ANestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto f = NewFrames();
    auto child = [](Frames f) -> Routine {
        Mark(f);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Mark(f);
    };
    auto instant = [](Frames f) -> Routine {
        Mark(f);
        co_return;
    };
    // This lambda does capture, namely the two child lambdas. That holds because it is a local
    // that lives until the test ends, longer than the routine it creates.
    auto parent = [=](Frames f) -> Routine {
        co_await instant(f);  // ends at once: no frame lost
        Mark(f);
        co_await child(f);
        Mark(f);  // the same frame the child ended in
    };
    auto h = host.StartCoroutine(parent(f));
    // The marks of instant, of the parent and of the child's first step all fall inside
    // StartCoroutine, before any frame.
    EXPECT_EQ(*f, (std::vector<uint64_t>{0, 0, 0}));
    w.StepFrames(3);
    // The child waits two frames and ends in frame 2. The parent goes on in the same frame, hence
    // the second 2.
    EXPECT_EQ(*f, (std::vector<uint64_t>{0, 0, 0, 2, 2}));
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, WaitingForAnotherRoutineEndsWhenItEndsOrIsStopped) {
    auto f = NewFrames(), inner = NewFrames();
    auto waiter = [](RoutineHandle other, Frames f) -> Routine {
        co_await engine::WaitRoutine(other);
        Mark(f);
    };
    auto other = host.StartCoroutine(Forever(inner));
    host.StartCoroutine(waiter(other, f));
    w.StepFrames(3);
    EXPECT_TRUE(f->empty());
    other.Stop();
    other.Stop();  // safe on an ended routine
    w.StepFrames(1);
    // The stop falls between frames 3 and 4, and the waiter learns of it when it is next looked
    // at, in frame 4.
    EXPECT_EQ(*f, (std::vector<uint64_t>{4}));
    // A handle that refers to no routine can be stopped and asked too, so callers need no check
    // first.
    RoutineHandle empty;
    empty.Stop();
    EXPECT_FALSE(empty.running());
}

TEST_F(Routines, ATaskResumesTheRoutineOnTheMainThreadWithItsValueOrError) {
    // Copies of a task share one state: completing the copy held by the worker's lambda resumes
    // the routine that awaits another copy.
    engine::Task<int> ok, bad, done;
    done.Complete(7);
    auto results = std::make_shared<std::vector<std::string>>();
    auto reader = [](engine::Task<int> t, std::shared_ptr<std::vector<std::string>> out) -> Routine {
        // A failed task does not throw in the routine. It comes back as a result whose ok flag is
        // false, with the text in error.
        engine::TaskResult<int> r = co_await t;
        out->push_back(r.ok ? "value " + std::to_string(r.value) : "error " + r.error);
    };
    host.StartCoroutine(reader(done, results));
    EXPECT_EQ(*results, (std::vector<std::string>{"value 7"}));  // already complete: no wait
    host.StartCoroutine(reader(ok, results));
    host.StartCoroutine(reader(bad, results));
    // The worker only posts. The tasks themselves are completed on the main thread, so no routine
    // is resumed from another thread.
    std::thread worker([ok, bad]() mutable {
        engine::PostToMainThread([ok]() mutable { ok.Complete(42); });
        engine::PostToMainThread([bad]() mutable { bad.Fail("no fill"); });
    });
    // Joined before the step, so both posts are in the queue when the frame reaches it.
    worker.join();
    w.StepFrames(1);  // the queue runs late in the frame
    // The tasks complete in this frame, but its routine pass is already over, so both readers are
    // resumed in the next one.
    EXPECT_EQ(results->size(), 1u);
    w.StepFrames(1);
    EXPECT_EQ(*results, (std::vector<std::string>{"value 7", "value 42", "error no fill"}));
}

TEST_F(Routines, StoppingEndsOnlyTheRoutinesAsked) {
    auto a = NewFrames(), b = NewFrames();
    auto ha = host.StartCoroutine(Forever(a));
    auto hb = host.StartCoroutine(Forever(b));
    w.StepFrames(2);
    host.StopCoroutine(ha);
    w.StepFrames(2);
    EXPECT_EQ(a->size(), 2u);
    // b runs in all four frames while a stops after two, so stopping one handle leaves the
    // component's other routines alone.
    EXPECT_EQ(b->size(), 4u);
    host.StopAllCoroutines();
    w.StepFrames(2);
    EXPECT_EQ(b->size(), 4u);
    EXPECT_FALSE(hb.running());
    EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

TEST_F(Routines, ARoutineThatStopsItselfRunsNoFurther) {
    auto f = NewFrames();
    // The body needs its own handle, which exists only once StartCoroutine returns. The shared
    // slot is filled after that, and the wait at the top of the body keeps it from being read too
    // early.
    auto handle = std::make_shared<RoutineHandle>();
    auto body = [](std::shared_ptr<RoutineHandle> self, Frames f) -> Routine {
        co_await engine::NextFrame{};
        self->Stop();
        Mark(f);  // the current step still finishes
        co_await engine::NextFrame{};
        Mark(f);
    };
    *handle = host.StartCoroutine(body(handle, f));
    w.StepFrames(3);
    // Stop takes effect at the next wait: the first mark is still made in frame 1, the second
    // never.
    EXPECT_EQ(*f, (std::vector<uint64_t>{1}));
    EXPECT_FALSE(handle->running());
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    auto bad = NewFrames(), good = NewFrames();
    auto hb = host.StartCoroutine(Throws(bad));
    host.StartCoroutine(EveryFrame(3, good));
    w.StepFrames(3);
    EXPECT_FALSE(hb.running());
    EXPECT_EQ(bad->size(), 1u);
    // The failing routine was started first on the same host, yet the other one keeps all its
    // three frames.
    EXPECT_EQ(good->size(), 3u);
    EXPECT_EQ(w.log().Count("routine broke"), 1);
    EXPECT_TRUE(w.log().Contains("Host"));

    auto nested = [](Frames f) -> Routine {
        co_await Throws(f);
        Mark(f);  // never: the child's error ends the parent too
    };
    auto hn = host.StartCoroutine(nested(bad));
    w.StepFrames(2);
    EXPECT_FALSE(hn.running());
    // The child adds its one mark in frame 4. A third entry would mean that the parent had gone
    // on.
    EXPECT_EQ(bad->size(), 2u);
    // The error passes through child and parent but is logged once, so the count goes from 1 to 2.
    EXPECT_EQ(w.log().Count("routine broke"), 2);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 2);
}

TEST_F(Routines, AnInactiveObjectStartsNothing) {
    auto f = NewFrames();
    host.object().SetActive(false);
    auto body = [](Frames f) -> Routine {
        Mark(f);
        co_return;
    };
    auto h = host.StartCoroutine(body(f));
    // The handle is empty and not even the part before the first wait has run, although a routine
    // normally begins inside StartCoroutine.
    EXPECT_FALSE(h);
    EXPECT_TRUE(f->empty());
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 1);
}

// ---- ownership ----

// `starter` starts a routine on `owner`; then something happens to one of them.
struct OwnershipCase {
    const char* name;
    std::function<void(Host& starter, Host& owner)> act;
    bool keepsRunning;
    size_t marks;  // steps it made over the four frames
};

TEST(RoutineOwnership, ARoutineBelongsToTheComponentItRunsOn) {
    const OwnershipCase cases[] = {
        {"starter hidden", [](Host& s, Host&) { s.object().SetActive(false); }, true, 4},
        {"starter destroyed", [](Host& s, Host&) { engine::Destroy(s.object()); }, true, 4},
        {"owner disabled", [](Host&, Host& o) { o.SetEnabled(false); }, true, 4},
        {"owner hidden", [](Host&, Host& o) { o.object().SetActive(false); }, false, 1},
        {"owner's parent hidden", [](Host&, Host& o) { o.object().parentObject()->SetActive(false); }, false, 1},
        {"owner hidden and shown again",
         [](Host&, Host& o) {
             // Hiding ends the routine for good. Showing the object again does not bring it back,
             // so the count stays at 1.
             o.object().SetActive(false);
             o.object().SetActive(true);
         },
         false, 1},
        // Destruction waits for the end of the next frame, whose routine pass still runs.
        {"owner destroyed", [](Host&, Host& o) { engine::Destroy(o); }, false, 2},
        {"owner's object destroyed", [](Host&, Host& o) { engine::Destroy(o.object()); }, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Host& starter = w.Create("Car").AddComponent<Host>();
        Object& parent = w.Create("Managers");
        Host& owner = w.Create("GameManager", &parent.transform()).AddComponent<Host>();
        auto f = NewFrames();
        engine::RoutineHandle h;
        // The car asks the game manager to run the sequence.
        h = owner.StartCoroutine(Forever(f));
        // This frame gives every case its first mark. The three frames after the act bring it to 4
        // if the routine lives on, leave it at 1 if it ended at once, and make it 2 if the owner
        // was destroyed.
        w.StepFrames(1);
        c.act(starter, owner);
        w.StepFrames(3);
        EXPECT_EQ(h.running(), c.keepsRunning);
        EXPECT_EQ(f->size(), c.marks);
    }
}

TEST(RoutineOwnership, ARoutineThatHidesItsOwnObjectFinishesTheStepAndEnds) {
    World w;
    Host& host = w.Create("Host").AddComponent<Host>();
    auto f = NewFrames();
    auto body = [](Host* self, Frames f) -> Routine {
        co_await engine::NextFrame{};
        self->object().SetActive(false);
        // Hiding the object ends the routine while it is still executing, so the current step runs
        // on to its next wait and this mark is made.
        Mark(f);
        co_await engine::NextFrame{};
        Mark(f);
    };
    auto h = host.StartCoroutine(body(&host, f));
    w.StepFrames(1);
    EXPECT_FALSE(h.running());
    // The object is shown again to prove that the second wait is never resumed.
    host.object().SetActive(true);
    w.StepFrames(2);
    EXPECT_EQ(*f, (std::vector<uint64_t>{1}));
}

TEST(RoutineOwnership, ARoutineThatDestroysItsOwnerEndsWithTheFrame) {
    World w;
    Host& host = w.Create("Host").AddComponent<Host>();
    auto f = NewFrames();
    auto body = [](Host* self, Frames f) -> Routine {
        co_await engine::NextFrame{};
        engine::Destroy(self->object());
        Mark(f);
        co_await engine::NextFrame{};
        Mark(f);
    };
    auto h = host.StartCoroutine(body(&host, f));
    w.StepFrames(3);
    EXPECT_FALSE(h.running());
    // The owner still exists for the rest of frame 1, so the mark after Destroy is made. It is
    // gone before frame 2, so the second wait has nothing to resume it.
    EXPECT_EQ(*f, (std::vector<uint64_t>{1}));
}
