/*
 * Checks the tweens that rotate, move, scale, punch and shake a Transform by stepping a World and
 * reading the transform back. A tween runs from the moment it is created by a call in tw, even
 * when the returned handle is dropped; the handle serves to set options, to kill the tween or to
 * ask whether it is active. Rotations reached by a tween are compared by angle and not by
 * component, since a quaternion and its negative are the same rotation.
 */
#include "engine/tween/tweening.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::RotateMode;
using engine::Vector3;
namespace math = engine::math;
namespace tw = engine::tween;

struct TransformTweens : ::testing::Test {
    engine::testing::World w;
    engine::Transform& tr = w.Create("Prop").transform();
};

// Angle about local X of a rotation that is (nearly) about X only.
float PitchOf(const Quaternion& q) {
    // Of the two quaternions for one rotation, this takes the one with w not negative, so the
    // angle lies between -180 and 180. Otherwise -91 degrees could come out as 269.
    Quaternion p = q.w < 0 ? -q : q;
    return 2.0f * std::atan2(p.x, p.w) * math::Rad2Deg;
}

TEST_F(TransformTweens, SeesawShortestWayRocksAboutItsLocalXAxis) {
    // Both ends are past -90 degrees of pitch, where Euler angles read back from a quaternion can
    // come out with half turns of yaw and roll. Tweening such angles would twist the board, which
    // the check of its X axis in the loop would catch.
    tr.SetLocalRotation(math::Euler(-91.04f, 0, 0));
    tw::DOLocalRotate(tr, Vector3(-115, 0, 0), 1.2f, RotateMode::Fast)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    // Both start outside the range of the swing, so the first frame replaces them.
    float lowest = 0, highest = -360;
    // At 60 frames a second this is 5 s, more than four swings of 1.2 s, so both ends are reached
    // more than once.
    for (int frame = 0; frame < 300; ++frame) {
        w.StepFrames(1, 1.0f / 60.0f);
        const Quaternion q = tr.localRotation();
        // The board's own X axis never leaves the parent's X axis: no roll, no yaw.
        ASSERT_TRUE(math::Approximately(q * math::Right, math::Right, 1e-4f)) << "frame " << frame;
        const float pitch = PitchOf(q);
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_NEAR(lowest, -115.0f, 0.05f);
    EXPECT_NEAR(highest, -91.04f, 0.05f);
    // Half way of the first swing (0.6 s): the in-out sine is at one half.
    engine::testing::World w2;
    auto& board = w2.Create("Board").transform();
    board.SetLocalRotation(math::Euler(-91.04f, 0, 0));
    tw::DOLocalRotate(board, Vector3(-115, 0, 0), 1.2f).SetEase(Ease::InOutSine);
    w2.StepFrames(6, 0.1f);
    // Half way between -91.04 and -115 is -103.02.
    EXPECT_NEAR(PitchOf(board.localRotation()), -103.02f, 0.01f);
}

TEST_F(TransformTweens, LocalAxisAddSpinsAboutTheOwnAxisAndAccumulates) {
    const Quaternion tilt = math::Euler(10, 30, 0);
    tr.SetLocalRotation(tilt);
    engine::Tween spin = tw::DOLocalRotate(tr, Vector3(0, 0, 1) * 360.0f, 2.0f, RotateMode::LocalAxisAdd)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Restart);
    w.StepFrames(5, 0.1f);
    // After 0.5 s of 2 s the turn is 90 degrees. It stands to the right of tilt in the product,
    // which makes it a turn about the prop's own axis; on the left it would be about the parent's.
    EXPECT_LT(math::Angle(tr.localRotation(), tilt * math::AngleAxis(90, math::Forward)), 0.05f);
    w.StepFrames(20, 0.1f);  // 2.5 s: across a restart, still turning the same way
    EXPECT_LT(math::Angle(tr.localRotation(), tilt * math::AngleAxis(90, math::Forward)), 0.05f);
    EXPECT_TRUE(spin.IsActive());
    // Another writer's change stays: the tween only adds its own turn on top.
    tr.SetLocalRotation(tilt);
    w.StepFrames(5, 0.1f);
    EXPECT_LT(math::Angle(tr.localRotation(), tilt * math::AngleAxis(90, math::Forward)), 0.05f);
    spin.Kill();
    const Quaternion stopped = tr.localRotation();
    w.StepFrames(5, 0.1f);
    EXPECT_EQ(tr.localRotation(), stopped);  // a killed spin leaves the prop where it was
}

TEST_F(TransformTweens, RotateModesAndRelativeEnds) {
    tr.SetLocalRotation(math::Euler(0, 90, 0));
    // As a relative tween the end is the start plus 90, so 180 degrees. Without SetRelative the
    // start would already be the end and nothing would turn.
    tw::DOLocalRotate(tr, Vector3(0, 90, 0), 1.0f).SetEase(Ease::Linear).SetRelative();
    w.StepFrames(10, 0.1f);
    EXPECT_LT(math::Angle(tr.localRotation(), math::Euler(0, 180, 0)), 0.05f);

    tr.SetLocalRotation(math::Identity());
    tw::DOLocalRotate(tr, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    w.StepFrames(1, 0.125f);  // 90 degrees; the shortest way to 720 (= 0) would not move at all
    EXPECT_LT(math::Angle(tr.localRotation(), math::Euler(0, 90, 0)), 0.05f);

    auto& parent = w.Create("Parent").transform();
    parent.SetRotation(math::Euler(0, 45, 0));
    auto& child = w.Create("Child", &parent).transform();
    tw::DORotateQuaternion(child, math::Euler(0, 135, 0), 1.0f);
    // One frame more than the duration needs, so that the rounding of ten steps of 0.1 s cannot
    // leave the tween just short of its end.
    w.StepFrames(11, 0.1f);
    EXPECT_LT(math::Angle(child.rotation(), math::Euler(0, 135, 0)), 0.05f);
    // The end was given in world space, so the parent's 45 degrees come off it: 135 - 45 = 90.
    EXPECT_LT(math::Angle(child.localRotation(), math::Euler(0, 90, 0)), 0.05f);
}

TEST_F(TransformTweens, MoveWorldAndLocalAndAxis) {
    auto& parent = w.Create("Parent").transform();
    parent.SetPosition(Vector3(10, 0, 0));
    auto& child = w.Create("Child", &parent).transform();
    tw::DOMove(child, Vector3(0, 0, 0), 1.0f);
    tw::DOLocalMoveY(tr, 3.0f, 1.0f).SetEase(Ease::Linear);
    w.StepFrames(5, 0.1f);
    EXPECT_NEAR(tr.localPosition().y, 1.5f, 1e-4);
    w.StepFrames(6, 0.1f);
    // DOMove takes a world position: the world origin is -10 on x for a child whose parent stands
    // at 10.
    EXPECT_TRUE(math::Approximately(child.localPosition(), Vector3(-10, 0, 0)));
    EXPECT_TRUE(math::Approximately(tr.localPosition(), Vector3(0, 3, 0)));
}

TEST_F(TransformTweens, UniformScalePulseStaysBetweenStartAndEnd) {
    engine::Tween pulse = tw::DOScale(tr, 1.15f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    float lo = 2, hi = 0;
    // These 100 frames make 5 s, or ten passes of 0.5 s, and each pass spans ten whole frames, so
    // both ends are sampled.
    for (int i = 0; i < 100; ++i) {
        w.StepFrames(1, 0.05f);
        lo = std::min(lo, tr.localScale().x);
        hi = std::max(hi, tr.localScale().x);
        ASSERT_FLOAT_EQ(tr.localScale().x, tr.localScale().y);
    }
    EXPECT_NEAR(lo, 1.0f, 1e-3);
    EXPECT_NEAR(hi, 1.15f, 1e-3);
    // Stopping every tween of the transform without completing, then resetting the scale.
    EXPECT_EQ(tw::Kill(tr), 1);
    // A tween still running would write over this value in the frames below.
    tr.SetLocalScale(Vector3(1));
    w.StepFrames(3, 0.05f);
    EXPECT_EQ(tr.localScale(), Vector3(1));
    EXPECT_FALSE(pulse.IsActive());
}

struct PunchCase {
    Vector3 punch;
    float duration;
    int vibrato;
    float elasticity;
};

TEST_F(TransformTweens, PunchReturnsToStart) {
    const PunchCase cases[] = {
        {Vector3(0.4f), 0.15f, 5, 0.5f},   // a crosshair kick
        {Vector3(0.25f), 0.5f, 10, 1.0f},  // a panel punch
        {Vector3(0, 2, 0), 1.0f, 3, 0.0f},
    };
    for (const auto& c : cases) {
        // Each case needs the same start, since the punch is measured from 1.
        tr.SetLocalScale(Vector3(1.0f));
        engine::Tween t = tw::DOPunchScale(tr, c.punch, c.duration, c.vibrato, c.elasticity);
        float peak = 1.0f, dip = 1.0f;
        const Vector3 dir = math::Normalized(c.punch);
        // The limit of 2 s is well past the longest case, 1 s, and keeps a tween that never ends
        // from hanging the test.
        for (int i = 0; i < 200 && t.IsActive(); ++i) {
            w.StepFrames(1, 0.01f);
            // Measures the scale's change along the direction of the punch, shifted so that 1
            // means no change. Values above 1 follow the punch and values below 1 swing against
            // it.
            const float along = 1.0f + math::Dot(tr.localScale() - Vector3(1.0f), dir);
            peak = std::max(peak, along);
            dip = std::min(dip, along);
        }
        EXPECT_FALSE(t.IsActive());
        // The comparison is exact because a small error left by each punch would add up when an
        // object is punched repeatedly.
        EXPECT_EQ(tr.localScale(), Vector3(1.0f)) << c.duration;
        EXPECT_GT(peak, 1.0f + 0.5f * math::Magnitude(c.punch)) << c.duration;
        // Swings back past the start only with elasticity and room for more than one swing.
        if (c.elasticity > 0.0f && c.vibrato * c.duration >= 3.0f) {
            // Only the second case comes here: 10 * 0.5 = 5. The first gives 5 * 0.15 = 0.75, and
            // the third has no elasticity.
            EXPECT_LT(dip, 1.0f);
        } else {
            EXPECT_GE(dip, 1.0f - 1e-5f);
        }
    }
}

// Each call builds its own World, as the seed is fixed when a World is created. Two runs with one
// seed then start from the same state.
std::vector<Vector3> ShakeSamples(uint64_t seed) {
    engine::testing::WorldOptions o;
    o.seed = seed;
    engine::testing::World w(o);
    auto& t = w.Create("Shaken").transform();
    t.SetLocalPosition(Vector3(1, 2, 3));
    tw::DOShakePosition(t, 0.5f, Vector3(1, 0.5f, 0), 10, 90);
    std::vector<Vector3> out;
    // Sampling lasts 0.6 s, longer than the shake of 0.5 s, so the last sample shows the position
    // after the end.
    for (int i = 0; i < 60; ++i) {
        w.StepFrames(1, 0.01f);
        out.push_back(t.localPosition());
    }
    return out;
}

TEST_F(TransformTweens, ShakeIsSeededBoundedAndReturnsToStart) {
    const auto a = ShakeSamples(7), b = ShakeSamples(7), c = ShakeSamples(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    bool moved = false;
    for (const auto& p : a) {
        const Vector3 off = p - Vector3(1, 2, 3);
        // The strength is given per axis and bounds the offset on that axis; with a strength of 0,
        // z must not move at all.
        EXPECT_LE(std::fabs(off.x), 1.0f + 1e-5f);
        EXPECT_LE(std::fabs(off.y), 0.5f + 1e-5f);
        EXPECT_EQ(off.z, 0.0f);
        moved = moved || math::Magnitude(off) > 0.1f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(a.back(), Vector3(1, 2, 3));
}

TEST_F(TransformTweens, DestroyedTransformEndsItsTweensSilently) {
    auto& obj = w.Create("Gone");
    int completes = 0;
    tw::DOMove(obj.transform(), Vector3(5, 0, 0), 1.0f).OnComplete([&] { ++completes; });
    tw::DOPunchScale(obj.transform(), Vector3(1), 1.0f).OnComplete([&] { ++completes; });
    // Two frames let both tweens get under way before their target goes.
    w.StepFrames(2, 0.1f);
    engine::Destroy(obj);
    // These 2 s go well past the duration of 1 s, so a completion that still fired would be
    // counted.
    w.StepFrames(20, 0.1f);
    EXPECT_EQ(completes, 0);
    // The tweens must also leave the manager, not just stop writing to the transform.
    EXPECT_EQ(engine::TweenManager::Current()->activeCount(), 0);
}

}  // namespace
