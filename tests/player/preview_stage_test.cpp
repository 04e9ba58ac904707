// The live model a panel hides: each panel shows again only the model it hid, so the two panels
// never show a model the other hid, and a switch of the live model and back never leaves two
// models shown.
#include "customization_rig.h"

#include "player/player_configurator.h"

#include <gtest/gtest.h>

using customization_test::CustomizationRig;
using customization_test::Options;

namespace {

const std::string kOpenCustomization = "Canvas/playercanvas/OpenCustomizationPanel";
const std::string kCloseCustomization = "Canvas/customizationPanel/CloseCustomizationPanel";
const std::string kOpenEmotes = "Canvas/playercanvas/OpenPanel_Emotes";
const std::string kCloseEmotes = "Canvas/animationPanel/ClosePanel";

}  // namespace

TEST(PanelHiddenPlayer, EachPanelShowsOnlyTheModelItHid) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        std::string liveAfter;  // the live model's state after each tap: "-" hidden, "L" shown
    };
    const Case cases[] = {
        {"customization around emotes", {kOpenCustomization, kOpenEmotes, kCloseEmotes, kCloseCustomization}, "---L"},
        {"emotes around customization", {kOpenEmotes, kOpenCustomization, kCloseCustomization, kCloseEmotes}, "---L"},
        {"customization opened twice", {kOpenCustomization, kOpenCustomization, kCloseCustomization}, "--L"},
        {"emotes opened twice", {kOpenEmotes, kOpenEmotes, kCloseEmotes, kCloseEmotes}, "--LL"},
        {"closed without opening", {kOpenEmotes, kCloseEmotes, kOpenCustomization, kCloseEmotes}, "-L--"},
    };
    for (const Case& c : cases) {
        CustomizationRig f;
        std::string states;
        for (const std::string& tap : c.taps) {
            // A close button of a closed panel is not on screen: call it as a binding would.
            if (tap == kCloseEmotes && !f.am().animationPanel->activeSelf()) {
                f.am().ClosePanel();
            } else {
                f.Tap(tap);
            }
            states += f.live().activeSelf() ? 'L' : '-';
        }
        EXPECT_EQ(states, c.liveAfter) << c.name;
        EXPECT_FALSE(f.rig.female->activeSelf()) << c.name;
    }
}

// Male, then female (announced), then male again (not announced: the panels' `player` is the
// stale female model): opening hides the live male model and closing shows it, never the female.
TEST(PanelHiddenPlayer, SwitchAndBackLeavesOneModelShown) {
    Options o;
    o.after = [](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
        auto& cfg = s.CreateObject("PlayerConfigurator").AddComponent<PlayerConfigurator>();
        cfg.malePlayer = rig.male;
        cfg.femalePlayer = rig.female;
    };
    CustomizationRig f(o);
    auto& cfg = *engine::FindObjectOfType<PlayerConfigurator>();
    cfg.ApplyPlayer("Female", 0);
    f.w.StepFrames(2);
    cfg.ApplyPlayer("Male", 0);
    f.w.StepFrames(2);
    ASSERT_TRUE(f.pc().player == f.rig.female->transform());
    ASSERT_TRUE(f.am().player == f.rig.female->transform());
    const std::pair<std::string, std::string> panels[] = {{kOpenCustomization, kCloseCustomization},
                                                          {kOpenEmotes, kCloseEmotes}};
    for (const auto& [open, close] : panels) {
        f.Tap(open);
        EXPECT_FALSE(f.rig.male->activeSelf()) << open;
        EXPECT_FALSE(f.rig.female->activeSelf()) << open;
        f.Tap(close);
        EXPECT_TRUE(f.rig.male->activeSelf()) << close;
        EXPECT_FALSE(f.rig.female->activeSelf()) << close;
    }
}
