// The UI widgets demo: the hint pops in after 2 s, the fills and the credits run to their end,
// the badge punches on a click, and showing the pause panel freezes the game until it is hidden.
#include "content/ui_widgets_demo.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "frontend/pause_checker.h"
#include "frontend/scroll_from_bottom_to_top.h"
#include "frontend/simple_animation_player.h"
#include "frontend/smooth_image_fill.h"
#include "frontend/to_do_after_enable.h"
#include "frontend/ui_fill_amount_tween.h"
#include "frontend/ui_panel_tween.h"

#include <gtest/gtest.h>

namespace {

TEST(UiWidgetsDemo, TheWidgetsRunAndThePanelPausesTheGame) {
    engine::testing::World w;
    content::UiWidgetsDemo demo;
    w.Build([&](engine::Scene& s) { demo = content::AddUiWidgetsDemo(s); });
    ASSERT_TRUE(demo.pausePanel && demo.badgePunch && demo.loadingRing && demo.xpBar && demo.credits &&
                demo.coin && demo.hintTimer && demo.hintPop);
    EXPECT_TRUE(demo.coin->playing());
    engine::Ref<engine::Object> hint(demo.hintPop->object());
    w.StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(hint->transform().localScale().x, 0.0f);
    w.StepSeconds(0.8f);
    EXPECT_NEAR(hint->transform().localScale().x, 1.0f, 1e-3f);

    demo.badgePunch->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(demo.badgePunch->currentTween.IsActive());
    w.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(demo.loadingRing->GetComponent<engine::Image>()->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(demo.xpBar->GetComponent<engine::Image>()->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(demo.credits->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition(), 1.0f);

    demo.pausePanel->SetActive(true);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    demo.pausePanel->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
