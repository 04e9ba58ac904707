// Delayed and repeating calls by method name.
#include "trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using engine::testing::World;

namespace {

class Caller : public engine::Behaviour {
public:
    std::vector<uint64_t> ticks;  // frames in which Tick ran
    // Tests copy this pointer before destroying the component, so the count can still be read
    // afterwards.
    std::shared_ptr<int> tickCount = std::make_shared<int>(0);  // outlives the component
    int boom = 0;
    // Delayed calls find their method by the names in this table; a name that is not listed is
    // refused.
    static void Methods(engine::MethodTable& m) {
        m.add("Tick", &Caller::Tick);
        m.add("StopMe", &Caller::StopMe);
        m.add("Boom", &Caller::Boom);
    }
    void Tick() {
        ticks.push_back(engine::Time::frameCount());
        ++*tickCount;
    }
    void StopMe() {
        Tick();
        CancelInvoke("StopMe");
    }
    void Boom() {
        // Counted before the throw, so the number shows calls made and not calls completed.
        ++boom;
        throw std::runtime_error("boom");
    }
    std::function<void(Caller&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

using Frames = std::vector<uint64_t>;

struct DelayedCalls : ::testing::Test {
    // The world must be declared before c, which is created inside it.
    World w;
    Caller& c = w.Create("Caller").AddComponent<Caller>();
};

}  // namespace

TEST_F(DelayedCalls, ADelayEndsOnTheFrameItReads) {
    // A call runs on the first 0.1 s frame whose time reaches the delay: 0.25 waits for frame 3.
    // Delays of 0.3 and 0.7 must land on frames 3 and 7 without slipping by one through float
    // rounding, and zero or negative delays run on frame 1.
    const struct {
        float delay;
        uint64_t frame;
    } cases[] = {{0.0f, 1}, {-1.0f, 1}, {0.1f, 1}, {0.25f, 3}, {0.3f, 3}, {0.7f, 7}, {1.0f, 10}};
    for (const auto& k : cases) {
        World local;
        Caller& lc = local.Create("C").AddComponent<Caller>();
        lc.Invoke("Tick", k.delay);
        EXPECT_TRUE(lc.IsInvoking("Tick"));
        local.StepFrames(12, 0.1f);
        // The braces make a list holding one frame number; parentheses would make a vector of that
        // many zeros.
        EXPECT_EQ(lc.ticks, Frames{k.frame}) << k.delay;
        EXPECT_FALSE(lc.IsInvoking("Tick"));
    }
}

TEST_F(DelayedCalls, ADelayOfZeroRunsInTheNextFramesPassNotThisOne) {
    w.StepFrames(1);
    c.onUpdate = [](Caller& self) {
        self.Invoke("Tick", 0.0f);
        // Cleared so that the call is asked for once and not again in every later Update.
        self.onUpdate = nullptr;
    };
    w.StepFrames(1);  // frame 2: Update asks, the delayed-call pass of this frame does not run it
    EXPECT_TRUE(c.ticks.empty());
    w.StepFrames(1);
    EXPECT_EQ(c.ticks, Frames{3});
}

TEST_F(DelayedCalls, RepeatingCallsRunFirstThenEveryInterval) {
    c.InvokeRepeating("Tick", 0.0f, 0.5f);
    w.StepFrames(16, 0.1f);
    // Repeats are counted from the request and not from the first run: they fall due at 0.5, 1.0
    // and 1.5 s, hence frames 5, 10 and 15 and not 6, 11 and 16.
    EXPECT_EQ(c.ticks, (Frames{1, 5, 10, 15}));
    c.CancelInvoke("Tick");
    EXPECT_FALSE(c.IsInvoking("Tick"));
    w.StepFrames(10, 0.1f);
    EXPECT_EQ(c.ticks.size(), 4u);
}

TEST_F(DelayedCalls, AnIntervalThatIsNotAboveZeroIsRefused) {
    // NaN is neither above nor below zero, so it needs its own row. Each refusal warns once and
    // leaves nothing pending.
    for (float interval : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        c.InvokeRepeating("Tick", 0.0f, interval);
        EXPECT_FALSE(c.IsInvoking());
    }
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 3);
    w.StepFrames(3);
    EXPECT_TRUE(c.ticks.empty());
}

TEST_F(DelayedCalls, AnUnknownMethodIsRefusedWithAWarning) {
    c.Invoke("NoSuchMethod", 0.0f);
    EXPECT_FALSE(c.IsInvoking());
    EXPECT_TRUE(w.log().Contains("NoSuchMethod"));
    coretest::Traced& plain = w.Create("Plain").AddComponent<coretest::Traced>();  // a class without a table
    plain.Invoke("Tick", 0.0f);
    EXPECT_FALSE(plain.IsInvoking());
}

TEST_F(DelayedCalls, CancelStopsOneNameOrAll) {
    c.InvokeRepeating("Tick", 0.1f, 0.1f);
    c.Invoke("Boom", 0.5f);
    c.CancelInvoke("Boom");
    EXPECT_TRUE(c.IsInvoking("Tick"));
    EXPECT_FALSE(c.IsInvoking("Boom"));
    w.StepFrames(2, 0.1f);
    // Without a name, every pending call is dropped. Tick had run on frames 1 and 2, and the ten
    // further frames pass the 0.5 s at which Boom would have been due.
    c.CancelInvoke();
    EXPECT_FALSE(c.IsInvoking());
    w.StepFrames(10, 0.1f);
    EXPECT_EQ(c.ticks.size(), 2u);
    EXPECT_EQ(c.boom, 0);
}

TEST_F(DelayedCalls, ARepeatingCallMayCancelItself) {
    c.InvokeRepeating("StopMe", 0.0f, 0.1f);
    w.StepFrames(5, 0.1f);
    // Cancelling from inside the call also prevents the next repeat from being queued.
    EXPECT_EQ(c.ticks, Frames{1});
}

TEST_F(DelayedCalls, PendingCallsSurviveDisableAndDeactivation) {
    c.Invoke("Tick", 0.3f);
    // Two pending calls may share a name: the single one runs on frame 3, the repeating one on
    // frames 5 and 10 and stays pending. Neither disabling nor deactivation holds them up.
    c.InvokeRepeating("Tick", 0.5f, 0.5f);
    c.SetEnabled(false);
    c.object().SetActive(false);
    w.StepFrames(10, 0.1f);
    EXPECT_EQ(c.ticks, (Frames{3, 5, 10}));
    EXPECT_TRUE(c.IsInvoking("Tick"));
}

TEST_F(DelayedCalls, PendingCallsAreDroppedWhenTheComponentIsDestroyed) {
    const struct {
        const char* name;
        std::function<void(Caller&)> destroy;
    } cases[] = {
        {"component", [](Caller& k) { engine::Destroy(k); }},
        {"object", [](Caller& k) { engine::Destroy(k.object()); }},
        {"parent", [](Caller& k) { engine::Destroy(*k.object().parentObject()); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        World local;
        auto& parent = local.Create("Parent");
        Caller& lc = local.Create("C", &parent.transform()).AddComponent<Caller>();
        auto& survivor = local.Create("Other").AddComponent<Caller>();
        lc.InvokeRepeating("Tick", 0.0f, 0.1f);
        survivor.InvokeRepeating("Tick", 0.0f, 0.1f);
        std::shared_ptr<int> count = lc.tickCount;
        local.StepFrames(2, 0.1f);
        k.destroy(lc);
        local.StepFrames(5, 0.1f);  // the destroy waits for the end of frame 3
        // Two ticks come before the request and one more in frame 3, whose delayed calls run ahead
        // of the destroy. The survivor ticks in all 2 + 5 frames.
        EXPECT_EQ(*count, 3);
        EXPECT_EQ(survivor.ticks.size(), 7u);
    }
}

TEST_F(DelayedCalls, DelayedCallsCountScaledTime) {
    c.Invoke("Tick", 0.0f);
    c.Invoke("Tick", 0.2f);
    w.engine().SetTimeScale(0);
    w.StepFrames(10, 0.1f);
    EXPECT_EQ(c.ticks, Frames{1});  // a zero delay runs at the next frame even at time scale 0
    // No scaled time has passed so far, so the 0.2 s call still needs its full delay: at 0.05 s a
    // frame that takes four frames, ending on frame 14.
    w.engine().SetTimeScale(0.5f);
    w.StepFrames(4, 0.1f);
    EXPECT_EQ(c.ticks, (Frames{1, 14}));
}

TEST_F(DelayedCalls, AMethodThatThrowsIsLoggedAndKeepsRepeating) {
    c.InvokeRepeating("Boom", 0.0f, 0.1f);
    // An exception ends only that one run; each of the three is logged, and the repeat stays
    // scheduled.
    w.StepFrames(3, 0.1f);
    EXPECT_EQ(c.boom, 3);
    EXPECT_EQ(w.log().Count("boom"), 3);
    EXPECT_TRUE(c.IsInvoking("Boom"));
}
