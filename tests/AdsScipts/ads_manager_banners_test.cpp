// Banners and the medium rectangle on both networks: set-up by the network-choice flags, the
// adaptive switch, each mediation slot keeping to its own unit, shows and hides through the
// facades, failed loads, hidden loads, a failing medium-rectangle show, and the reset of the
// small-banner statuses when the manager (not a self-destroying copy) is disabled.
#include "tests/AdsScipts/ads_rig.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using adstest::AdsRig;
using adstest::Loads;
using adstest::RigOptions;
using adstest::Switches;
using mediation::Format;
using sdkcommon::LoadResult;

namespace {

const std::string kBanner = "demo-max-banner";
const std::string kBanner2 = "demo-max-banner-2";
const std::string kMRec = "demo-max-mrec";

// Both small banners and the medium rectangle on the second network, all switches on.
nlohmann::json AdmobSwitches() {
    return Switches({"AdmobBanner", "AdmobMediumBanner", "AdBanner", "AdBanner2", "AdMrec"});
}

}  // namespace

// Mediation banners are created fixed-width, load, and show at once; the medium rectangle loads
// hidden and appears only through the facade, which also hides it, offline too.
TEST(AdsManagerBanners, MediationBannersShowOnLoadAndMRecOnRequest) {
    AdsRig rig(Switches({"AdBanner", "AdBanner2", "AdMrec"}));
    for (const std::string& unit : {kBanner, kBanner2}) {
        EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, unit)) << unit;
        EXPECT_EQ(rig.max().ViewExtraParameter(Format::Banner, unit, "adaptive_banner"), "false") << unit;
        EXPECT_FLOAT_EQ(rig.max().ViewWidth(Format::Banner, unit), 300.0f) << unit;
    }
    EXPECT_TRUE(rig.manager->isBannerShowingForTest());
    EXPECT_TRUE(rig.manager->isBanner2ShowingForTest());
    EXPECT_EQ(rig.Logged("Initialized Banner2"), 1);

    EXPECT_TRUE(rig.max().IsViewCreated(Format::MRec, kMRec));
    EXPECT_TRUE(rig.manager->isMRecShowingForTest());
    EXPECT_FALSE(rig.max().IsViewVisible(Format::MRec, kMRec));
    rig.manager->ShowMediumBanner();
    EXPECT_TRUE(rig.max().IsViewVisible(Format::MRec, kMRec));
    EXPECT_EQ(rig.Logged("Show MRec AppLovin"), 1);

    rig.w.settings().internetReachability = 0;
    rig.manager->HideMediumBanner();
    EXPECT_FALSE(rig.max().IsViewVisible(Format::MRec, kMRec));
    EXPECT_EQ(rig.Logged("Hide MRec AppLovin"), 1);
    rig.w.settings().internetReachability = 2;

    // The gameplay hide takes the second slot only.
    rig.manager->HideSmallBannerGameplay();
    EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, kBanner));
    EXPECT_FALSE(rig.max().IsViewVisible(Format::Banner, kBanner2));
}

// The adaptive switch: the first banner is adaptive on black, the second slot is never made, and
// the first banner is not moved.
TEST(AdsManagerBanners, AdaptiveBannerHasNoSecondSlot) {
    AdsRig rig(Switches({"AdBanner", "AdBanner2", "AdBannerAdaptive"}));
    EXPECT_EQ(rig.max().ViewExtraParameter(Format::Banner, kBanner, "adaptive_banner"), "true");
    EXPECT_EQ(rig.max().ViewBackground(Format::Banner, kBanner), engine::Color::Black());
    EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, kBanner));
    EXPECT_FALSE(rig.max().IsViewCreated(Format::Banner, kBanner2));
    EXPECT_EQ(rig.Logged("Show Banner2"), 0);

    const mediation::AdViewPosition before = rig.max().ViewPosition(Format::Banner, kBanner);
    rig.manager->ResetMaxBannerPos(mediation::BannerPosition::BottomCenter);
    EXPECT_EQ(rig.max().ViewPosition(Format::Banner, kBanner), before);
}

// The SDK raises both banner units' events to both handler sets; each slot keeps to its own unit,
// so a failed load of one leaves the other as it was, in either order. A click is one click.
TEST(AdsManagerBanners, MediationBannerSlotsKeepToTheirOwnUnit) {
    struct Case {
        const char* name;
        double banner1Delay, banner2Delay;
        LoadResult banner1, banner2;
    };
    const Case cases[] = {
        {"banner 1 loads, then banner 2 fails", 0.2, 0.4, LoadResult::Loaded, LoadResult::Failed},
        {"banner 2 fails, then banner 1 loads", 0.4, 0.2, LoadResult::Loaded, LoadResult::Failed},
        {"banner 1 fails, then banner 2 loads", 0.2, 0.4, LoadResult::Failed, LoadResult::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig(Switches({"AdBanner", "AdBanner2"}), RigOptions{.boot = false});
        rig.max().scripts().SetLoadRule(kBanner, Loads(c.banner1, c.banner1Delay));
        rig.max().scripts().SetLoadRule(kBanner2, Loads(c.banner2, c.banner2Delay));
        rig.max().scripts().defaults.bannerRefreshSeconds = 0;
        rig.Boot();
        const bool loaded1 = c.banner1 == LoadResult::Loaded, loaded2 = c.banner2 == LoadResult::Loaded;
        EXPECT_EQ(rig.manager->isBannerShowingForTest(), loaded1);
        EXPECT_EQ(rig.manager->isBanner2ShowingForTest(), loaded2);
        EXPECT_EQ(rig.max().IsViewVisible(Format::Banner, kBanner), loaded1);
        EXPECT_EQ(rig.max().IsViewVisible(Format::Banner, kBanner2), loaded2);
        EXPECT_EQ(rig.Logged("Banner ad loaded"), 1);
        EXPECT_EQ(rig.Logged("Banner ad failed to load with error code: "), 1);

        // Later shows follow each slot's own load.
        rig.manager->ShowSmallBanner();
        EXPECT_EQ(rig.Logged("Show Banner2"), loaded2 ? 2 : 0);

        const std::string& shown = loaded1 ? kBanner : kBanner2;
        EXPECT_EQ(rig.max().ClickAdViews(shown), 1);
        rig.Step(0.5);
        EXPECT_EQ(rig.Logged("Banner ad clicked"), 1);
        EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
    }
}

// The medium rectangle's show on the second network: a failure past its first gate is logged and
// the call ends normally, the caller going on.
TEST(AdsManagerBanners, AdmobMediumBannerShowFailureIsLogged) {
    // A log sink that fails once at the given line, as a failing SDK call in the show would.
    struct FailingSink : engine::LogSink {
        std::string at;
        bool armed = true;
        void Write(engine::LogLevel, std::string_view line) override {
            if (armed && line == at) {
                armed = false;
                throw std::runtime_error("the view is gone");
            }
        }
    };
    AdsRig rig(AdmobSwitches());
    auto sink = std::make_shared<FailingSink>();
    sink->at = "VQ >> Admob:MediumBanner:WillDisplay";
    engine::Log::AddSink(sink);
    rig.manager->ShowMediumBanner();
    engine::Log::RemoveSink(sink);
    EXPECT_FALSE(sink->armed);
    EXPECT_EQ(rig.Logged("Medium Banner Error: the view is gone"), 1);
    // Nothing escaped: the manager still works.
    rig.manager->ShowMediumBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:MediumBanner:WillDisplay"), 2);
}

// Second network: the loads after its adapter reports ready make both banner views (shown) and
// a hidden medium rectangle; the facades show them by hiding first and placing after.
TEST(AdsManagerBanners, AdmobViewsLoadAndShow) {
    AdsRig rig(AdmobSwitches());
    EXPECT_TRUE(rig.manager->IsBannerAdAvailable());
    EXPECT_TRUE(rig.manager->IsBanner2AdAvailable());
    EXPECT_TRUE(rig.manager->IsMediumBannerAdAvailable());
    EXPECT_TRUE(rig.manager->IsAdmobSmallBannerReady());
    EXPECT_TRUE(rig.manager->IsAdmobSmallBanner2Ready());
    EXPECT_TRUE(rig.manager->IsMediumBannerReady());
    EXPECT_EQ(AdsManager::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(AdsManager::mediumBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner:Loaded."), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner2:Loaded."), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:mediumBanner:Loaded."), 1);
    EXPECT_EQ(rig.admob().CountCalls("BannerView.LoadAd"), 3);
    // Loaded views stay put: no second request for a loaded slot.
    rig.manager->LoadAdmobSmallBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner: No Request Generated"), 1);

    rig.manager->ShowSmallBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner:WillDisplay"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner2:WillDisplay"), 1);
    rig.manager->ShowMediumBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:MediumBanner:WillDisplay"), 1);
    EXPECT_EQ(rig.admob().CountCalls("BannerView.Show"), 3);
    rig.manager->HideMediumBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:mediumbanner:Hide"), 1);

    // A position above the table keeps the old one; a known one moves the next show.
    const admob::AdPosition old = rig.manager->admobBannerPosForTest();
    rig.manager->ShowAdmobSmallBanner(static_cast<BannerPos>(7));
    EXPECT_EQ(rig.manager->admobBannerPosForTest(), old);
    rig.manager->ShowAdmobSmallBanner(BannerPos::Bottom);
    EXPECT_EQ(rig.manager->admobBannerPosForTest(), admob::AdPosition::Bottom);
}

// A failed load keeps its empty view; a show then shows that view and asks for no new load.
TEST(AdsManagerBanners, AdmobFailedLoadKeepsEmptyView) {
    AdsRig rig(AdmobSwitches(), RigOptions{.boot = false});
    rig.admob().scripts().SetLoadRule("*", Loads(sdkcommon::LoadResult::Failed));
    rig.Boot();
    EXPECT_EQ(AdsManager::smallBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_EQ(AdsManager::mediumBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_FALSE(rig.manager->IsAdmobSmallBannerReady());
    EXPECT_TRUE(rig.manager->IsBannerAdAvailable());
    const int loads = rig.admob().CountCalls("BannerView.LoadAd");
    rig.manager->ShowSmallBanner();
    rig.manager->ShowMediumBanner();
    EXPECT_EQ(rig.admob().CountCalls("BannerView.LoadAd"), loads);
    EXPECT_EQ(rig.admob().CountCalls("BannerView.Show"), 3);
}

// With isShowBanner off nothing appears by itself on either network.
TEST(AdsManagerBanners, HiddenLoadsWithoutIsShowBanner) {
    for (bool admob : {false, true}) {
        AdsRig rig(admob ? AdmobSwitches() : Switches({"AdBanner", "AdBanner2"}), RigOptions{.boot = false});
        rig.Boot(0.0);
        rig.manager->isShowBanner = false;
        rig.Step(2.0);
        if (admob) {
            ASSERT_TRUE(rig.manager->IsAdmobSmallBannerReady());
            EXPECT_EQ(rig.admob().CountCalls("BannerView.Hide"), 3);
            EXPECT_EQ(rig.admob().CountCalls("BannerView.Show"), 0);
        } else {
            ASSERT_TRUE(rig.manager->isBannerShowingForTest());
            EXPECT_FALSE(rig.max().IsViewVisible(Format::Banner, kBanner));
            rig.manager->ShowSmallBanner();
            EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, kBanner));
            EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, kBanner2));
        }
    }
}

// The second network not ready: loads log and issue nothing, shows stay silent.
TEST(AdsManagerBanners, AdmobNotReadyRequestsNothing) {
    AdsRig rig(AdmobSwitches(), RigOptions{.memoryMB = 1024});
    EXPECT_EQ(rig.admob().CountCalls("BannerView.Create"), 0);
    rig.manager->ShowSmallBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner:ShowCall"), 0);
    EXPECT_FALSE(rig.manager->IsBannerAdAvailable());
}

// Disabling drops both small-banner views and their statuses; the medium rectangle stays.
TEST(AdsManagerBanners, DisableResetsSmallBanners) {
    AdsRig rig(AdmobSwitches());
    rig.manager->SetEnabled(false);
    EXPECT_FALSE(rig.manager->IsBannerAdAvailable());
    EXPECT_FALSE(rig.manager->IsBanner2AdAvailable());
    EXPECT_EQ(AdsManager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(AdsManager::smallBanner2Status, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(AdsManager::isSmallBannerLoaded);
    EXPECT_FALSE(AdsManager::isSmallBanner2Loaded);
    EXPECT_TRUE(rig.manager->IsMediumBannerAdAvailable());
    EXPECT_TRUE(AdsManager::isMediumBannerLoaded);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner : Destroyed"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner2 : Destroyed"), 1);
}

// A copy of the manager in a scene entered again destroys itself and resets nothing of the
// surviving instance: its loaded banners stay loaded, and the next load request leaves them be.
TEST(AdsManagerBanners, SelfDestroyingCopyLeavesTheSurvivorsBanners) {
    AdsRig rig(AdmobSwitches(), RigOptions{.boot = false});
    engine::Object* first = nullptr;
    rig.w.engine().AddScene(0, "Splash", [&](engine::Scene& s) {
        engine::Object& root = content::BuildAdsRoot(s);
        if (!first) first = &root;
    });
    rig.w.engine().LoadNow(0);
    rig.Step(2.0);
    ASSERT_NE(first, nullptr);
    AdsManager* manager = first->GetComponent<AdsManager>();
    ASSERT_TRUE(AdsManager::isSmallBannerLoaded);

    engine::SceneManager::LoadScene(0);
    rig.Step(1.0);
    EXPECT_EQ(AdsManager::instance.get(), manager);
    EXPECT_TRUE(manager->IsBannerAdAvailable());
    EXPECT_TRUE(AdsManager::isSmallBannerLoaded);
    EXPECT_TRUE(AdsManager::isSmallBanner2Loaded);
    EXPECT_EQ(AdsManager::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(AdsManager::smallBanner2Status, AdLoadingStatus::Loaded);
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner : Destroyed"), 0);

    const int loads = rig.admob().CountCalls("BannerView.LoadAd");
    manager->LoadAdmobSmallBanner();
    EXPECT_EQ(rig.Logged("VQ >> Admob:smallBanner: No Request Generated"), 1);
    EXPECT_EQ(rig.admob().CountCalls("BannerView.LoadAd"), loads);
    EXPECT_TRUE(manager->IsBannerAdAvailable());
}
