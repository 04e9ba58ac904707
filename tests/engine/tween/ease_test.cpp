/*
 * Checks the easing curves at sample points, at both ends and by name. The table kCases pairs a
 * curve and a time with the value its formula gives, and EaseValue must come close to it. Two
 * tests walk the enum from 0 up to InOutBounce by casting integers, so a curve added after
 * InOutBounce would escape them until their bound is moved.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The expected value is a double so that the formulas in the table carry less rounding error than
// the float result they are compared with.
struct EaseCase {
    engine::Ease ease;
    float t;
    double expected;
};

// Values worked out from each curve's formula by hand (or with the formula written out here).
const EaseCase kCases[] = {
    {engine::Ease::Linear, 0.3f, 0.3},
    {engine::Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
    {engine::Ease::OutSine, 0.5f, std::sin(kPi / 4)},
    {engine::Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
    {engine::Ease::InOutSine, 0.5f, 0.5},
    {engine::Ease::InQuad, 0.5f, 0.25},
    {engine::Ease::OutQuad, 0.5f, 0.75},
    {engine::Ease::OutQuad, 0.25f, 0.4375},
    {engine::Ease::InOutQuad, 0.25f, 0.125},
    {engine::Ease::InOutQuad, 0.75f, 0.875},
    {engine::Ease::InCubic, 0.5f, 0.125},
    {engine::Ease::OutCubic, 0.5f, 0.875},
    {engine::Ease::InOutCubic, 0.25f, 0.0625},
    {engine::Ease::InQuart, 0.5f, 0.0625},
    {engine::Ease::OutQuart, 0.5f, 0.9375},
    {engine::Ease::InOutQuart, 0.75f, 1 - 0.5 * 0.0625},
    {engine::Ease::InQuint, 0.5f, 0.03125},
    {engine::Ease::OutQuint, 0.5f, 0.96875},
    {engine::Ease::InOutQuint, 0.25f, 16 * std::pow(0.25, 5)},
    {engine::Ease::InExpo, 0.5f, std::pow(2.0, -5)},
    {engine::Ease::OutExpo, 0.5f, 1 - std::pow(2.0, -5)},
    {engine::Ease::InOutExpo, 0.25f, std::pow(2.0, -5) / 2},
    {engine::Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
    {engine::Ease::OutCirc, 0.5f, std::sqrt(0.75)},
    {engine::Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75)) / 2},
    {engine::Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
    {engine::Ease::OutBack, 0.5f, 1 - 2.70158 * 0.125 + 1.70158 * 0.25},
    {engine::Ease::InElastic, 0.5f, -std::pow(2.0, -5) * std::sin((5 - 10.75) * 2 * kPi / 3)},
    {engine::Ease::OutElastic, 0.5f, std::pow(2.0, -5) * std::sin((5 - 0.75) * 2 * kPi / 3) + 1},
    {engine::Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
    {engine::Ease::OutBounce, 0.2f, 7.5625 * 0.04},
    {engine::Ease::InBounce, 0.5f, 1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
    {engine::Ease::InOutBounce, 0.25f, (1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)) / 2},
};

TEST(Ease, ValuesAtSamplePointsMatchTheirFormulas) {
    // For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. OutBounce is made of separate
    // arcs: 0.2 falls in the first, which ends at 1 / 2.75, and 0.5 in the second, centred on 1.5
    // / 2.75.
    for (const auto& c : kCases) {
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5)
            << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(engine::Ease::InOutBounce); ++i) {
        const auto e = static_cast<engine::Ease>(i);
        // The tolerance is wider than for the samples because exponential formulas only come near
        // their ends: 2 to the power -10 is about 0.00098.
        EXPECT_NEAR(engine::EaseValue(e, 0.0f), 0.0, 1e-3) << engine::EaseName(e);
        EXPECT_NEAR(engine::EaseValue(e, 1.0f), 1.0, 1e-3) << engine::EaseName(e);
    }
}

TEST(Ease, UnsetIsQuadraticOutAndBackUsesOvershoot) {
    // OutQuad gives the same value here: 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(engine::EaseValue(engine::Ease::Unset, 0.5f), 0.75f);
    // With no overshoot the back curve is a plain cubic.
    EXPECT_NEAR(engine::EaseValue(engine::Ease::InBack, 0.5f, 0.0f), 0.125, 1e-6);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i <= static_cast<int>(engine::Ease::InOutBounce); ++i) {
        const auto e = static_cast<engine::Ease>(i);
        // For Linear itself the comparison below proves nothing, as parsed already holds that
        // value; the returned true covers that case.
        engine::Ease parsed = engine::Ease::Linear;
        ASSERT_TRUE(engine::ParseEase(engine::EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    engine::Ease untouched = engine::Ease::InSine;
    // Names are matched with regard to case, and a failed parse leaves the output alone.
    EXPECT_FALSE(engine::ParseEase("outquad", untouched));
    EXPECT_EQ(untouched, engine::Ease::InSine);
}

}  // namespace
