// The developer test panel: its layout, the three buttons without an action, the banner buttons,
// and the rewarded button whose reward line arrives once, also after the panel is gone.
#include "AdsScipts/demo_ui.h"
#include "tests/AdsScipts/ads_rig.h"

#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <string>

using adstest::AdsRig;
using adstest::Switches;
using mediation::Format;

namespace {

struct Panel {
    explicit Panel(nlohmann::json switches) : rig(std::move(switches)) {
        rig.w.Build([&](engine::Scene& s) { ui = &s.CreateObject("DemoUi").AddComponent<DemoUi>(); });
        rig.w.StepFrames(1);
    }
    void Click(const char* label) {
        engine::GUI::Click(label);
        rig.w.StepFrames(1);
    }
    AdsRig rig;
    DemoUi* ui = nullptr;
};

}  // namespace

// Two columns of three 300 x 70 buttons with 5 between them, from (200, 200); the area leaves
// 200 on each side and never gets a negative width.
TEST(DemoUi, LayoutOfTheTwoColumns) {
    Panel p(Switches({}));
    struct Expected {
        const char* label;
        float x, y;
    };
    const Expected buttons[] = {
        {"Show Banner", 200, 200},   {"Show MediumBanner", 200, 275}, {"Show Interstitial", 200, 350},
        {"Show Rewarded", 500, 200}, {"Show OpenApp", 500, 275},      {"ShowAdmob Interstitial", 500, 350},
    };
    const auto pass = engine::GUI::LastPass();
    ASSERT_EQ(pass.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pass[i].kind, engine::GUIElement::Kind::Button);
        EXPECT_EQ(pass[i].label, buttons[i].label);
        EXPECT_EQ(pass[i].rect, (engine::Rect{buttons[i].x, buttons[i].y, 300, 70})) << buttons[i].label;
    }
    EXPECT_EQ(DemoUi::PanelArea(1920, 1080), (engine::Rect{200, 200, 1520, 1080}));
    EXPECT_EQ(DemoUi::PanelArea(300, 640), (engine::Rect{200, 200, 0, 640}));
    EXPECT_EQ(p.rig.w.log().CountLevel(engine::LogLevel::Warning), 0) << "every group is ended";
}

// "Show Interstitial", "Show OpenApp" and "ShowAdmob Interstitial" ask the ads manager nothing;
// the banner buttons show the banners and the medium rectangle.
TEST(DemoUi, ButtonsAndTheirActions) {
    Panel p(Switches({"AdInter", "AdmobIntertital", "AdAppopen", "AdBanner", "AdMrec"}));
    const size_t calls = p.rig.max().calls().size() + p.rig.admob().calls().size();
    for (const char* label : {"Show Interstitial", "Show OpenApp", "ShowAdmob Interstitial"}) p.Click(label);
    EXPECT_EQ(p.rig.max().calls().size() + p.rig.admob().calls().size(), calls);

    const std::string& mrec = p.rig.manager->MAX_ID.LovinMRec;
    p.rig.manager->HideMaxSmallBanner();
    p.Click("Show Banner");
    EXPECT_TRUE(p.rig.max().IsViewVisible(Format::Banner, p.rig.manager->MAX_ID.LovinBanner));
    p.Click("Show MediumBanner");
    EXPECT_TRUE(p.rig.max().IsViewVisible(Format::MRec, mrec));
}

// "Show Rewarded" reaches ShowRewardedVideo; the reward logs its line once, at error level, also
// when the panel was destroyed while the ad was up.
TEST(DemoUi, RewardedButtonLogsTheRewardOnce) {
    for (bool destroyPanel : {false, true}) {
        SCOPED_TRACE(destroyPanel ? "panel destroyed during the ad" : "panel kept");
        Panel p(Switches({}));
        p.Click("Show Rewarded");
        EXPECT_EQ(p.rig.Logged("Reward AppLovin Will Display"), 1);
        p.rig.Step(0.3);
        ASSERT_FALSE(p.rig.w.engine().hasFocus());
        if (destroyPanel) {
            engine::Destroy(p.ui->object());
            p.rig.w.StepFrames(1);
        }
        p.rig.Step(2.0);
        EXPECT_EQ(p.rig.Logged("Rewarded ad received reward"), 1);
        EXPECT_EQ(p.rig.Logged("Get Reward 11111111111111111111 "), 1);
        EXPECT_EQ(p.rig.w.log().CountLevel(engine::LogLevel::Error), 1);
    }
}
