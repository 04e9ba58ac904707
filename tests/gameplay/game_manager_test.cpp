/*
 * Runs GameManager and PunchController inside a simulated World and checks the scene they leave
 * behind. A test builds the gameplay rig, steps a frame or two so that startup runs, then calls
 * methods or taps buttons by path and reads active flags, time scale, scales, alpha and log lines.
 * Stored preferences have to be written before the rig is built, because startup reads them. The
 * restart test goes through the static GameManager::instance instead, since its scene is rebuilt
 * midway.
 */
#include "content/gameplay_rig.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "player/punch_controller.h"

#include <gtest/gtest.h>

#include <optional>

using engine::testing::World;

namespace {

// The callback fills rig by reference, so the copy returned is complete only because Build runs it
// before returning. The handles point into the scene of w, so callers keep w alive for as long as
// they use the rig.
content::GameplayRig BuildRig(World& w) {
    content::GameplayRig rig;
    w.Build([&](engine::Scene& s) { rig = content::BuildGameplayRig(s); });
    return rig;
}

// Startup compares the stored gender exactly: "Male" selects the male model, while "male" selects
// the female one. A key that was never stored falls back to "Male".
TEST(GameManagerStartup, GenderTable) {
    struct Case {
        std::optional<std::string> stored;
        bool male;
    };
    const Case cases[] = {{std::nullopt, true}, {"Male", true}, {"male", false}, {"", false}, {"Female", false}};
    for (const auto& c : cases) {
        World w;
        // The absent case writes no key at all, which is what exercises the default.
        if (c.stored) engine::PlayerPrefs::SetString("SelectedGender", *c.stored);
        auto rig = BuildRig(w);
        w.StepFrames(2);
        SCOPED_TRACE(c.stored.value_or("<absent>"));
        GameManager& gm = *rig.gm;
        // The players list holds the female model at 0 and the male model at 1, so the index
        // doubles as the gender code.
        EXPECT_EQ(gm.currentPlayerIndex, c.male ? 1 : 0);
        EXPECT_EQ(rig.male->activeSelf(), c.male);
        EXPECT_EQ(rig.female->activeSelf(), !c.male);
        EXPECT_EQ(rig.boyCam->activeSelf(), c.male);
        EXPECT_EQ(rig.girlCam->activeSelf(), !c.male);
        EXPECT_TRUE(gm.player == (c.male ? rig.male : rig.female)->transform());
        // The live model's announcement chose the camera object.
        EXPECT_TRUE(gm.playercamera == (c.male ? rig.boyCam : rig.girlCam));
        std::string gender = c.stored.value_or("Male");
        EXPECT_TRUE(w.log().Contains("Gameplay Loaded → Gender: " + gender + " | Material Index: 0"));
        EXPECT_FLOAT_EQ(gm.currentHealth, 100.0f);
        EXPECT_FLOAT_EQ(gm.healthFillImage->fillAmount(), 1.0f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST(GameManagerStartup, SetObjectsActiveWithTenEntries) {
    World w;
    auto rig = BuildRig(w);
    std::vector<engine::Ref<engine::Object>> objs;
    for (int i = 0; i < 10; ++i) objs.emplace_back(w.Create("toggle" + std::to_string(i)));
    rig.gm->objectsToToggle = objs;
    w.StepFrames(1);
    rig.gm->SetObjectsActive(false);
    for (auto& o : objs) EXPECT_FALSE(o->activeSelf());
    rig.gm->SetObjectsActive(true);
    // Switching on is not the mirror of switching off: with ten entries, false clears them all,
    // but true brings back only 0 to 4 and 8 to 9. Entries 5, 6 and 7 stay off.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(objs[static_cast<size_t>(i)]->activeSelf(), i < 5 || i > 7) << i;
}

// A car's number is its position in the list, and a faulty entry does not shift those after it:
// car2 has no CarIndex, yet car3 still gets 3.
TEST(GameManagerStartup, CarNumberingAndAnchors) {
    World w;
    content::GameplayRig rig;
    std::vector<engine::Ref<engine::Object>> cars;
    w.Build([&](engine::Scene& s) {
        rig = content::BuildGameplayRig(s);
        for (int i = 0; i < 4; ++i) {
            engine::Object& car = s.CreateObject("car" + std::to_string(i));
            // 99 is a wrong number that startup must overwrite; car2 goes without the component to
            // trigger the warning.
            if (i != 2) car.AddComponent<CarIndex>().carIndex = 99;
            if (i != 3) s.CreateObject("GameObject", &car.transform());
            cars.emplace_back(car);
        }
        rig.gm->cars = cars;
        rig.gm->cars.push_back({});  // a missing entry
        // Two stale anchors are put in first. The list must end with one slot per car entry, five
        // in all, not seven.
        rig.gm->cars_camera_pos = {cars[0], cars[1]};
    });
    w.StepFrames(1);
    GameManager& gm = *rig.gm;
    EXPECT_EQ(cars[0]->GetComponent<CarIndex>()->carIndex, 0);
    EXPECT_EQ(cars[1]->GetComponent<CarIndex>()->carIndex, 1);
    EXPECT_EQ(cars[3]->GetComponent<CarIndex>()->carIndex, 3);
    EXPECT_TRUE(w.log().Contains("CarIndex script missing on: car2"));
    ASSERT_EQ(gm.cars_camera_pos.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(gm.cars_camera_pos[static_cast<size_t>(i)] ==
                    cars[static_cast<size_t>(i)]->transform().FindChild("GameObject")->object());
    // A car without the named child keeps an empty slot, so anchor i still belongs to car i.
    EXPECT_FALSE(gm.cars_camera_pos[3]);
    EXPECT_TRUE(w.log().Contains("No child named 'GameObject' found in car: car3"));
    EXPECT_TRUE(w.log().Contains("Car at index 4 is NULL"));
}

// Pausing records the panel that was showing in lastActivePanel, and resuming switches that same
// panel back on, whether it was the walking, car or scooty HUD.
TEST(GameManagerPanels, PauseAndResumeFromEachHud) {
    for (int hud = 0; hud < 3; ++hud) {
        World w;
        auto rig = BuildRig(w);
        w.StepFrames(2);
        GameManager& gm = *rig.gm;
        engine::Ref<engine::Object> expected = gm.playercanvas;
        if (hud == 1) {
            gm.playercanvas->SetActive(false);
            gm.carcanvas->SetActive(true);
            gm.carcontrolsPanel->SetActive(true);
            expected = gm.carcontrolsPanel;
        } else if (hud == 2) {
            gm.playercanvas->SetActive(false);
            gm.scootyCanvas->SetActive(true);
            gm.scootycontrols->SetActive(true);
            expected = gm.scootycontrols;
        }
        engine::UI::Tap("Canvas/playercanvas/_pauseScreen");
        // The pause button sits under playercanvas, which is off for the car and scooty HUDs, so
        // those two rounds call the method directly.
        if (hud != 0) gm._pauseScreen();
        w.StepFrames(1);
        EXPECT_TRUE(gm.pauseScreen->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(gm.lastActivePanel == expected) << hud;
        EXPECT_FALSE(gm.playercanvas->activeSelf());
        // The tap has to work at time scale 0, or the game could not leave the pause.
        engine::UI::Tap("Canvas/pauseScreen/_resume");
        w.StepFrames(1);
        EXPECT_FALSE(gm.pauseScreen->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(expected->activeSelf()) << hud;
    }
}

TEST(GameManagerFade, HoldsWhilePausedAndANewFadeReplacesTheOld) {
    World w;
    auto rig = BuildRig(w);
    w.StepFrames(2);
    GameManager& gm = *rig.gm;
    auto h = gm.StartCoroutine(gm.Fade(true));
    // A quarter of a second lands partway through the fade, so alpha must lie strictly between 0
    // and 1.
    w.StepSeconds(0.25f);
    float mid = gm.fadeImage->alpha();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    engine::Time::timeScale(0.0f);
    // The fade runs on scaled time: sixty frames at scale 0 leave both alpha and the coroutine
    // where they were.
    w.StepFrames(60);
    EXPECT_FLOAT_EQ(gm.fadeImage->alpha(), mid);
    EXPECT_TRUE(h.running());
    engine::Time::timeScale(1.0f);
    // A fade the other way kills the running tween where it stands.
    gm.StartCoroutine(gm.Fade(false));
    w.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(gm.fadeImage->alpha(), 0.0f);
    // h belongs to the first fade. Its coroutine must end as well once its tween is replaced, not
    // wait on it for good.
    EXPECT_FALSE(h.running());
}

TEST(GameManagerStartup, RifleHintAndPulse) {
    {
        World w;
        auto rig = BuildRig(w);
        w.StepFrames(2);
        GameManager& gm = *rig.gm;
        EXPECT_TRUE(gm.picktherifle->activeSelf());
        // The largest scale seen is kept because a button resting at 1.0 would pass both range
        // checks; exceeding 1.14 proves that it really pulses.
        float maxScale = 1.0f;
        for (int i = 0; i < 90; ++i) {
            w.StepFrames(1);
            float s = gm.riflegunbutton->transform().localScale().x;
            EXPECT_GE(s, 1.0f - 1e-4f);
            EXPECT_LE(s, 1.15f + 1e-4f);
            maxScale = std::max(maxScale, s);
        }
        EXPECT_GT(maxScale, 1.14f);
        gm.ResetRifleUI();
        // A pulse still running would have moved the scale off 1 within these frames.
        w.StepFrames(5);
        EXPECT_FLOAT_EQ(gm.riflegunbutton->transform().localScale().x, 1.0f);
        EXPECT_FALSE(gm.picktherifle->activeSelf());
    }
    {
        World w;
        // With pickrifle already 1 at startup, neither the hint nor the pulse begins.
        engine::PlayerPrefs::SetInt("pickrifle", 1);
        auto rig = BuildRig(w);
        w.StepFrames(30);
        EXPECT_FALSE(rig.gm->picktherifle->activeSelf());
        EXPECT_FLOAT_EQ(rig.gm->riflegunbutton->transform().localScale().x, 1.0f);
    }
}

TEST(PunchControllerAnnouncement, OncePerLifeAndNotReplayed) {
    World w;
    auto rig = BuildRig(w);
    int heard = 0;
    int genderSeen = -1;
    // Subscribed after the rig is built but before the first frame, which is early enough because
    // the model announces itself while frames run.
    PunchController::OnPlayerEnable.addFn([&](engine::Transform&, int g) {
        ++heard;
        genderSeen = g;
    });
    w.StepFrames(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(genderSeen, 1);
    // Switching the model off and on again must not announce it a second time.
    rig.male->SetActive(false);
    w.StepFrames(1);
    rig.male->SetActive(true);
    w.StepFrames(2);
    EXPECT_EQ(heard, 1);
    // A late listener hears nothing of the model already announced.
    int late = 0;
    PunchController::OnPlayerEnable.addFn([&](engine::Transform&, int) { ++late; });
    w.StepFrames(3);
    EXPECT_EQ(late, 0);
}

TEST(GameManagerPanels, RestartWhilePausedStartsAtTimeScaleOne) {
    World w;
    // The scene is registered with its builder so that a restart can construct it afresh.
    w.engine().AddScene(2, "Gameplay", [](engine::Scene& s) { content::BuildGameplayRig(s); });
    w.engine().LoadNow(2);
    w.StepFrames(2);
    // The manager is fetched through instance each time, because the restart replaces the object
    // and a kept reference would dangle.
    GameManager::instance->_pauseScreen();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    engine::UI::Tap("Canvas/pauseScreen/_restart");
    w.StepFrames(3);
    EXPECT_EQ(w.engine().activeScene().name(), "Gameplay");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::instance->pauseScreen->activeSelf());
}

}  // namespace

namespace {

TEST(GameManagerFaults, ShortPlayerListAndMissingSkinAreSkippedWithWarnings) {
    World w;
    content::GameplayRig rig;
    w.Build([&](engine::Scene& s) {
        rig = content::BuildGameplayRig(s);
        // Only the female model is left, while the default gender asks for index 1, so no player
        // is chosen.
        rig.gm->players.resize(1);  // the male model at index 1 is missing
    });
    w.StepFrames(2);
    GameManager& gm = *rig.gm;
    EXPECT_TRUE(w.log().Contains("players needs the female model at 0 and the male model at 1"));
    EXPECT_FALSE(gm.player);
    gm.hidePlayer(false);
    EXPECT_TRUE(w.log().Contains("hidePlayer: no live player"));
    // Setting the player by hand gets hidePlayer past its first check, so that the missing skin is
    // what stops it.
    gm.player = rig.female->transform();
    engine::Destroy(rig.female->transform().GetChild(0)->object());
    // The frame lets the destruction take effect before the skin is looked up.
    w.StepFrames(1);
    gm.hidePlayer(false);
    EXPECT_TRUE(w.log().Contains("hidePlayer: no skinned renderer"));
}

// Despite the method's name, the argument means visible: false disables the skinned renderer and
// true enables it.
TEST(GameManagerPanels, HidePlayerSwitchesTheSkinOfTheLiveModel) {
    World w;
    auto rig = BuildRig(w);
    w.StepFrames(2);
    auto* skin = rig.male->transform().GetChild(0)->object().GetComponent<engine::SkinnedMeshRenderer>();
    rig.gm->hidePlayer(false);
    EXPECT_FALSE(skin->enabled());
    rig.gm->hidePlayer(true);
    EXPECT_TRUE(skin->enabled());
}

}  // namespace
