// The live model a panel hides: each panel shows again only the model it hid, so the two panels
// never show a model the other hid, a switch of the live model and back never leaves two models
// shown, and a seated player stays with its seat.
#include "customization_rig.h"

#include "content/demo_traffic.h"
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

// Each panel's open and close buttons.
const std::pair<std::string, std::string> kPanels[] = {{kOpenCustomization, kCloseCustomization},
                                                       {kOpenEmotes, kCloseEmotes}};

// The rig with the player's weapons, the park's seats and their triggers and HUD, the live male
// model standing at the first bench, which it is offered.
struct BenchRig {
    content::ParkSeats seats;
    CustomizationRig f{WithParkSeats(seats)};
    GameManager& gm = *f.rig.gm;
    enableBenchDummy& bench = *seats.benches[0];
    engine::Object& male = *f.rig.male;

    BenchRig() {
        male.transform().SetPosition(bench.transform().position());
        f.w.StepFrames(3);
    }
    // The interaction button: sits down or stands up.
    void Press() {
        gm._E_buttonClicked();
        f.w.StepFrames(1);
    }
    bool sitting() const { return male.GetComponent<BenchSitInteraction>()->isSitting; }

    static Options WithParkSeats(content::ParkSeats& seats) {
        Options o;
        o.after = [&seats](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
            content::EquipPlayerWeapons(rig);
            seats = content::AddParkSeats(s, {10.0f, 0.0f, -20.0f});
            content::AddSeatTriggers(rig);
            content::FillSeatHud(*rig.gm);
        };
        return o;
    }
};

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
    for (const auto& [open, close] : kPanels) {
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
    for (const auto& [open, close] : kPanels) {
        BenchRig r;
        ASSERT_TRUE(r.gm.ebutton->activeSelf()) << open;
        r.Press();
        ASSERT_TRUE(r.sitting()) << open;
        ASSERT_FALSE(r.male.activeSelf()) << open;
        ASSERT_TRUE(r.bench.maleBenchDummy->activeSelf()) << open;

        r.f.Tap(open);
        EXPECT_TRUE(r.f.pc().currentInstance || r.f.am().currentInstance) << open;
        r.f.Tap(close);
        r.f.w.StepFrames(3);
        EXPECT_FALSE(r.male.activeSelf()) << close;
        EXPECT_TRUE(r.bench.maleBenchDummy->activeSelf()) << close;
        EXPECT_TRUE(r.sitting()) << close;

        r.Press();
        EXPECT_TRUE(r.male.activeSelf()) << open;
        EXPECT_FALSE(r.bench.maleBenchDummy->activeSelf()) << open;
    }
}

// Sitting down while a panel is open: closing the panel leaves the model hidden beside the seat's
// dummy, and standing up brings it back.
TEST(PanelHiddenPlayer, SeatTakenWhileAPanelIsOpenKeepsThePlayerHidden) {
    for (const auto& [open, close] : kPanels) {
        BenchRig r;
        ASSERT_TRUE(r.gm.ebutton->activeSelf()) << open;

        r.f.Tap(open);
        ASSERT_FALSE(r.male.activeSelf()) << open;
        r.Press();
        ASSERT_TRUE(r.sitting()) << open;
        r.f.Tap(close);
        r.f.w.StepFrames(3);
        EXPECT_FALSE(r.male.activeSelf()) << close;
        EXPECT_TRUE(r.bench.maleBenchDummy->activeSelf()) << close;

        r.Press();
        EXPECT_TRUE(r.male.activeSelf()) << close;
        EXPECT_FALSE(r.bench.maleBenchDummy->activeSelf()) << close;
    }
}

// Driving off while a panel is open: a spawned car (the new-traffic road, which sets no current
// car) keeps the model hidden when the panel closes, and leaving the car brings it back.
TEST(PanelHiddenPlayer, SpawnedCarEnteredWhileAPanelIsOpenKeepsThePlayerHidden) {
    for (const auto& [open, close] : kPanels) {
        Options o;
        o.after = [](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
            GameManager& gm = *rig.gm;
            auto ui = content::AddCarHud(s, gm);
            auto vehicle = content::BuildNewTrafficVehicle(s, {-30, 0, 30}, 0.0f, {-30, 0, 40}, 0.0f,
                                                           engine::Material::Create("Paint"));
            gm.currentTrafficCar = vehicle.vehicle->transform();
            gm.positionToSpawn = vehicle.spawn;
            gm.newTrafficDriveCar = content::NewTrafficDriveCarPrefab(ui);
        };
        CustomizationRig f(o);
        GameManager& gm = *f.rig.gm;
        engine::Object& male = *f.rig.male;

        f.Tap(open);
        ASSERT_FALSE(male.activeSelf()) << open;
        gm.EnterInNewCar();
        f.w.StepFrames(1);
        ASSERT_TRUE(gm.isEnteredInNewTraffic) << open;
        f.Tap(close);
        f.w.StepFrames(3);
        EXPECT_FALSE(male.activeSelf()) << close;

        gm.ExitCar();
        f.w.StepFrames(1);
        EXPECT_TRUE(male.activeSelf()) << close;
    }
}
