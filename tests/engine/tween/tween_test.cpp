/*
 * Checks how tweens move a float over simulated frames: easing, loops, delay, direction, pausing,
 * killing, callbacks and failure. Most tests build a tween through the fixture, advance the world
 * by fixed frames, then compare the float and the handle's state with results worked out by hand.
 * The getter supplies the start and the setter receives the eased value, so the float must hold
 * the wanted start before the first update. Frames normally do the writing, while From, Restart
 * and Kill(true) write at once.
 */
#include "engine/tween/tweening.h"

#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;

constexpr float kDt = 0.1f;

// A world, an object to key tweens by and a float to animate.
struct TweenFixture : ::testing::Test {
    engine::testing::World w;
    // Must stay below w: members are initialised in declaration order, and this one is created by
    // the world.
    engine::Object& obj = w.Create("Target");
    float value = 0.0f;

    // Both lambdas work on the fixture's value, so two live tweens from here would overwrite each
    // other; tests end one before starting the next.
    Tween FloatTo(float to, float duration) {
        return Tween::Float(obj, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    void Step(int frames = 1) { w.StepFrames(frames, kDt); }
};

TEST_F(TweenFixture, DefaultEaseIsQuadraticOutOnScaledTime) {
    Tween t = FloatTo(10.0f, 1.0f);
    EXPECT_EQ(value, 0.0f);  // nothing happens before the first tween update
    Step(5);
    // Quadratic out at half time gives 1 - 0.5 * 0.5 = 0.75 of the way, hence 7.5.
    EXPECT_NEAR(value, 7.5f, 1e-3);
    Step(5);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

// Scaled time adds 0.2 s, then nothing, then 2 * 0.05 s, giving 0.3. The unscaled tween counts all
// five of the first frames and reaches 0.5.
TEST_F(TweenFixture, TimeScaleZeroHoldsUnlessUnscaled) {
    float other = 0.0f;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::Float(obj, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Step(2);
    engine::Time::timeScale(0.0f);
    Step(3);
    EXPECT_NEAR(value, 0.2f, 1e-4);
    EXPECT_NEAR(other, 0.5f, 1e-4);
    engine::Time::timeScale(0.5f);
    Step(2);
    EXPECT_NEAR(value, 0.3f, 1e-4);
}

struct LoopCase {
    const char* name;
    // -1 repeats without end, and 0 plays a single loop.
    int loops;
    LoopType type;
    float seconds;   // played, with a linear ease over 1 s loops from 0 to 1
    float expected;
    bool active;
};

// Yoyo runs every second loop backwards: at 7.2 s seven loops are done and the eighth is 0.2 on
// its way down, so 0.8. Incremental starts a loop where the last one ended: at 2.4 s that is 2 +
// 0.4.
TEST_F(TweenFixture, LoopTable) {
    const LoopCase cases[] = {
        {"restart mid second loop", 2, LoopType::Restart, 1.3f, 0.3f, true},
        {"restart done", 2, LoopType::Restart, 2.5f, 1.0f, false},
        {"yoyo going back", 2, LoopType::Yoyo, 1.3f, 0.7f, true},
        {"yoyo done at start", 2, LoopType::Yoyo, 2.2f, 0.0f, false},
        {"yoyo three loops ends at end", 3, LoopType::Yoyo, 3.5f, 1.0f, false},
        {"incremental third loop", 3, LoopType::Incremental, 2.4f, 2.4f, true},
        {"incremental done", 3, LoopType::Incremental, 4.0f, 3.0f, false},
        {"infinite restart", -1, LoopType::Restart, 7.2f, 0.2f, true},
        {"infinite yoyo", -1, LoopType::Yoyo, 7.2f, 0.8f, true},
        {"infinite incremental", -1, LoopType::Incremental, 4.5f, 4.5f, true},
        {"zero loops is one", 0, LoopType::Restart, 1.5f, 1.0f, false},
    };
    for (const auto& c : cases) {
        value = 0.0f;
        Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // Rounded, not truncated: 1.3f / 0.1f can come out just under 13, and a plain cast would
        // then lose a frame.
        Step(static_cast<int>(std::lround(c.seconds / kDt)));
        EXPECT_NEAR(value, c.expected, 1e-3) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
        // Infinite cases are still running here and would keep writing value during the next case.
        t.Kill();
    }
}

// Three loops report only two step completions, because the end of the last loop is reported
// through OnComplete instead. The loops take 1.5 s and 2 s are played, so the spare frames would
// expose a repeated callback.
TEST_F(TweenFixture, StepCompleteOncePerLoopAndCompleteOnce) {
    int steps = 0, completes = 0, kills = 0;
    FloatTo(1.0f, 0.5f)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    Step(20);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

// Without a usable duration, elapsed time cannot tell how many loops have passed, so an update
// finishes exactly one. Three updates of an incremental 0 to 1 tween therefore end at 3.
TEST_F(TweenFixture, ZeroOrNonFiniteDurationLoopsOncePerUpdate) {
    for (float d : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        int steps = 0;
        value = 0.0f;
        Tween t = FloatTo(1.0f, d).SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
        Step(3);
        EXPECT_EQ(steps, 3);
        EXPECT_FLOAT_EQ(value, 3.0f);  // the end of the third loop
        EXPECT_TRUE(t.IsActive());
        t.Kill();
    }
    int completes = 0;
    // Two loops need two updates, even at zero length, so the first step must not complete the
    // tween.
    FloatTo(5.0f, 0.0f).SetLoops(2).OnComplete([&] { ++completes; });
    Step();
    EXPECT_EQ(completes, 0);
    Step();
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenFixture, LongFrameOverShortLoopsSkipsWholeLoopsWithoutHanging) {
    Tween t = FloatTo(1.0f, 1e-9f).SetEase(Ease::Linear).SetLoops(-1);
    // This frame spans about 1e12 loops, far too many to walk one by one. Where it lands inside a
    // loop depends on rounding, so only the range is checked.
    w.StepFrames(1, 1000.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
    t.Kill();
    value = 0.0f;
    // Fifty loops of 0.01 s last 0.5 s: the first frame covers about ten of them, and the next ten
    // frames run well past the end.
    Tween finite = FloatTo(1.0f, 0.01f).SetLoops(50, LoopType::Yoyo);
    Step();
    EXPECT_TRUE(finite.IsActive());
    Step(10);
    EXPECT_FALSE(finite.IsActive());
    EXPECT_FLOAT_EQ(value, 0.0f);  // an even number of yoyo loops ends at the start
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
    int completes = 0;
    Tween a = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Step(3);
    // A plain kill leaves the value where the last frame put it and skips OnComplete; Kill(true)
    // below jumps to the end value and runs it.
    a.Kill();
    Step(3);
    EXPECT_NEAR(value, 3.0f, 1e-3);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = FloatTo(20.0f, 1.0f).OnComplete([&] { ++completes; });
    Step(2);
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(completes, 1);
    b.Kill(true);  // a second kill does nothing
    EXPECT_EQ(completes, 1);
}

// Tweens are looked up by the target they were made with, not by the variable they write. Kill
// returns how many it ended, and the tween keyed to the other object keeps running.
TEST_F(TweenFixture, KillEveryTweenOfATarget) {
    auto& other = w.Create("Other");
    float a = 0, b = 0, c = 0;
    int completes = 0;
    Tween::Float(obj, [&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween::Float(obj, [&] { return b; }, [&](float v) { b = v; }, 1.0f, 2.0f).OnComplete([&] { ++completes; });
    Tween keep = Tween::Float(other, [&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f);
    Step();
    EXPECT_TRUE(engine::tween::IsTweening(obj));
    EXPECT_EQ(engine::tween::Kill(obj), 2);
    EXPECT_FALSE(engine::tween::IsTweening(obj));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(completes, 0);

    Tween::Float(obj, [&] { return a; }, [&](float v) { a = v; }, 5.0f, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_EQ(engine::tween::Kill(obj, true), 1);  // also before its first update
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(completes, 1);
}

struct Counter : engine::Component {
    float v = 0;
};

// OnComplete, OnKill and OnUpdate share one counter, so a stray call of any kind shows up. Two
// frames give 2, the frame in which the object is destroyed still updates and gives 3, and the
// death itself adds nothing.
TEST_F(TweenFixture, TargetDestroyedMidTweenDiesSilently) {
    auto& victim = w.Create("Victim");
    auto& counter = victim.AddComponent<Counter>();
    // The lambdas hold this handle instead of a plain reference, and it also serves later as the
    // target that is already dead.
    engine::Ref<Counter> ref(counter);
    int callbacks = 0;
    Tween t = Tween::Float(counter, [ref] { return ref->v; }, [ref](float v) { ref->v = v; }, 1.0f, 1.0f)
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; })
                  .OnUpdate([&] { ++callbacks; });
    Step(2);
    EXPECT_EQ(callbacks, 2);
    engine::Destroy(victim);
    Step(1);  // destroyed at the end of this frame
    EXPECT_FALSE(t.IsActive());
    Step(15);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
    // Every call on the dead handle is harmless.
    t.Kill(true);
    t.PlayBackwards();
    t.Restart();
    t.SetEase(Ease::InBack).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    // A tween made for an already dead target is inactive from the start.
    Tween late = Tween::Float(ref, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenFixture, DelayCapturesTheStartWhenItEnds) {
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(3);
    EXPECT_FALSE(t.IsStarted());
    value = 4.0f;  // changed during the delay: the tween starts from here
    Step(3);  // 0.5 s of delay, then 0.1 s of tween
    EXPECT_TRUE(t.IsStarted());
    // The start is read as 4 when the delay ends, so 0.1 s of tween gives 4 + 0.1 * (10 - 4) =
    // 4.6.
    EXPECT_NEAR(value, 4.6f, 1e-3);
}

TEST_F(TweenFixture, RelativeAndFrom) {
    value = 2.0f;
    // A relative target is added to the start: 2 + 3 = 5.
    FloatTo(3.0f, 1.0f).SetRelative();
    Step(10);
    EXPECT_FLOAT_EQ(value, 5.0f);

    value = 2.0f;
    // From without a value swaps the ends: the tween jumps to 8 and runs back to the 2 it found,
    // passing 5 half way.
    FloatTo(8.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(value, 8.0f);  // written at once
    Step(5);
    EXPECT_NEAR(value, 5.0f, 1e-3);
    Step(5);
    EXPECT_FLOAT_EQ(value, 2.0f);

    value = 0.5f;
    // From with a value replaces only the start, so the current 0.5 plays no part: 0.2 + 0.5 * 0.8
    // = 0.6.
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).From(0.2f);
    EXPECT_FLOAT_EQ(value, 0.2f);
    Step(5);
    EXPECT_NEAR(value, 0.6f, 1e-3);
}

// Reaching the start while playing backwards counts as completing: OnComplete runs once and the
// tween ends. After one frame the position is 0.9, so 1 + 0.9 * 4 = 4.6.
TEST_F(TweenFixture, PlayBackwardsOnAFreshTweenRunsEndToStart) {
    value = 1.0f;
    int completes = 0;
    Tween t = FloatTo(5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    t.PlayBackwards();
    Step();
    EXPECT_NEAR(value, 4.6f, 1e-3);  // began at the end value
    Step(9);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// A change of direction keeps the current position: 0.4 s forward, 0.2 s back and 0.1 s forward
// leave it at 0.3 s, or 3.
TEST_F(TweenFixture, PlayBackwardsMidWayReturnsToStart) {
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(4);
    t.PlayBackwards();
    EXPECT_TRUE(t.IsBackwards());
    Step(2);
    EXPECT_NEAR(value, 2.0f, 1e-3);
    t.PlayForward();
    Step(1);
    EXPECT_NEAR(value, 3.0f, 1e-3);
    t.PlayBackwards();
    Step(10);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, PauseHoldsAndPlayResumes) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Step(2);
    t.Pause();
    Step(5);
    EXPECT_NEAR(value, 0.2f, 1e-4);
    // A paused tween still counts as active; only IsPlaying tells the two states apart.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(1);
    EXPECT_NEAR(value, 0.3f, 1e-4);
}

TEST_F(TweenFixture, KeptTweenCanRestartAndPlayBackAfterCompleting) {
    // With auto kill off the finished tween stays usable; with it on, the later calls would reach
    // a dead handle.
    Tween t = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(6);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(value, 1.0f);
    t.PlayBackwards();
    Step(2);
    // 0.2 s back out of 0.5 s leaves 0.6 of the way.
    EXPECT_NEAR(value, 0.6f, 1e-3);
    // Restart writes the start value without waiting for a frame and also turns the direction
    // forward again.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(1);
    EXPECT_NEAR(value, 0.2f, 1e-3);
    EXPECT_FALSE(t.IsBackwards());
}

// The first tween ends in frame two and its callback creates the second, which must not advance in
// that same frame: value is still 1 there and 0.5 one frame later.
TEST_F(TweenFixture, CallbacksMayKillAndCreateTweens) {
    Tween second;
    Tween first = FloatTo(1.0f, 0.2f);
    first.OnComplete([&] {
        first.Kill();  // already ending: harmless
        second = FloatTo(0.0f, 0.2f).SetEase(Ease::Linear);
    });
    Tween selfKill = Tween::DelayedCall(0.0f, [] {});
    selfKill.OnUpdate([&] { selfKill.Kill(); });
    Step(2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(second.IsActive());
    Step(1);  // the tween made in the callback starts with the next frame
    EXPECT_NEAR(value, 0.5f, 1e-3);
    EXPECT_FALSE(selfKill.IsActive());
}

// The setter throws on its first write. The other tween, created after it, must still get its
// updates.
TEST_F(TweenFixture, ExceptionInASetterIsLoggedAndEndsThatTweenOnly) {
    Tween bad = Tween::Float(obj, [] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f);
    Tween good = FloatTo(1.0f, 1.0f);
    Step(2);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_TRUE(w.log().Contains("boom"));
    EXPECT_GT(value, 0.0f);
}

TEST_F(TweenFixture, DelayedCallAndLibraryDefaultEase) {
    int calls = 0;
    // Three frames make 0.3 s, short of 0.35; the fourth reaches 0.4 and fires the call.
    Tween::DelayedCall(0.35f, [&] { ++calls; });
    Step(3);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);

    // Applies to tweens created afterwards without SetEase: half time now gives 0.5, where
    // quadratic out would give 0.75.
    engine::TweenManager::Current()->defaults().ease = Ease::Linear;
    FloatTo(1.0f, 1.0f);
    Step(5);
    EXPECT_NEAR(value, 0.5f, 1e-3);
}

// Uses plain TEST so that no world is set up. The returned handle is inactive, and even a
// completing kill must not call the setter.
TEST(TweenWithoutEngine, GivesAnInactiveHandle) {
    float v = 0;
    Tween t = Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
