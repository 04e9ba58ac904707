/*
 * Runs the start screen from the consent check to the menu load on a stepped clock. The stored
 * "ConsentAd" decides the first view: a non-zero value shows the splash and loads the menu after
 * ten seconds, while a missing or zero value shows the panel and waits for Okbutton. Tests store
 * their preferences first, then call BuildStart, then step frames. The splash sequence runs apart
 * from that flow and also loops while the panel waits. The last test uses the real start scene
 * instead of the small one built here.
 */
#include "tests/frontend/front_rig.h"

#include "content/start_scene.h"
#include "content/ui_helpers.h"
#include "frontend/ads_consent_first_controller.h"

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <optional>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

// Timers are noticed at frame boundaries, so the time checks below allow a few of these 0.05 s
// steps.
constexpr float kDt = 0.05f;

// The start screen's controller with its two views, four splash pictures and scene 1 to load.
AdsConsentFirstController& BuildStart(World& w, int sprites = 4) {
    // Registered first so that the later load has a target; MenuLoaded recognises it by its index,
    // 1.
    RegisterEmptyScene(w, 1, "MainMenu");
    AdsConsentFirstController* c = nullptr;
    w.Build([&](engine::Scene& s) {
        c = &s.CreateObject("StartScreen").AddComponent<AdsConsentFirstController>();
        c->PrivacyLink = "https://citygame.example/privacy-policy";
        for (int i = 1; i <= sprites; ++i) c->sprites.push_back(engine::Sprite::Create("splash_" + std::to_string(i)));
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object& splash = content::MakePanel(canvas.transform(), "userSplash", false);
        c->userSplash = splash;
        c->splashImage = content::MakeImage(splash.transform(), "splashImage", 0.0f);
        engine::Object& consent = content::MakePanel(canvas.transform(), "consentadPanel", false);
        c->consentadPanel = consent;
        // The tests tap this button by the same text that is passed here, "Okbutton".
        content::MakeButton(consent.transform(), c, "Okbutton");
    });
    // Build has run the callback by the time it returns; c would still be null otherwise.
    return *c;
}

bool MenuLoaded() { return ActiveSceneIndex() == 1; }

// Steps until the menu is loaded or `limit` seconds have passed; gives the seconds stepped.
float SecondsUntilMenu(World& w, float limit) {
    float t = 0.0f;
    // The menu is checked before each step, so an already loaded menu gives 0. On a timeout the
    // result is at or just past the limit, which is why callers check MenuLoaded as well.
    while (!MenuLoaded() && t < limit) {
        w.StepFrames(1, kDt);
        t += kDt;
    }
    return t;
}

TEST(AdsConsentFirstController, StoredConsentTable) {
    struct Case {
        std::optional<int> consent;
        bool panel;
    };
    // Any non-zero value counts as consent, even 7 and -1; a missing value and 0 both ask.
    const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {7, false}, {-1, false}};
    for (const auto& c : cases) {
        World w;
        if (c.consent) PlayerPrefs::SetInt("ConsentAd", *c.consent);
        AdsConsentFirstController& start = BuildStart(w);
        engine::Ref<engine::Object> panel = start.consentadPanel, splash = start.userSplash;
        w.StepFrames(1, kDt);
        SCOPED_TRACE(c.consent.value_or(-99));
        EXPECT_EQ(panel->activeSelf(), c.panel);
        EXPECT_EQ(splash->activeSelf(), !c.panel);
        float t = SecondsUntilMenu(w, 30.0f);
        if (c.panel) {
            EXPECT_FALSE(MenuLoaded()) << "the consent panel waits for OK";
            EXPECT_TRUE(panel->activeSelf());
        } else {
            // Due 10 s after the first frame; the load lands at the next frame start.
            EXPECT_TRUE(MenuLoaded());
            // One frame ran before the count began, and the load waits for a frame start, so t may
            // be off by up to 2.5 steps, 0.125 s.
            EXPECT_NEAR(t, 10.0f, 2.5f * kDt);
        }
        // With nothing stored both sides fall back to -99, a value the table does not use, so a
        // key written during the run would show up here.
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", -99), c.consent.value_or(-99)) << "reading writes nothing";
    }
}

TEST(AdsConsentFirstController, OkAtThreeSecondsLoadsTheMenuAtThirteen) {
    World w;
    AdsConsentFirstController& start = BuildStart(w);
    engine::Ref<engine::Object> panel = start.consentadPanel, splash = start.userSplash;
    w.StepFrames(1, kDt);
    // One frame of 0.05 s has already run; the remaining 2.95 s bring the clock to 3 s before the
    // tap.
    w.StepSeconds(3.0f - kDt, kDt);
    engine::UI::Tap("Okbutton");
    w.StepFrames(1, kDt);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", 0), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(splash->activeSelf());
    // The frame of the tap ends near 3.05 s, so this stops near 12.95 s, just short of the load.
    // The 0.2 s stepped further down then carry the clock past 13 s.
    w.StepSeconds(9.9f, kDt);
    EXPECT_FALSE(MenuLoaded());
    EXPECT_NEAR(engine::Time::time(), 13.0f, 0.15f);
    w.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(MenuLoaded());
}

TEST(AdsConsentFirstController, ResetsATimeScaleOfZero) {
    World w;
    PlayerPrefs::SetInt("ConsentAd", 1);
    // Set before the controller exists. It has to put the scale back to 1 by the end of its first
    // frame, and the load then comes after the usual ten seconds.
    engine::Time::timeScale(0.0f);
    BuildStart(w);
    w.StepFrames(1, kDt);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    float t = SecondsUntilMenu(w, 30.0f);
    EXPECT_TRUE(MenuLoaded());
    EXPECT_NEAR(t, 10.0f, 2.5f * kDt);
}

TEST(AdsConsentFirstController, DisableDropsTheLoadAndReEnableStartsAFreshSequence) {
    World w;
    PlayerPrefs::SetInt("ConsentAd", 1);
    AdsConsentFirstController& start = BuildStart(w);
    w.StepSeconds(2.0f, kDt);
    // A handle to the running sequence, kept so that the one created on re-enabling can be told
    // apart from it.
    engine::Sequence first = start.seq;
    ASSERT_TRUE(first.IsActive());
    start.SetEnabled(false);
    EXPECT_FALSE(first.IsActive());
    // The lookup goes by name, and a name that is not scheduled also gives false, so this spelling
    // has to follow the controller's.
    EXPECT_FALSE(start.IsInvoking("MAinMENU"));
    float alpha = start.splashImage->alpha();
    w.StepSeconds(0.5f, kDt);
    EXPECT_FLOAT_EQ(start.splashImage->alpha(), alpha) << "nothing fades while disabled";

    start.SetEnabled(true);
    EXPECT_TRUE(start.seq.IsActive());
    EXPECT_FALSE(start.seq == first);
    // Twice the usual ten seconds: a load that outlived the disable, or was scheduled again by the
    // enable, would have happened by now.
    w.StepSeconds(20.0f, kDt);
    EXPECT_FALSE(MenuLoaded()) << "only Okbutton or MainMenu schedules the load again";

    // This path schedules the load two seconds ahead: not there after 1.9 s, there after 2.1 s.
    start.CallMethod("MainMenu");
    w.StepSeconds(1.9f, kDt);
    EXPECT_FALSE(MenuLoaded());
    w.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(MenuLoaded());
}

TEST(AdsConsentFirstController, WithdrawShowsThePanelAfterARestart) {
    World w;
    PlayerPrefs::SetInt("ConsentAd", 1);
    AdsConsentFirstController& start = BuildStart(w);
    w.StepFrames(1, kDt);
    start.On_withdraw();
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", -1), 0);
    w.Restart();
    // The first controller belongs to the run before the restart, so a new one is built, and it
    // finds the stored 0.
    AdsConsentFirstController& again = BuildStart(w);
    w.StepFrames(1, kDt);
    EXPECT_TRUE(again.consentadPanel->activeSelf());
    again.On_consentokMainbutton();
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", -1), 1);
    EXPECT_TRUE(again.consentadPanel->activeSelf()) << "the main consent call only stores";
}

TEST(AdsConsentFirstController, PrivacyPageOnlyWithANetwork) {
    // Reachability 0 opens nothing; 1 and 2 each open the link exactly once.
    for (int reach : {0, 1, 2}) {
        World w;
        w.settings().internetReachability = reach;
        AdsConsentFirstController& start = BuildStart(w);
        w.StepFrames(1, kDt);
        start.PrivacyOpen();
        auto opened = engine::Application::openedURLs();
        const std::vector<std::string> expected =
            reach == 0 ? std::vector<std::string>{} : std::vector<std::string>{"https://citygame.example/privacy-policy"};
        EXPECT_EQ(opened, expected) << reach;
    }
}

TEST(AdsConsentFirstController, SplashTimelineLoops) {
    World w;
    AdsConsentFirstController& start = BuildStart(w);  // no consent: the flow waits, the splash loops
    engine::Image& image = *start.splashImage;
    auto at = [&](float t) {
        // Here t is an absolute time and just the difference is stepped: at(1.20f) after at(0.30f)
        // advances 0.9 s. Calls must therefore come in rising order. The 0.01 s step is fine
        // enough to land inside a fade.
        w.StepSeconds(t - static_cast<float>(engine::Time::time()), 0.01f);
        return std::pair{image.sprite() ? image.sprite()->name() : std::string(), image.alpha()};
    };
    // Four pictures over 10 s: 0.75 s fade in, 1 s hold, 0.75 s fade out each.
    auto [s1, a1] = at(0.30f);
    EXPECT_EQ(s1, "splash_1");
    EXPECT_GT(a1, 0.05f);
    EXPECT_LT(a1, 0.95f);
    // Picture 1 is fully visible from 0.75 s to 1.75 s. Its fade out ends at 2.5 s, so the check
    // at 2.20 s falls late in that fade.
    auto [s2, a2] = at(1.20f);
    EXPECT_EQ(s2, "splash_1");
    EXPECT_FLOAT_EQ(a2, 1.0f);
    auto [s3, a3] = at(2.20f);
    EXPECT_EQ(s3, "splash_1");
    EXPECT_LT(a3, 0.5f);
    auto [s4, a4] = at(2.60f);
    EXPECT_EQ(s4, "splash_2");
    EXPECT_LT(a4, 0.5f);
    // Picture 4 begins at 3 * 2.5 = 7.5 s and holds from 8.25 s to 9.25 s.
    auto [s5, a5] = at(8.80f);
    EXPECT_EQ(s5, "splash_4");
    EXPECT_FLOAT_EQ(a5, 1.0f);
    auto [s6, a6] = at(10.10f);
    EXPECT_EQ(s6, "splash_1") << "the sequence starts over";
    EXPECT_LT(a6, 0.5f);
    EXPECT_EQ(image.color().r, 1.0f);
}

TEST(AdsConsentFirstController, NoSpritesNoSequenceSameFlow) {
    World w;
    PlayerPrefs::SetInt("ConsentAd", 1);
    // With no sprites there is no sequence to run, so the menu load must not depend on one
    // finishing.
    AdsConsentFirstController& start = BuildStart(w, 0);
    w.StepFrames(1, kDt);
    EXPECT_FALSE(start.seq.IsActive());
    EXPECT_FLOAT_EQ(start.splashImage->alpha(), 0.0f);
    float t = SecondsUntilMenu(w, 30.0f);
    EXPECT_TRUE(MenuLoaded());
    EXPECT_NEAR(t, 10.0f, 2.5f * kDt);
}

TEST(StartScene, BuildsTheSurvivingRootsAndTheNamedViews) {
    World w;
    RegisterEmptyScene(w, 1, "MainMenu");
    w.engine().AddScene(0, "Splash", content::BuildStartScene);
    w.engine().LoadNow(0);
    w.StepFrames(1);
    EXPECT_NE(engine::Find("AdsManager"), nullptr);
    EXPECT_NE(engine::Find("CashHandler"), nullptr);
    EXPECT_NE(engine::Find("Canvas/consentadPanel/Okbutton"), nullptr);
    // The splash stays inactive while the consent panel is up, so this lookup has to include
    // inactive objects.
    EXPECT_NE(engine::FindIncludingInactive("Canvas/userSplash/splashImage"), nullptr);
    engine::UI::Tap("Okbutton");
    // Covers the ten-second delay after OK with a little to spare for the load itself.
    w.StepSeconds(10.2f);
    EXPECT_TRUE(MenuLoaded());
    EXPECT_NE(engine::Find("AdsManager"), nullptr) << "the ads root survives";
    EXPECT_NE(engine::Find("CashHandler"), nullptr) << "the wallet root survives";
}

}  // namespace
