/*
 * Runs the tween shortcuts for UI components and checks the properties they write. A panel
 * carrying a rect transform and an image is animated in fixed frames, mostly with linear easing so
 * that midpoints can be worked out by hand. The component passed in is also the key by which its
 * tweens are killed.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/tween/tweening.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Ease;
using engine::Vector2;
namespace tw = engine::tween;

struct UiTweens : ::testing::Test {
    engine::testing::World w;
    engine::Object& panel = w.Create("Panel");
    engine::RectTransform& rt = panel.AddComponent<engine::RectTransform>();
    engine::Image& image = panel.AddComponent<engine::Image>();
    void Step(int n) { w.StepFrames(n, 0.1f); }
};

TEST_F(UiTweens, FadeChangesAlphaOnlyAndColorAllChannels) {
    image.SetColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
    tw::DOFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(image.color().r, 0.2f);
    EXPECT_FLOAT_EQ(image.color().b, 0.6f);
    // The fade is only half done; left alive, it would keep writing alpha against the colour
    // tween.
    tw::Kill(image);
    tw::DOColor(image, Color{1, 1, 1, 1}, 1.0f).SetEase(Ease::Linear);
    Step(10);
    EXPECT_EQ(image.color(), Color::White());
}

TEST_F(UiTweens, CanvasGroupFadeFromAStartValue) {
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.7f);
    // Starts from 0.2, not from the 0.7 set above: 0.2 + 0.5 * 0.8 = 0.6.
    tw::DOFade(group, 1.0f, 1.0f).SetEase(Ease::Linear).From(0.2f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.2f);
    Step(5);
    EXPECT_NEAR(group.alpha(), 0.6f, 1e-4);
}

TEST_F(UiTweens, AnchoredPositionSizeDeltaAndFill) {
    rt.SetAnchoredPosition(Vector2(10, 10));
    tw::DOAnchorPos(rt, Vector2(30, -10), 1.0f).SetEase(Ease::Linear);
    // The expected 150 and 75 at half time rely on an initial size of 100 by 100.
    tw::DOSizeDelta(rt, Vector2(200, 50), 1.0f).SetEase(Ease::Linear);
    image.SetFillAmount(0.0f);
    tw::DOFillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(rt.anchoredPosition().x, 20.0f, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition().y, 0.0f, 1e-3);
    EXPECT_NEAR(rt.sizeDelta().x, 150.0f, 1e-3);
    EXPECT_NEAR(rt.sizeDelta().y, 75.0f, 1e-3);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4);
    // Counts the position and size tweens only; the fill tween is keyed to the image.
    EXPECT_EQ(tw::Kill(rt), 2);
}

TEST_F(UiTweens, ShakeAndPunchOfTheAnchoredPositionReturnToStart) {
    rt.SetAnchoredPosition(Vector2(5, 5));
    engine::Tween shake = tw::DOShakeAnchorPos(rt, 0.5f, Vector2(10, 10), 10, 90, false, true);
    bool moved = false;
    // Plays 0.3 s of the 0.5 s shake, looking for movement in any frame, since a single sample
    // could fall on the start.
    for (int i = 0; i < 6; ++i) {
        w.StepFrames(1, 0.05f);
        moved = moved || rt.anchoredPosition() != Vector2(5, 5);
    }
    EXPECT_TRUE(moved);
    w.StepFrames(6, 0.05f);
    EXPECT_FALSE(shake.IsActive());
    // Compared exactly: the last update has to restore the start itself, not something near it.
    EXPECT_EQ(rt.anchoredPosition(), Vector2(5, 5));

    tw::DOPunchAnchorPos(rt, Vector2(0, 20), 0.3f);
    w.StepFrames(2, 0.05f);
    EXPECT_GT(rt.anchoredPosition().y, 5.0f);
    w.StepFrames(6, 0.05f);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(5, 5));
}

TEST_F(UiTweens, PanelPlayedBackwardsFromAFreshTweenRunsFromEndToStart) {
    rt.SetAnchoredPosition(Vector2(0, 0));
    engine::Tween t = tw::DOAnchorPos(rt, Vector2(100, 0), 0.5f).SetEase(Ease::Linear);
    t.PlayBackwards();
    w.StepFrames(1, 0.1f);
    // One frame back is 0.1 of 0.5 s, which leaves 80 of 100.
    EXPECT_NEAR(rt.anchoredPosition().x, 80.0f, 1e-3);
    w.StepFrames(5, 0.1f);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(0, 0));
}

}  // namespace
