// The ads manager core: the memory gate, survival across scene loads, the size and position
// tables, the network start, the focus-regain policy and its gap clock, the no-ad notice and the
// guards against missing scene references.
#include "tests/AdsScipts/ads_rig.h"

#include "engine/app/application_service.h"
#include "engine/app/screen.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/scene.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using adstest::RigOptions;
using adstest::Switches;

namespace {

// Counts how often its object is shown.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

}  // namespace

// The gate opens above 1024 MB only, and the second network's loads obey it; the mediation
// network's do not.
TEST(AdsManagerCore, MemoryGateBoundary) {
    struct Case {
        int memory;
        AdType gate;
        const char* line;
    };
    const Case cases[] = {
        {1024, AdType::NoAds, "VQ >> System Memory is less than or equal to 1024, Not Showing Ads"},
        {1025, AdType::Ads, "VQ >> System Memory is greater than 1024, Showing Ads"},
    };
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdInter", "AdmobIntertital"}), RigOptions{.memoryMB = c.memory});
        EXPECT_EQ(AdsManager::adsStatus, c.gate) << c.memory;
        EXPECT_EQ(rig.Logged(c.line), 1) << c.memory;
        const int secondLoads = c.gate == AdType::Ads ? 1 : 0;
        EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load"), secondLoads) << c.memory;
        EXPECT_EQ(rig.max().CountCalls("LoadInterstitial"), 1) << c.memory;
    }
}

// The first instance survives scene loads; a copy built by a later visit of its scene destroys
// its own object, remote switches included, and the first stays `instance`.
TEST(AdsManagerCore, FirstInstanceSurvivesAndCopiesDestroyThemselves) {
    AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
    engine::Object* first = nullptr;
    rig.w.engine().AddScene(0, "Splash", [&](engine::Scene& s) {
        engine::Object& root = content::BuildAdsRoot(s);
        if (!first) first = &root;
    });
    rig.w.engine().AddScene(1, "Menu", [](engine::Scene& s) { s.CreateObject("Menu"); });
    rig.w.engine().LoadNow(0);
    rig.Step(2.0);
    ASSERT_NE(first, nullptr);
    AdsManager* manager = first->GetComponent<AdsManager>();
    RemoteConfigurationSetting* switches = first->GetComponent<RemoteConfigurationSetting>();
    EXPECT_EQ(AdsManager::instance.get(), manager);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);

    engine::Ref<AdsManager> keep = manager;
    engine::SceneManager::LoadScene(1);
    rig.Step(1.0);
    ASSERT_TRUE(keep);
    engine::SceneManager::LoadScene(0);
    rig.Step(1.0);
    EXPECT_TRUE(keep);
    EXPECT_EQ(AdsManager::instance.get(), manager);
    EXPECT_EQ(RemoteConfigurationSetting::instance.get(), switches);
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigurationSetting>(true).size(), 1u);
    // The copy started nothing: one fetch, one network start.
    EXPECT_EQ(rig.remote().fetches().size(), 1u);
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
    // The no-ad notice lives on the surviving root.
    EXPECT_TRUE(manager->NoAdLoaded);
}

TEST(AdsManagerCore, BannerSizeAndPositionTables) {
    struct Case {
        BannerPos pos;
        admob::AdPosition expected;
    };
    const Case positions[] = {
        {BannerPos::Top, admob::AdPosition::Top},
        {BannerPos::TopLeft, admob::AdPosition::TopLeft},
        {BannerPos::TopRight, admob::AdPosition::TopRight},
        {BannerPos::Bottom, admob::AdPosition::Bottom},
        {BannerPos::BottomLeft, admob::AdPosition::BottomLeft},
        {BannerPos::BottomRight, admob::AdPosition::BottomRight},
        {static_cast<BannerPos>(6), admob::AdPosition::Top},  // unknown: keeps the initial value
    };
    struct SizeCase {
        BannerSize size;
        std::optional<admob::AdSize> expected;
    };
    const SizeCase sizes[] = {
        {BannerSize::Small, admob::AdSize::Banner},
        {BannerSize::Smart, admob::AdSize::SmartBanner},
        {BannerSize::LeaderBoard, admob::AdSize::Leaderboard},
        {BannerSize::Adaptive, admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth)},
        {static_cast<BannerSize>(9), std::nullopt},
    };
    engine::testing::World w;
    for (const Case& c : positions) {
        for (const SizeCase& sc : sizes) {
            AdsManager* m = nullptr;
            w.Build([&](engine::Scene& s) {
                m = &s.CreateObject("Ads").AddComponent<AdsManager>();
                m->_AdmobBannerPos = c.pos;
                m->_AdmobBanner2Pos = c.pos;
                m->_AdmobBannerSize = sc.size;
                m->_AdmobBanner2Size = sc.size;
            });
            EXPECT_EQ(m->admobBannerPosForTest(), c.expected) << static_cast<int>(c.pos);
            EXPECT_EQ(m->admobBanner2PosForTest(), c.expected) << static_cast<int>(c.pos);
            EXPECT_EQ(m->bannerSizeForTest(), sc.expected) << static_cast<int>(sc.size);
            EXPECT_EQ(m->banner2SizeForTest(), sc.expected) << static_cast<int>(sc.size);
            engine::Destroy(m->object());
            w.StepFrames(1);
        }
    }
    // The scene defaults: first banner top right, second top left, both standard banners.
    AdsManager* d = nullptr;
    w.Build([&](engine::Scene& s) { d = &s.CreateObject("Ads").AddComponent<AdsManager>(); });
    EXPECT_EQ(d->admobBannerPosForTest(), admob::AdPosition::TopRight);
    EXPECT_EQ(d->admobBanner2PosForTest(), admob::AdPosition::TopLeft);
    EXPECT_EQ(d->bannerSizeForTest(), admob::AdSize::Banner);
}

TEST(AdsManagerCore, NetworkStartDeclaresConsentAndSetsUpFullScreenFormats) {
    AdsRig rig(Switches({"AdInter", "AdmobIntertital", "AdmobRewarded"}));
    EXPECT_TRUE(rig.max().hasUserConsent());
    EXPECT_EQ(rig.max().sdkKey(), rig.manager->MAX_ID.MaxKey);
    EXPECT_EQ(rig.Logged("InitSuccess"), 1);
    EXPECT_EQ(rig.Logged("Initial Inters AppLovin"), 1);
    EXPECT_EQ(rig.Logged("Initial Reward AppLovin"), 1);
    // Second network: its own adapter gives consent; the mediated one is only logged.
    EXPECT_EQ(rig.Logged("VQ >> Admob:Initialized"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Adapter: Timeout not ready.Name=ads.second.mediation.DemoExchangeAdapter"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Adapter: ads.second.MobileAds is initialized."), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob consent is send"), 1);
    EXPECT_EQ(rig.Logged("......Load calls"), 1);
    EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load"), 1);
    EXPECT_EQ(rig.admob().CountCalls("RewardedAd.Load"), 1);
    EXPECT_TRUE(rig.manager->isAdmobInitializedForTest());
    // The mediation network's app-open format is set up only when the second network does not serve it.
    EXPECT_EQ(rig.Logged("Initial AppOpen AppLovin"), 1);
}

TEST(AdsManagerCore, OnlyTheNetworksOwnAdapterMarksItReady) {
    AdsRig rig(Switches({"AdmobIntertital"}), RigOptions{.boot = false});
    rig.admob().ClearAdapters();
    rig.admob().SetAdapter("ads.second.mediation.OtherAdapter", admob::AdapterState::Ready, "Ready");
    rig.Boot();
    EXPECT_EQ(rig.Logged("VQ >> Adapter: ads.second.mediation.OtherAdapter is initialized."), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob consent is send"), 0);
    EXPECT_FALSE(rig.manager->isAdmobInitializedForTest());
    rig.manager->ShowAdmobInterstitial();
    EXPECT_EQ(rig.Logged("VQ >> Admob:iad:ShowCall"), 0);
    EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load"), 0);
}

// Offline when the mediation SDK reports ready: no mediation format is set up for the process.
TEST(AdsManagerCore, OfflineAtMediationReadySetsUpNothing) {
    AdsRig rig(Switches({"AdInter"}), RigOptions{.reachability = 0});
    EXPECT_EQ(rig.Logged("Using default configuration values."), 1);
    EXPECT_EQ(rig.Logged("InitSuccess"), 1);
    EXPECT_EQ(rig.Logged("Initial Inters AppLovin"), 0);
    EXPECT_EQ(rig.Logged("Initial Reward AppLovin"), 0);
    rig.w.settings().internetReachability = 2;
    rig.Step(5.0);
    EXPECT_EQ(rig.max().CountCalls("LoadInterstitial"), 0);
}

// The focus-regain policy as one table. Every regain lifts the global audio pause; the gap check
// runs (and restamps its clock) only past the first-open and the suppression tests, and before
// the "InGameAppOpen" test.
TEST(AdsManagerCore, FocusRegainPolicy) {
    struct Case {
        const char* name;
        bool firstOpen;
        bool notShown;
        bool gapRecentlyPassed;  // the clock was stamped 5 s before the regain
        bool inGameAppOpen;
        bool notShownAfter;
        bool gapRestamped;
    };
    const Case cases[] = {
        {"first open pending", true, false, false, true, false, false},
        {"first open pending, suppressed", true, true, false, true, true, false},
        {"suppressed once", false, true, false, true, false, false},
        {"gap not passed", false, false, true, true, false, false},
        {"gap passed", false, false, false, true, false, true},
        {"gap passed, in-game off", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        AdsRig rig(c.inGameAppOpen ? Switches({"InGameAppOpen"}) : Switches({}));
        AdsManager& m = *rig.manager;
        if (c.gapRecentlyPassed) {
            m.setTime1ForAds();
            rig.w.AdvanceUtc(5.0);
        }
        AdsManager::firstOpen = c.firstOpen;
        AdsManager::OppenApp_Not_Shown = c.notShown;
        engine::AudioListener::SetPause(true);

        rig.FocusRegain();

        EXPECT_FALSE(engine::AudioListener::pause()) << c.name;
        EXPECT_EQ(AdsManager::OppenApp_Not_Shown, c.notShownAfter) << c.name;
        // 6 s later the gap check fails only if the regain restamped the clock.
        rig.w.AdvanceUtc(6.0);
        EXPECT_EQ(m.isDealayCompleteForAppOpenAds(), !c.gapRestamped) << c.name;
    }
}

// The app-open gap: the first check of the process passes; later ones need more than 10 s.
TEST(AdsManagerCore, AppOpenGapClock) {
    AdsRig rig(Switches({}));
    AdsManager& m = *rig.manager;
    EXPECT_TRUE(m.isDealayCompleteForAppOpenAds());
    rig.w.AdvanceUtc(10.0);
    EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());  // exactly 10 s is not more than 10 s
    rig.w.AdvanceUtc(0.001);
    EXPECT_TRUE(m.isDealayCompleteForAppOpenAds());
    rig.w.AdvanceUtc(-3600.0);  // the clock set back: no gap has passed
    EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());
}

// Two regains 5 s apart, "InGameAppOpen" off at the first and on at the second: the first
// restamps the clock, so the second does not pass the gap.
TEST(AdsManagerCore, RegainWithInGameOffStillRestampsTheGap) {
    AdsRig rig(Switches({}));
    AdsManager::firstOpen = false;
    rig.FocusRegain();
    rig.settings->InGameAppOpen = true;
    rig.w.AdvanceUtc(5.0);
    rig.FocusRegain();
    rig.w.AdvanceUtc(5.5);
    // 10.5 s after the first regain, 5.5 s after the second: only the first stamped.
    EXPECT_TRUE(rig.manager->isDealayCompleteForAppOpenAds());
}

// A regain right after a full-screen ad is swallowed; the flag is clear again afterwards.
TEST(AdsManagerCore, RegainAfterAnInterstitialIsSwallowed) {
    AdsRig rig(Switches({"AdInter", "InGameAppOpen"}));
    AdsManager::firstOpen = false;
    rig.manager->ShowMaxInterstitial();
    EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
    rig.Step(0.5);
    EXPECT_FALSE(rig.w.engine().hasFocus());  // the ad holds the app's focus
    rig.Step(1.0);
    EXPECT_TRUE(rig.w.engine().hasFocus());
    EXPECT_EQ(rig.Logged("Interstitial dismissed"), 1);
    // The regain cleared the flag the show set; the dismissal set it again for the next regain.
    EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
    rig.FocusRegain();
    EXPECT_FALSE(AdsManager::OppenApp_Not_Shown);
}

// The no-ad notice shows for 1 s; a second request while it is up restarts the second.
TEST(AdsManagerCore, NoAdNoticeRestartsItsSecond) {
    AdsRig rig(Switches({}), RigOptions{.boot = false});
    rig.Boot();
    engine::Object& notice = *rig.manager->NoAdLoaded;
    auto& counter = notice.AddComponent<EnableCounter>();
    rig.w.settings().internetReachability = 0;
    rig.manager->ShowRewardedVideo(nullptr);  // offline: the notice only
    EXPECT_TRUE(notice.activeSelf());
    rig.Step(0.5);
    rig.manager->ShowRewardedVideo(nullptr);
    EXPECT_EQ(counter.enables, 2);  // hidden and shown again
    rig.Step(0.8);
    EXPECT_TRUE(notice.activeSelf());  // 1.3 s after the first request, 0.8 s after the second
    rig.Step(0.3);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_FALSE(rig.manager->IsInvoking("DisanleNoAd"));
}

// Missing scene references are skipped: no remote switches read as all off with one error line,
// no notice and no coming-soon panel do nothing.
TEST(AdsManagerCore, MissingSceneReferencesAreSkipped) {
    engine::testing::World w;
    AdsManager* m = nullptr;
    w.Build([&](engine::Scene& s) { m = &s.CreateObject("Ads").AddComponent<AdsManager>(); });
    w.StepFrames(2);
    m->ShowMaxInterstitial();
    m->ShowMaxInterstitial();
    m->ShowComingSoonPanel();
    w.settings().internetReachability = 0;
    m->ShowRewardedVideo(nullptr);
    m->ShowRewardedVideo(nullptr);
    w.StepFrames(2);
    EXPECT_EQ(w.log().Count("Inters AppLovin Show Call"), 0);
    EXPECT_EQ(w.log().Count("remoteSetting is not set"), 1);
    EXPECT_EQ(w.log().Count("NoAdLoaded is not set"), 1);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 2);
}

TEST(AdsManagerCore, ComingSoonPanelIsShownAndLeftUp) {
    AdsRig rig(Switches({}));
    engine::Object& panel = *rig.manager->ComingSoonPanel;
    EXPECT_FALSE(panel.activeSelf());
    rig.manager->ShowComingSoonPanel();
    rig.Step(5.0);
    EXPECT_TRUE(panel.activeSelf());
    engine::Destroy(panel);
    rig.w.StepFrames(1);
    rig.manager->ShowComingSoonPanel();  // gone: nothing
}
