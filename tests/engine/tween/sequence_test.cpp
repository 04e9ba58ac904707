/*
 * Plays sequences of tweens in a test World and checks values, callbacks and durations at chosen
 * moments. The fixture holds the World, a target object and the floats a and b; To makes a linear
 * tween of a float, and StepTo moves the World on to a given time since the test began. As the
 * tweens are linear, each expected value can be worked out from its place on the timeline.
 * Finished sequences become inactive by themselves, which several tests use as the sign of the
 * end.
 */
#include "engine/tween/tweening.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;

struct SequenceFixture : ::testing::Test {
    // The World must stay declared before obj, whose initialiser uses it; members are initialised
    // in order of declaration.
    engine::testing::World w;
    engine::Object& obj = w.Create("Target");
    float a = 0, b = 0;
    std::vector<std::string> calls;

    // The lambdas keep a reference to v, so v has to outlive the tween.
    Tween To(float& v, float to, float duration) {
        return Tween::Float(obj, [&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
    }
    // The time is counted from the start of the test, not from the last call, so a time already
    // reached does nothing. The half step in the condition keeps rounding errors in elapsed_ from
    // adding a frame.
    void StepTo(float seconds, float dt = 0.05f) {
        while (elapsed_ + dt * 0.5f < seconds) {
            w.StepFrames(1, dt);
            elapsed_ += dt;
        }
    }

private:
    float elapsed_ = 0;
};

// A looping splash: per picture a callback, a fade in, a hold and a fade out.
TEST_F(SequenceFixture, LoopingSplashTimeline) {
    const int n = 4;
    // Each picture takes 2.5 s: 0.75 s in, 1.0 s held and 0.75 s out.
    const float slot = 10.0f / n, fade = 0.3f * slot, hold = slot - 2 * fade;
    int shown = -1, callbacks = 0;
    Sequence seq = Sequence::Create();
    for (int i = 0; i < n; ++i) {
        // The index is captured by value because the loop variable is gone by the time the
        // callback runs.
        seq.AppendCallback([&, i] {
            shown = i;
            ++callbacks;
            a = 0.0f;
        });
        seq.Append(To(a, 1.0f, fade));
        seq.AppendInterval(hold);
        seq.Append(To(a, 0.0f, fade));
    }
    seq.SetLoops(-1);
    EXPECT_FLOAT_EQ(seq.Duration(false), 10.0f);

    StepTo(0.05f);
    EXPECT_EQ(shown, 0);
    EXPECT_NEAR(a, 0.05f / fade, 1e-3);
    StepTo(1.2f);  // holding
    EXPECT_NEAR(a, 1.0f, 1e-5);
    StepTo(2.1f);  // fading out
    // The fade out starts at 0.75 + 1.0 = 1.75 s, so at 2.1 s the value is 1 - 0.35 / 0.75, about
    // 0.53.
    EXPECT_NEAR(a, 1.0f - (2.1f - 1.75f) / fade, 1e-3);
    StepTo(2.6f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(callbacks, 2);
    StepTo(10.1f);  // the second loop begins with picture 0 again
    EXPECT_EQ(shown, 0);
    // The first loop makes four calls, and picture 0 of the second makes the fifth.
    EXPECT_EQ(callbacks, 5);
    EXPECT_NEAR(a, 0.1f / fade, 1e-2);
    StepTo(25.1f);
    // Two full loops make 8 calls, and the third adds those at 20, 22.5 and 25 s.
    EXPECT_EQ(callbacks, 11);
    EXPECT_TRUE(seq.IsActive());
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, JoinInsertIntervalAndCallbacksOnTheTimeline) {
    float c = 0;
    // Join starts b together with a at 0 s. The interval runs from 1.0 to 1.5 s, where the end
    // callback sits, and c runs from 0.25 to 0.75 s. At 0.5 s c is half way to 2, so it is 1.
    // Nothing inserted reaches past 1.5 s, so the length stays at that.
    Sequence seq = Sequence::Create()
                       .Append(To(a, 1.0f, 1.0f))
                       .Join(To(b, 1.0f, 0.5f))
                       .AppendInterval(0.5f)
                       .AppendCallback([&] { calls.push_back("end"); })
                       .Insert(0.25f, To(c, 2.0f, 0.5f))
                       .InsertCallback(0.6f, [&] { calls.push_back("0.6"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    StepTo(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    EXPECT_NEAR(b, 1.0f, 1e-3);
    EXPECT_NEAR(c, 1.0f, 1e-3);
    EXPECT_TRUE(calls.empty());
    StepTo(1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"0.6"});
    EXPECT_NEAR(a, 1.0f, 1e-3);
    EXPECT_NEAR(c, 2.0f, 1e-3);
    StepTo(1.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.6", "end"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, NestedDelayPrependAndChildStartValues) {
    // Each child starts from the value the one before it left.
    Sequence seq = Sequence::Create().Append(To(a, 4.0f, 1.0f)).Append(To(a, 10.0f, 1.0f).SetDelay(0.5f));
    // The interval moves everything after it: a runs to 4 from 0.5 to 1.5 s, waits until 2.0 s,
    // then runs to 10 by 3.0 s. At 2.5 s it is half way from 4 to 10, at 7.
    seq.PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);
    StepTo(1.0f);
    EXPECT_NEAR(a, 2.0f, 1e-3);
    StepTo(1.75f);  // inside the nested delay
    EXPECT_NEAR(a, 4.0f, 1e-3);
    StepTo(2.5f);
    EXPECT_NEAR(a, 7.0f, 1e-3);
}

TEST_F(SequenceFixture, YoyoRunsCallbacksBothWaysAndRestartRewinds) {
    // The second pass runs backwards from 2 s to 4 s, so the callback at 1 s is crossed again at 3
    // s, and both values end where they began.
    Sequence yo = Sequence::Create()
                      .Append(To(a, 1.0f, 1.0f))
                      .AppendCallback([&] { calls.push_back("mid"); })
                      .Append(To(b, 1.0f, 1.0f))
                      .SetLoops(2, LoopType::Yoyo);
    StepTo(1.5f);
    EXPECT_EQ(calls.size(), 1u);
    StepTo(2.5f);  // back over the midpoint
    EXPECT_NEAR(b, 0.5f, 1e-3);
    StepTo(3.5f);
    EXPECT_EQ(calls.size(), 2u);
    StepTo(4.1f);
    EXPECT_FALSE(yo.IsActive());
    EXPECT_NEAR(a, 0.0f, 1e-3);
    EXPECT_NEAR(b, 0.0f, 1e-3);
}

TEST_F(SequenceFixture, RestartLoopRewindsChildrenBeforeReplaying) {
    Sequence seq = Sequence::Create().Append(To(a, 1.0f, 1.0f)).Append(To(b, 1.0f, 1.0f)).SetLoops(2);
    StepTo(1.9f);
    EXPECT_NEAR(b, 0.9f, 1e-3);
    StepTo(2.5f);  // second loop: b is back at its start, a half way again
    EXPECT_NEAR(b, 0.0f, 1e-3);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    StepTo(4.1f);
    EXPECT_NEAR(a, 1.0f, 1e-3);
    EXPECT_NEAR(b, 1.0f, 1e-3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, KillCompletingRunsToTheEndAndFiresWhatIsLeft) {
    int completes = 0;
    Sequence seq = Sequence::Create()
                       .Append(To(a, 1.0f, 1.0f))
                       .AppendCallback([&] { calls.push_back("cb"); })
                       .Append(To(b, 3.0f, 1.0f))
                       .OnComplete([&] { ++completes; });
    StepTo(0.5f);
    seq.Kill(true);
    // Completing sets both children to their end values at once, though b had not begun.
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(completes, 1);
    // Time goes on to show that the killed sequence does not fire its callback again.
    StepTo(3.0f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceFixture, PlayBackwardsOnAFreshSequenceRunsEndToStart) {
    Sequence seq = Sequence::Create().Append(To(a, 1.0f, 1.0f)).Append(To(b, 1.0f, 1.0f));
    // Playing a fresh sequence backwards begins at its end, 2 s. After 0.5 s it stands at 1.5 s,
    // where a is complete and b is half way.
    seq.PlayBackwards();
    StepTo(0.5f);
    EXPECT_NEAR(a, 1.0f, 1e-3);
    EXPECT_NEAR(b, 0.5f, 1e-3);
    StepTo(2.1f);
    EXPECT_NEAR(a, 0.0f, 1e-3);
    EXPECT_NEAR(b, 0.0f, 1e-3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, InstantTweensAreSetWhenCrossedAndRewoundOnRestart) {
    a = 5.0f;
    // The tween of no length is crossed at 0.5 s and again at 1.5 s; the loop starts over at 1.0
    // s.
    Sequence seq = Sequence::Create().AppendInterval(0.5f).Append(To(a, 9.0f, 0.0f)).AppendInterval(0.5f).SetLoops(2);
    StepTo(0.4f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    StepTo(0.6f);
    EXPECT_FLOAT_EQ(a, 9.0f);
    StepTo(1.2f);  // the second loop rewound it to its start value
    EXPECT_FLOAT_EQ(a, 5.0f);
    StepTo(1.6f);
    EXPECT_FLOAT_EQ(a, 9.0f);
}

struct Holder : engine::Component {
    float v = 0;
};

TEST_F(SequenceFixture, ChildWithDestroyedTargetIsSkipped) {
    auto& gone = w.Create("Gone");
    auto& h = gone.AddComponent<Holder>();
    engine::Ref<Holder> ref(h);
    // The lambdas hold a Ref, as a plain reference to the component would dangle once its object
    // is destroyed.
    Tween child = Tween::Float(h, [ref] { return ref->v; }, [ref](float x) { ref->v = x; }, 1.0f, 1.0f);
    Sequence seq = Sequence::Create().Append(child).Join(To(a, 1.0f, 1.0f));
    StepTo(0.3f);
    engine::Destroy(gone);
    // The joined tween of a must still run its full second after the other child has lost its
    // target.
    StepTo(1.1f);
    EXPECT_NEAR(a, 1.0f, 1e-3);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(SequenceFixture, RefusesStartedOrNestedTweensAndChangesAfterStart) {
    Tween running = To(a, 1.0f, 1.0f);
    StepTo(0.1f);
    // This tween has already run for 0.1 s, so the sequence refuses it and logs that, and stays
    // usable.
    Sequence seq = Sequence::Create().Append(running);
    EXPECT_TRUE(w.log().Contains("Sequence: that tween cannot be added"));
    Tween fresh = To(b, 1.0f, 1.0f);
    seq.Append(fresh);
    Sequence other = Sequence::Create().Append(fresh);  // already in seq
    EXPECT_EQ(w.log().Count("Sequence: that tween cannot be added"), 2);
    StepTo(0.2f);
    seq.AppendInterval(1.0f);
    EXPECT_TRUE(w.log().Contains("Sequence: cannot be changed once it has started"));
    // Only the tween added before the start counts; the refused interval adds no length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    other.Kill();
}

}  // namespace
