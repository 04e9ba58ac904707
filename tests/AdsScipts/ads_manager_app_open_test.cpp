// App-open ads on both networks: the mediation unit's gates, shows and reloads, the second
// network's two slots with their 4-hour expiry on the device-local clock, the shared first-open
// flag, loads in flight, failed shows, clicks, every per-ad handler of both slots, and the
// focus-regain policy running through to a show.
#include "tests/AdsScipts/ads_rig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using adstest::AdsRig;
using adstest::Loads;
using adstest::RigOptions;
using adstest::Shows;
using adstest::Switches;
using sdkcommon::LoadResult;

namespace {

const std::string kMaxAppOpen = "demo-max-appopen";

// 2026-03-02 10:00:00 UTC; the device-local clock runs at the rig's offset from it.
constexpr double kTenOClock = 1'772'445'600.0;

// Both second-network slots on, first-load shows off.
nlohmann::json AdmobSlots() { return Switches({"AdmobAppOpen", "AdAppopen", "AdAppopen2"}); }

// An online rig whose second-network slot loads are what `load` says; booted at 10:00 local.
std::unique_ptr<AdsRig> BootAdmob(nlohmann::json switches, LoadResult load = LoadResult::Loaded) {
    auto rig = std::make_unique<AdsRig>(std::move(switches), RigOptions{.boot = false});
    rig->w.SetUtc(kTenOClock);
    rig->w.settings().localOffsetSeconds = 0;
    rig->admob().scripts().SetLoadRule("@appopen", Loads(load));
    rig->Boot();
    return rig;
}

// The slot's show and load operations, so one table runs over both slots.
struct SlotOps {
    int n;
    void (AdsManager::*show)();
    void (AdsManager::*load)();
    const char* word;  // "AppOpen Ad" or "AppOpen Ad2"
    const char* lower;  // "App open ad" or "App open ad2"
};
const SlotOps kSlots[] = {
    {1, &AdsManager::ShowAdmobAppOpenAd, &AdsManager::LoadAdmobAppOpenAd, "AppOpen Ad", "App open ad"},
    {2, &AdsManager::ShowAdmobAppOpenAd2, &AdsManager::LoadAdmobAppOpenAd2, "AppOpen Ad2", "App open ad2"},
};

std::string Vq(const std::string& text) { return "VQ >> Admob: " + text; }

}  // namespace

// An ad loaded at 10:00 device time shows until 13:59:59, not at 14:00:00; the device clock moved
// forward expires it at once, moved back keeps it longer. A time-zone change moves the expiry
// (device-local) but not the gap clock (UTC).
TEST(AppOpenAds, ExpiryFollowsTheDeviceLocalClock) {
    struct Case {
        const char* name;
        double utcMove;     // seconds the UTC clock moves after the load
        int offsetMove;     // seconds the local offset changes
        bool available;
    };
    const Case cases[] = {
        {"3:59:59 later", 4 * 3600.0 - 1.0, 0, true},
        {"exactly 4 h later", 4 * 3600.0, 0, false},
        {"clock set 5 h forward", 5 * 3600.0, 0, false},
        {"clock set back 2 h, then 5 h on", -2 * 3600.0 + 5 * 3600.0, 0, true},
        {"time zone 4 h east", 0.0, 4 * 3600, false},
        {"time zone 3 h west, 6 h on", 6 * 3600.0, -3 * 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rig = BootAdmob(Switches({"AdmobAppOpen", "AdAppopen"}));
        AdsManager& m = *rig->manager;
        ASSERT_TRUE(m.IsAppOpenAdAvailable());
        EXPECT_EQ(m.appOpenExpireTimeForTest(1), engine::DateTime::FromCivil(2026, 3, 2, 14, 0, 0, 0,
                                                                             engine::DateTimeKind::Local));
        m.setTime1ForAds();
        rig->w.AdvanceUtc(c.utcMove);
        rig->w.settings().localOffsetSeconds += c.offsetMove;
        EXPECT_EQ(m.IsAppOpenAdAvailable(), c.available);
        if (c.offsetMove != 0 && c.utcMove == 0.0) {
            // Only the zone moved: no UTC time has passed for the gap clock.
            EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());
        }
    }
}

// The show request at the expiry logs no ad, and its load destroys the expired ad first.
TEST(AppOpenAds, ShowAtExpiryReplacesTheAd) {
    auto rig = BootAdmob(Switches({"AdmobAppOpen", "AdAppopen"}));
    AdsManager& m = *rig->manager;
    std::shared_ptr<admob::AppOpenAd> expired = m.appOpenAdForTest(1);
    ASSERT_TRUE(expired);
    rig->w.AdvanceUtc(4 * 3600.0);
    m.ShowAdmobAppOpenAd();
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad: No Ad Loaded"), 1);
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad:WillDisplay"), 0);
    EXPECT_TRUE(expired->destroyed());
    EXPECT_FALSE(m.appOpenAdForTest(1));
    EXPECT_EQ(rig->admob().CountCalls("AppOpenAd.Load"), 2);
    rig->Step(0.5);
    ASSERT_TRUE(m.IsAppOpenAdAvailable());
    EXPECT_EQ(m.appOpenExpireTimeForTest(1),
              engine::DateTime::FromCivil(2026, 3, 2, 18, 0, 0, 0, engine::DateTimeKind::Local));
}

// The mediation unit and slot 1 share firstOpen: whichever loads first takes the first-load show,
// the other never does. Slot 2 has its own flag.
TEST(AppOpenAds, FirstOpenIsSharedByMediationAndSlotOne) {
    AdsRig rig(Switches({"AdAppopen", "AdAppopen2", "FirstAppOpen", "FirstAppOpen2"}));
    ASSERT_FALSE(rig.manager->isAdmobAppOpen);  // the mediation unit is set up and loads first
    EXPECT_FALSE(AdsManager::firstOpen);
    EXPECT_EQ(rig.Logged("FirstOpen AppOpen Ad"), 1);
    EXPECT_EQ(rig.Logged("Ready To Show AppOpen AppLovin"), 1);
    rig.Step(2.0);  // the ad is dismissed and the unit reloads

    rig.manager->LoadAdmobAppOpenAd();
    rig.manager->LoadAdmobAppOpenAd2();
    rig.Step(0.5);
    ASSERT_TRUE(rig.manager->IsAppOpenAdAvailable());
    EXPECT_FALSE(AdsManager::firstOpen2);
    EXPECT_EQ(rig.Logged("FirstOpen AppOpen Ad"), 2);  // the line of slot 2 contains slot 1's
    EXPECT_EQ(rig.Logged("FirstOpen AppOpen Ad2"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob: AppOpen Ad:ShowCall"), 0);
    EXPECT_EQ(rig.Logged("VQ >> Admob: AppOpen Ad2:WillDisplay"), 1);
}

// Two show requests while the slot's load is in flight issue two loads (the slot has no loading
// status); the later ad replaces the earlier, which is destroyed unless it is on screen.
TEST(AppOpenAds, TwoLoadsInFlightKeepTheLaterAd) {
    for (bool firstOnScreen : {false, true}) {
        SCOPED_TRACE(firstOnScreen ? "first ad on screen" : "first ad waiting");
        auto rig = BootAdmob(Switches({"AdmobAppOpen", "AdAppopen"}), LoadResult::Failed);
        AdsManager& m = *rig->manager;
        ASSERT_FALSE(m.appOpenAdForTest(1));
        rig->admob().scripts().QueueLoad("@appopen", Loads(LoadResult::Loaded, 0.2));
        rig->admob().scripts().QueueLoad("@appopen", Loads(LoadResult::Loaded, 1.0));
        m.ShowAdmobAppOpenAd();
        m.ShowAdmobAppOpenAd();
        EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad: No Ad Loaded"), 2);
        EXPECT_EQ(rig->admob().CountCalls("AppOpenAd.Load"), 3);  // the failed first load and two more

        rig->Step(0.4);
        std::shared_ptr<admob::AppOpenAd> first = m.appOpenAdForTest(1);
        ASSERT_TRUE(first);
        if (firstOnScreen) m.ShowAdmobAppOpenAd();
        rig->Step(0.8);
        ASSERT_TRUE(m.appOpenAdForTest(1));
        EXPECT_NE(m.appOpenAdForTest(1), first);
        EXPECT_TRUE(m.IsAppOpenAdAvailable());
        EXPECT_EQ(first->destroyed(), !firstOnScreen);
        if (!firstOnScreen) continue;
        // The ad on screen still reports its close, asks for nothing (the slot holds an ad) and
        // is let go of then.
        rig->Step(1.0);
        EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad : closed : "), 1);
        EXPECT_TRUE(first->destroyed());
        EXPECT_EQ(rig->admob().CountCalls("AppOpenAd.Load"), 3);
    }
}

// A failed show is only logged: the ad stays in its slot. A click leaves OppenApp_Not_Shown as it
// was, on both networks.
TEST(AppOpenAds, FailedShowKeepsTheAdAndClicksLeaveTheSuppressionAlone) {
    {
        auto rig = BootAdmob(Switches({"AdmobAppOpen", "AdAppopen"}));
        sdkcommon::ShowScript fails = Shows();
        fails.displayFails = true;
        fails.errorMessage = "Ad expired.";
        rig->admob().scripts().QueueShow("@appopen", fails);
        std::shared_ptr<admob::AppOpenAd> ad = rig->manager->appOpenAdForTest(1);
        rig->manager->ShowAdmobAppOpenAd();
        rig->Step(0.5);
        EXPECT_EQ(rig->Logged("VQ >> Admob: App open ad failed to show with error: Ad expired."), 1);
        EXPECT_EQ(rig->manager->appOpenAdForTest(1), ad);
        EXPECT_FALSE(ad->destroyed());
        EXPECT_EQ(rig->admob().CountCalls("AppOpenAd.Load"), 1);
    }
    for (bool admob : {true, false}) {
        SCOPED_TRACE(admob ? "second network" : "mediation");
        auto rig = BootAdmob(admob ? Switches({"AdmobAppOpen", "AdAppopen"}) : Switches({"AdAppopen"}));
        sdkcommon::ShowScript click = Shows();
        click.click = true;
        if (admob) rig->admob().scripts().QueueShow("@appopen", click);
        else rig->max().scripts().QueueShow("@appopen", click);
        const char* clickLine = admob ? "VQ >> Admob: App open ad recorded a click : " : "AppOpen AD is Clicked";
        for (bool before : {false, true}) {
            SCOPED_TRACE(before ? "suppressed before" : "not suppressed before");
            AdsManager::OppenApp_Not_Shown = before;
            if (admob) rig->manager->ShowAdmobAppOpenAd();
            else rig->manager->ShowAppOpen();
            rig->Step(0.8);  // clicked halfway, still on screen
            EXPECT_EQ(rig->Logged(clickLine), before ? 2 : 1);
            EXPECT_EQ(AdsManager::OppenApp_Not_Shown, before);
            rig->Step(2.0);  // closed, reloaded
            if (!before) rig->admob().scripts().QueueShow("@appopen", click);
            if (!before) rig->max().scripts().QueueShow("@appopen", click);
        }
    }
}

// The mediation unit: its show gates, the show of a ready ad, the load when none is ready, the
// reload after the dismissal, and no retry after a failed load.
TEST(AppOpenAds, MediationUnit) {
    auto rig = BootAdmob(Switches({"AdAppopen"}));
    AdsManager& m = *rig->manager;
    ASSERT_FALSE(m.isAdmobAppOpen);
    EXPECT_EQ(rig->Logged("Initial AppOpen AppLovin"), 1);
    EXPECT_EQ(rig->Logged("Load AppOpen AppLovin"), 1);
    EXPECT_EQ(rig->Logged("FirstOpen AppOpen Ad"), 1);
    EXPECT_EQ(rig->Logged("AppOpen AppLovin Show Call"), 0);  // "FirstAppOpen" is off

    // Gates: offline, or the switch off, is silent.
    rig->w.settings().internetReachability = 0;
    m.ShowAppOpen();
    rig->w.settings().internetReachability = 2;
    rig->settings->AdAppopen = false;
    m.ShowAppOpen();
    EXPECT_EQ(rig->Logged("AppOpen AppLovin Show Call"), 0);
    rig->settings->AdAppopen = true;

    m.ShowAppOpen();
    EXPECT_EQ(rig->Logged("AppOpen AppLovin Show Call"), 1);
    EXPECT_EQ(rig->Logged("Ready To Show AppOpen AppLovin"), 1);
    EXPECT_EQ(rig->max().CountCalls("ShowAppOpenAd"), 1);
    rig->Step(0.5);
    EXPECT_FALSE(rig->w.engine().hasFocus());
    // Hidden: the unit reloads.
    rig->max().scripts().SetLoadRule("@appopen", Loads(LoadResult::Failed));
    rig->Step(1.5);
    EXPECT_EQ(rig->Logged("Load AppOpen AppLovin"), 2);
    // That load fails and nothing retries it; the next show request asks again.
    rig->Step(30.0);
    EXPECT_EQ(rig->max().CountCalls("LoadAppOpenAd"), 2);
    m.ShowAppOpen();
    EXPECT_EQ(rig->Logged("Ready To Show AppOpen AppLovin"), 1);
    EXPECT_EQ(rig->max().CountCalls("LoadAppOpenAd"), 3);
    EXPECT_EQ(rig->max().CountCalls("ShowAppOpenAd"), 1);
}

// Every handler of a loaded second-network ad, for both slots, by scripted outcomes.
TEST(AppOpenAds, EverySlotHandlerByScriptedOutcome) {
    struct Outcome {
        const char* name;
        LoadResult load;
        bool show;
        bool displayFails;
        std::vector<std::pair<std::string, int>> lines;  // {w}: "VQ >> Admob: " + slot word; {l}: lower word
    };
    const Outcome outcomes[] = {
        {"load error", LoadResult::Failed, false, false, {{"{w} : failed to load with error: No fill.", 1}}},
        {"neither ad nor error", LoadResult::Neither, false, false, {{"{w} : failed to load : ", 1}}},
        {"loaded, shown, clicked, closed",
         LoadResult::Loaded,
         true,
         false,
         {{"{w} : loaded. Please background the app and return.", 2},  // the close reloads
          {"{w}:WillDisplay", 1},
          {"{w} : opened : ", 1},
          {"{l} recorded an impression : ", 1},
          {"{l} received a paid event. (currency: USD, value: 1000", 1},
          {"{l} recorded a click : ", 1},
          {"{w} : closed : ", 1}}},
        {"show fails",
         LoadResult::Loaded,
         true,
         true,
         {{"{l} failed to show with error: Not ready.", 1}, {"{w} : loaded.", 1}}},
    };
    for (const SlotOps& slot : kSlots) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(slot.word) + ": " + o.name);
            auto rig = BootAdmob(AdmobSlots(), o.load);
            sdkcommon::ShowScript show = Shows();
            show.click = true;
            show.displayFails = o.displayFails;
            show.errorMessage = "Not ready.";
            rig->admob().scripts().SetShowRule("@appopen", show);
            const int loadsBefore = rig->Logged(Vq(slot.word) + " : LoadRequest");
            EXPECT_EQ(loadsBefore, 1);
            if (o.show) {
                (rig->manager->*slot.show)();
                rig->Step(1.5);
            }
            for (auto [line, count] : o.lines) {
                const std::string w = slot.word, l = slot.lower;
                if (auto p = line.find("{w}"); p != std::string::npos) line.replace(p, 3, Vq(w));
                if (auto p = line.find("{l}"); p != std::string::npos)
                    line.replace(p, 3, line.find("paid") != std::string::npos ? l : Vq(l));
                EXPECT_EQ(rig->Logged(line), count) << line;
            }
            // Only a closed ad asks for the next load.
            const bool closed = o.show && !o.displayFails;
            EXPECT_EQ(rig->Logged(Vq(slot.word) + " : LoadRequest"), closed ? 2 : 1);
            EXPECT_FALSE(AdsManager::OppenApp_Not_Shown);
        }
    }
}

// The return to the app after an app-open ad watched for more than 10 s passes the gap and makes
// a show request; the slot's ad is used up, so it logs no ad and asks for a load.
TEST(AppOpenAds, ReturnAfterALongAppOpenAdAsksForTheNext) {
    auto rig = BootAdmob(Switches({"AdmobAppOpen", "AdAppopen", "InGameAppOpen"}));
    AdsManager& m = *rig->manager;
    ASSERT_FALSE(AdsManager::firstOpen);
    rig->admob().scripts().SetShowRule("@appopen", Shows(12.0));

    rig->FocusRegain();  // the first gap check of the process passes
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad:WillDisplay"), 1);
    rig->Step(1.0);
    ASSERT_FALSE(rig->w.engine().hasFocus());
    rig->w.AdvanceUtc(12.0);
    rig->Step(12.0);
    ASSERT_TRUE(rig->w.engine().hasFocus());
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad:ShowCall"), 2);
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad: No Ad Loaded"), 1);
    EXPECT_GE(rig->admob().CountCalls("AppOpenAd.Load"), 2);
    rig->Step(1.0);
    EXPECT_TRUE(m.IsAppOpenAdAvailable());
    EXPECT_EQ(rig->Logged("VQ >> Admob: AppOpen Ad : closed : "), 1);
}
