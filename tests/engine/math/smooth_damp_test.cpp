// The critically damped spring of the engine's math: the vector form judges overshoot on the whole
// vector and clamps the damp time as the scalar form does.
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
namespace math = engine::math;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TEST(SmoothDampVector, ConvergesWithoutPassingTheTarget) {
    const Vector3 start(0.0f), target(3.0f, -4.0f, 12.0f);
    Vector3 p = start, v(0.0f);
    float last = math::Distance(p, target);
    for (int i = 0; i < 180; ++i) {
        p = math::SmoothDamp(p, target, v, 0.2f, 1.0f / 60.0f);
        const float d = math::Distance(p, target);
        ASSERT_LE(d, last + 1e-6f) << "frame " << i;
        ASSERT_LE(math::Dot(target - start, p - target), 0.0f) << "frame " << i << ": past the target";
        last = d;
    }
    EXPECT_LT(last, 1e-3f);
}

TEST(SmoothDampVector, OvershootIsJudgedOnTheWholeVector) {
    struct Case {
        const char* name;
        Vector3 current, target, velocity;
        bool snaps;
    };
    const Case cases[] = {
        // Moving fast through the target: the result would lie beyond it.
        {"whole step past the target", {0, 0, 0}, {1, 0, 0}, {200, 0, 0}, true},
        // One axis already at its target and moving away (a per-axis test would snap it back),
        // while the whole step has not reached the target.
        {"one axis past, the whole step short", {0, 0, 0}, {10, 0, 0}, {0, -5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 v = c.velocity;
        const Vector3 out = math::SmoothDamp(c.current, c.target, v, 0.3f, 0.1f);
        if (c.snaps) {
            EXPECT_EQ(out, c.target);
            EXPECT_EQ(v, Vector3(0.0f));
        } else {
            EXPECT_LT(out.y, 0.0f) << "the y axis keeps its motion";
            EXPECT_LT(v.y, 0.0f);
            EXPECT_LT(out.x, c.target.x);
        }
    }
}

TEST(SmoothDampVector, ZeroDampTimeAndZeroFrameGiveNoNaN) {
    const Vector3 target(2.0f, 1.0f, -3.0f);
    Vector3 v(0.0f);
    const Vector3 out = math::SmoothDamp(Vector3(0.0f), target, v, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(Finite(out) && Finite(v));
    EXPECT_LT(math::Distance(out, target), 1e-3f) << "a damp time of 0 arrives at once";

    Vector3 w(0.0f);
    EXPECT_EQ(math::SmoothDamp(Vector3(1.0f), target, w, 0.2f, 0.0f), Vector3(1.0f)) << "no time, no move";

    float sv = 0.0f;
    EXPECT_TRUE(std::isfinite(math::SmoothDamp(0.0f, 5.0f, sv, 0.0f, 1.0f / 60.0f)));
}

TEST(SmoothDampVector, SpeedLimitBoundsTheChangeLength) {
    Vector3 v(0.0f);
    const Vector3 target(30.0f, 40.0f, 0.0f);  // 50 m away
    Vector3 p(0.0f);
    for (int i = 0; i < 60; ++i) p = math::SmoothDamp(p, target, v, 0.1f, 1.0f / 60.0f, 5.0f);
    EXPECT_GT(math::Magnitude(p), 3.0f);
    EXPECT_LT(math::Magnitude(p), 6.0f) << "about 5 m/s along the line for 1 s";
    EXPECT_NEAR(p.y / p.x, 40.0f / 30.0f, 1e-3f) << "the limit keeps the direction";
}
