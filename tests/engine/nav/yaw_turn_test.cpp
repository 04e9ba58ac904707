#include "engine/nav/internal/yaw_turn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;
namespace nav = engine::nav_internal;

// Yaw of a rotation's forward in degrees, (-180, 180].
float YawOf(const Quaternion& q) {
    const Vector3 f = q * math::Forward;
    return std::atan2(f.x, f.z) * math::Rad2Deg;
}

float YawGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// The cheap yaw turn lands where the general turn toward a look rotation does: the short way
// round (also across +-180 and across 0/360 with a negative quaternion), by the allowed step.
TEST(YawTurn, TurnsAsTheGeneralRotateTowards) {
    struct Case {
        float fromYaw, headingYaw, maxDegrees, expectYaw;
    };
    const Case cases[] = {
        {0, 90, 30, 30},        {0, 90, 120, 90},     {90, 0, 30, 60},        {170, -170, 5, 175},
        {-170, 170, 5, -175},   {179, -179, 5, -179}, {350, 10, 5, -5},       {10, 350, 5, 5},
        {-90, 135, 30, -120},   {45, -100, 45, 0},    {10, 10.1f, 0, 10.1f},  {0, -45, 1, -1},
    };
    for (const Case& c : cases) {
        const Quaternion from = math::Euler(0, c.fromYaw, 0);
        const Vector3 heading(std::sin(c.headingYaw * math::Deg2Rad) * 1.5f, 0,
                              std::cos(c.headingYaw * math::Deg2Rad) * 1.5f);
        const Quaternion got = nav::TurnYawTowards(from, heading.x, heading.z, c.maxDegrees);
        const Quaternion general = math::RotateTowards(from, math::LookRotation(heading), c.maxDegrees);
        EXPECT_LT(YawGap(YawOf(got), c.expectYaw), 1e-3f) << c.fromYaw << " -> " << c.headingYaw;
        EXPECT_LT(YawGap(YawOf(got), YawOf(general)), 1e-3f) << c.fromYaw << " -> " << c.headingYaw;
        EXPECT_TRUE(nav::IsYawOnly(got)) << c.fromYaw << " -> " << c.headingYaw;
        EXPECT_NEAR(std::fabs(got.w * got.w + got.y * got.y), 1.0f, 1e-5f);
    }
}

// Facing the heading already, or not allowed to turn, gives `from` back unchanged (no write).
TEST(YawTurn, LeavesTheRotationAloneWhenThereIsNothingToTurn) {
    const Quaternion facingEast = math::Euler(0, 90, 0);
    const Quaternion a = nav::TurnYawTowards(facingEast, 2.0f, 0.0f, 10.0f);
    EXPECT_EQ(a, facingEast);
    const Quaternion b = nav::TurnYawTowards(facingEast, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(b, facingEast);
    EXPECT_FALSE(nav::IsYawOnly(math::Euler(10, 90, 0)));
}

// An agent that keeps turning the same way (a circle walked for a long time) carries its half yaw
// from turn to turn: it stays within one turn and keeps giving the rotation an uncarried turn gives.
TEST(YawTurn, ACarriedHalfYawStaysWithinOneTurn) {
    Quaternion q = math::Euler(0, 0, 0);
    float half = 0.0f;
    for (int i = 0; i < 20000; ++i) {  // 20000 steps of 9 degrees: 500 turns to the left
        const float heading = YawOf(q) - 90.0f;
        const float hx = std::sin(heading * math::Deg2Rad), hz = std::cos(heading * math::Deg2Rad);
        const Quaternion fresh = nav::TurnYawTowards(q, hx, hz, 9.0f);
        float next = half;
        q = nav::TurnYawTowards(q, half, hx, hz, 9.0f, next);
        half = next;
        ASSERT_LE(std::fabs(half), math::kPi + 1e-4f) << "step " << i;
        ASSERT_LT(YawGap(YawOf(q), YawOf(fresh)), 1e-2f) << "step " << i;
    }
}

}  // namespace
