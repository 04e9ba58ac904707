// The live model a panel hides: each panel shows again only the model it hid, so the two panels
// never show a model the other hid, a switch of the live model and back never leaves two models
// shown, and a seated player stays with its seat.
#include "customization_rig.h"

#include "content/park_seats.h"
#include "content/player_weapons.h"
#include "gameplay/bench_sit_interaction.h"
#include "gameplay/enable_bench_dummy.h"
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

// Seated on a bench the live model is inactive and its dummy shows: a panel opened and closed
// then hides nothing and so shows nothing again; standing up brings the model back as the seat left it.
TEST(PanelHiddenPlayer, PanelWhileSeatedLeavesThePlayerWithTheSeat) {
    const std::pair<std::string, std::string> panels[] = {{kOpenCustomization, kCloseCustomization},
                                                          {kOpenEmotes, kCloseEmotes}};
    for (const auto& [open, close] : panels) {
        content::ParkSeats seats;
        Options o;
        o.after = [&seats](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
            content::EquipPlayerWeapons(rig);
            seats = content::AddParkSeats(s, {10.0f, 0.0f, -20.0f});
            content::AddSeatTriggers(rig);
            content::FillSeatHud(*rig.gm);
        };
        CustomizationRig f(o);
        GameManager& gm = *f.rig.gm;
        enableBenchDummy& bench = *seats.benches[0];
        engine::Object& male = *f.rig.male;
        male.transform().SetPosition(bench.transform().position());
        f.w.StepFrames(3);
        ASSERT_TRUE(gm.ebutton->activeSelf()) << open;
        gm._E_buttonClicked();
        f.w.StepFrames(1);
        ASSERT_TRUE(male.GetComponent<BenchSitInteraction>()->isSitting) << open;
        ASSERT_FALSE(male.activeSelf()) << open;
        ASSERT_TRUE(bench.maleBenchDummy->activeSelf()) << open;

        f.Tap(open);
        EXPECT_TRUE(f.pc().currentInstance || f.am().currentInstance) << open;
        f.Tap(close);
        f.w.StepFrames(3);
        EXPECT_FALSE(male.activeSelf()) << close;
        EXPECT_TRUE(bench.maleBenchDummy->activeSelf()) << close;
        EXPECT_TRUE(male.GetComponent<BenchSitInteraction>()->isSitting) << close;

        gm._E_buttonClicked();
        f.w.StepFrames(1);
        EXPECT_TRUE(male.activeSelf()) << open;
        EXPECT_FALSE(bench.maleBenchDummy->activeSelf()) << open;
    }
}

// Sitting down while a panel is open: closing the panel leaves the model hidden beside the seat's
// dummy, and standing up brings it back.
TEST(PanelHiddenPlayer, SeatTakenWhileAPanelIsOpenKeepsThePlayerHidden) {
    const std::pair<std::string, std::string> panels[] = {{kOpenCustomization, kCloseCustomization},
                                                          {kOpenEmotes, kCloseEmotes}};
    for (const auto& [open, close] : panels) {
        content::ParkSeats seats;
        Options o;
        o.after = [&seats](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
            content::EquipPlayerWeapons(rig);
            seats = content::AddParkSeats(s, {10.0f, 0.0f, -20.0f});
            content::AddSeatTriggers(rig);
            content::FillSeatHud(*rig.gm);
        };
        CustomizationRig f(o);
        GameManager& gm = *f.rig.gm;
        enableBenchDummy& bench = *seats.benches[0];
        engine::Object& male = *f.rig.male;
        male.transform().SetPosition(bench.transform().position());
        f.w.StepFrames(3);
        ASSERT_TRUE(gm.ebutton->activeSelf()) << open;

        f.Tap(open);
        ASSERT_FALSE(male.activeSelf()) << open;
        gm._E_buttonClicked();
        f.w.StepFrames(1);
        ASSERT_TRUE(male.GetComponent<BenchSitInteraction>()->isSitting) << open;
        f.Tap(close);
        f.w.StepFrames(3);
        EXPECT_FALSE(male.activeSelf()) << close;
        EXPECT_TRUE(bench.maleBenchDummy->activeSelf()) << close;

        gm._E_buttonClicked();
        f.w.StepFrames(1);
        EXPECT_TRUE(male.activeSelf()) << close;
        EXPECT_FALSE(bench.maleBenchDummy->activeSelf()) << close;
    }
}
