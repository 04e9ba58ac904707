// The timed ad break: the countdown and its popup, the panel at the end of the interval, the
// hold at time scale 0 and the stretch of slow motion, the full interval after the panel closes,
// RestartTimer and LikeAds, and the checks of its scene objects and of its interval.
#include "AdsScipts/cash_spawner.h"
#include "content/ad_placements_demo.h"
#include "tests/AdsScipts/ads_rig.h"

#include "engine/core/time.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using adstest::AdsRig;
using adstest::RigOptions;
using adstest::Switches;

namespace {

constexpr float kDt = 0.05f;

// The demo's ad break (over a booted ads root unless told otherwise), counting `interval`.
struct AdBreak {
    explicit AdBreak(float interval, bool withAds = true)
        : rig(Switches({"AdInter"}), RigOptions{.boot = withAds}) {
        rig.w.Build([&](engine::Scene& s) { spawner = content::AddAdPlacementsDemo(s, interval).adBreak; });
    }
    // Steps `seconds` of unscaled time in frames of kDt.
    void Step(double seconds) { rig.w.StepRealSeconds(static_cast<float>(seconds), kDt); }
    engine::Object& Panel() { return *spawner->panel; }
    engine::Object& Popup() { return *spawner->poptextbox; }
    const std::string& PopupText() { return spawner->popuptext->text(); }
    const std::string& Seconds() { return spawner->countdownText->text(); }

    AdsRig rig;
    CashSpawner* spawner = nullptr;
};

}  // namespace

// The popup shows "Ad in N" with N rounded up once 6 s or less remain: 6.0 and 5.01 read 6, while
// 6.01 reads 7 with the popup hidden. The whole seconds always show.
TEST(AdBreak, PopupInTheLastSixSeconds) {
    struct Case {
        float interval;
        bool popup;
        const char* seconds;
    };
    const Case cases[] = {{6.0f, true, "6"}, {5.01f, true, "6"}, {6.01f, false, "7"}, {0.3f, true, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        AdBreak b(c.interval);
        b.rig.w.StepFrames(1, kDt);  // the first frame: the countdown starts at the full interval
        EXPECT_EQ(b.Seconds(), c.seconds);
        EXPECT_EQ(b.Popup().activeSelf(), c.popup);
        EXPECT_EQ(b.spawner->textPanel->activeSelf(), c.popup);
        if (c.popup) {
            EXPECT_EQ(b.PopupText(), std::string("Ad in ") + c.seconds);
        }
        EXPECT_FALSE(b.Panel().activeSelf());
    }
}

// With the default interval the panel opens after 80 s of running game time, the popup having
// counted down to "Ad in 1"; while the panel is open nothing counts, and once it closes a full
// interval starts again.
TEST(AdBreak, PanelAtTheIntervalThenAFullInterval) {
    AdBreak b(CashSpawner::kDefaultInterval);
    b.Step(73.0);
    EXPECT_FALSE(b.Popup().activeSelf());
    EXPECT_EQ(b.Seconds(), "8");
    b.Step(6.5);
    EXPECT_TRUE(b.Popup().activeSelf());
    EXPECT_EQ(b.PopupText(), "Ad in 1");
    EXPECT_FALSE(b.Panel().activeSelf());
    b.Step(0.6);
    EXPECT_TRUE(b.Panel().activeSelf());
    EXPECT_FALSE(b.Popup().activeSelf());
    EXPECT_TRUE(b.spawner->textPanel->activeSelf()) << "the strip is only ever shown";

    b.Step(30.0);  // nothing counts while the panel is open
    EXPECT_EQ(b.Seconds(), "1");
    EXPECT_FALSE(b.Popup().activeSelf());
    engine::UI::Tap("AdBreakCanvas/panel/closeAdBreak");
    b.Step(0.2);
    EXPECT_FALSE(b.Panel().activeSelf());
    EXPECT_FLOAT_EQ(std::ceil(b.spawner->currentTime), 80.0f);
    b.Step(79.5);
    EXPECT_FALSE(b.Panel().activeSelf());
    b.Step(1.0);
    EXPECT_TRUE(b.Panel().activeSelf());
}

// Time scale 0 holds the countdown and its texts; slow motion stretches it.
TEST(AdBreak, TimeScaleHoldsAndStretchesTheCountdown) {
    AdBreak b(10.0f);
    b.Step(5.5);
    const float left = b.spawner->currentTime;
    EXPECT_NEAR(left, 4.5f, 2 * kDt);
    engine::Time::timeScale(0.0f);
    b.Step(60.0);
    EXPECT_FLOAT_EQ(b.spawner->currentTime, left);
    EXPECT_TRUE(b.Popup().activeSelf());
    EXPECT_EQ(b.PopupText(), "Ad in 5");
    EXPECT_FALSE(b.Panel().activeSelf());
    engine::Time::timeScale(0.5f);
    b.Step(8.0);  // 4 s of game time
    EXPECT_NEAR(b.spawner->currentTime, left - 4.0f, 2 * kDt);
    EXPECT_FALSE(b.Panel().activeSelf());
    b.Step(1.5);
    EXPECT_TRUE(b.Panel().activeSelf());
}

// RestartTimer restarts the full interval, also with the panel open (which stays open); LikeAds
// asks for a mediation interstitial and neither closes the panel nor restarts the countdown.
TEST(AdBreak, RestartTimerAndLikeAds) {
    AdBreak b(10.0f);
    b.Step(4.0);
    engine::UI::Tap("AdBreakCanvas/panel/RestartTimer");  // an inactive button: refused
    b.spawner->RestartTimer();
    b.rig.w.StepFrames(1, kDt);
    EXPECT_EQ(b.Seconds(), "10");
    b.Step(10.5);
    ASSERT_TRUE(b.Panel().activeSelf());

    engine::UI::Tap("AdBreakCanvas/panel/LikeAds");
    b.Step(0.1);
    EXPECT_EQ(b.rig.Logged("Inters AppLovin Show Call"), 1);
    EXPECT_EQ(b.rig.max().CountCalls("ShowInterstitial"), 1);
    EXPECT_TRUE(b.Panel().activeSelf());
    EXPECT_EQ(b.Seconds(), "1");

    engine::UI::Tap("AdBreakCanvas/panel/RestartTimer");
    b.Step(3.0);
    EXPECT_TRUE(b.Panel().activeSelf()) << "the panel stays open";
    EXPECT_EQ(b.Seconds(), "8") << "the countdown runs again meanwhile";
    engine::UI::Tap("AdBreakCanvas/panel/closeAdBreak");
    b.Step(6.5);
    EXPECT_FALSE(b.Panel().activeSelf());
    b.Step(1.0);
    EXPECT_TRUE(b.Panel().activeSelf()) << "the restarted count ended; the close reset nothing";
}

// Without an ads manager LikeAds does nothing; the countdown runs all the same.
TEST(AdBreak, LikeAdsWithoutAnAdsManagerDoesNothing) {
    AdBreak b(2.0f, false);
    b.Step(2.5);
    ASSERT_TRUE(b.Panel().activeSelf());
    engine::UI::Tap("AdBreakCanvas/panel/LikeAds");
    b.Step(0.5);
    EXPECT_EQ(b.rig.Logged("Inters AppLovin Show Call"), 0);
    EXPECT_EQ(b.rig.w.log().CountLevel(engine::LogLevel::Error), 0);
}

// An interval that is not a positive finite number is refused with one warning and the default
// 80 s counted, so the break never runs back to back.
TEST(AdBreak, BadIntervalFallsBackToTheDefault) {
    const float bad[] = {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float interval : bad) {
        SCOPED_TRACE(interval);
        AdBreak b(interval);
        b.rig.w.StepFrames(1, kDt);
        EXPECT_FLOAT_EQ(b.spawner->showInterval, CashSpawner::kDefaultInterval);
        EXPECT_EQ(b.Seconds(), "80");
        EXPECT_EQ(b.rig.w.log().Count("CashSpawner: showInterval"), 1);
        b.Step(79.0);
        EXPECT_FALSE(b.Panel().activeSelf());
    }
}

// Scene objects that are missing are reported once each and skipped; the countdown goes on and
// a missing panel makes a break that ends at once.
TEST(AdBreak, MissingSceneObjectsAreSkipped) {
    engine::testing::World w;
    CashSpawner* spawner = nullptr;
    w.Build([&](engine::Scene& s) {
        spawner = &s.CreateObject("AdBreak").AddComponent<CashSpawner>();
        spawner->showInterval = 2.0f;
    });
    w.StepSeconds(7.0f, kDt);  // past the popup and three breaks
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 5);
    for (const char* field : {"panel", "poptextbox", "popuptext", "textPanel", "countdownText"})
        EXPECT_EQ(w.log().Count(std::string("CashSpawner: ") + field + " is not set"), 1) << field;
    EXPECT_GT(spawner->currentTime, 0.0f);
    EXPECT_LE(spawner->currentTime, 2.0f);
    EXPECT_EQ(CashSpawner::instance.get(), spawner);
}
