// The placement triggers: which interstitial slot a placement requests on which network, the
// second slot's trigger, the banner trigger, the medium rectangle shown 0.25 s after its trigger
// is enabled and hidden when it is disabled, and nothing at all without an ads manager or before
// the remote switches have started.
#include "AdsScipts/cash_spawner.h"
#include "AdsScipts/demo_ui.h"
#include "AdsScipts/show_2nd_inter.h"
#include "AdsScipts/show_banner_ads.h"
#include "AdsScipts/show_interstitial_ads_scipt.h"
#include "AdsScipts/show_medium_banner_ads.h"
#include "content/ad_placements_demo.h"
#include "tests/AdsScipts/ads_rig.h"

#include "engine/ui/gui.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using adstest::AdsRig;
using adstest::RigOptions;
using adstest::Switches;
using mediation::Format;

namespace {

const char* const kActive[] = {"IsShowFirstIntertital", "IsShowSecondIntertital", "IsShowThirdIntertital",
                               "IsShowFourthIntertital"};
const char* const kSecondNetwork[] = {"AdmobIntertitalFirst", "AdmobIntertitalSecond", "AdmobIntertitalThird",
                                      "AdmobIntertitalFourth"};

// Which interstitial requests reached the manager, by the lines its shows log first.
struct Requests {
    int max = 0, admob = 0;
    bool operator==(const Requests&) const = default;
};
Requests Logged(AdsRig& rig) {
    return {rig.Logged("Inters AppLovin Show Call"), rig.Logged("VQ >> Admob:iad:ShowCall")};
}

// Remote switches: both networks' interstitials allowed, and the slots as given.
nlohmann::json SlotSwitches(std::array<bool, 4> active, std::array<bool, 4> second) {
    nlohmann::json v = Switches({"AdInter", "AdmobIntertital"});
    for (int i = 0; i < 4; ++i) {
        v[kActive[i]] = active[i];
        v[kSecondNetwork[i]] = second[i];
    }
    return v;
}

// A trigger object, built inactive: enabling it is the request.
template <class T>
T& Trigger(AdsRig& rig, engine::Object*& obj) {
    T* t = nullptr;
    rig.w.Build([&](engine::Scene& s) {
        obj = &s.CreateObject("Placement");
        obj->SetActive(false);
        t = &obj->AddComponent<T>();
    });
    return *t;
}

}  // namespace

// The first slot the placement may use whose remote switch is on, on the network its own switch
// chooses; at most one request per enabling, and a new one at each enabling.
TEST(AdPlacements, InterstitialSlotSelection) {
    struct Case {
        const char* name;
        std::array<bool, 4> flags;   // IsMainMenuOneAds .. IsMainMenuFourAds
        std::array<bool, 4> active;  // the slots' remote switches
        std::array<bool, 4> second;  // the slots' network switches
        Requests expected;
    };
    const Case cases[] = {
        {"slot 1 switched off, slot 3 taken", {true, false, true, false}, {false, true, true, true},
         {false, false, false, false}, {1, 0}},
        {"slot 1 on the second network, slot 3 not asked", {true, false, true, false}, {true, true, true, true},
         {true, false, false, false}, {0, 1}},
        {"slot 2 alone", {false, true, false, false}, {true, true, true, true}, {false, true, false, false}, {0, 1}},
        {"slot 4 on the mediation network", {false, false, false, true}, {false, false, false, true},
         {true, true, true, false}, {1, 0}},
        {"every slot switched off", {true, true, true, true}, {false, false, false, false},
         {true, true, true, true}, {0, 0}},
        {"no slot allowed", {false, false, false, false}, {true, true, true, true}, {false, false, false, false},
         {0, 0}},
        {"only a slot the placement may not use is on", {false, false, true, false}, {true, false, false, true},
         {false, false, false, false}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig(SlotSwitches(c.active, c.second));
        engine::Object* obj = nullptr;
        auto& t = Trigger<ShowInterstitialAdsScipt>(rig, obj);
        t.IsMainMenuOneAds = c.flags[0];
        t.IsMainMenuTwoAds = c.flags[1];
        t.IsMainMenuThreeAds = c.flags[2];
        t.IsMainMenuFourAds = c.flags[3];
        obj->SetActive(true);
        EXPECT_EQ(Logged(rig), c.expected);
        obj->SetActive(false);
        obj->SetActive(true);
        EXPECT_EQ(Logged(rig), (Requests{2 * c.expected.max, 2 * c.expected.admob}));
    }
}

// Show2ndInter asks for slot 2 only, on the network its switch chooses.
TEST(AdPlacements, SecondSlotTrigger) {
    struct Case {
        bool active, second;
        Requests expected;
    };
    const Case cases[] = {{true, true, {0, 1}}, {true, false, {1, 0}}, {false, true, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", second network " << c.second);
        // Every other slot on and on the other network: none of them may be asked.
        AdsRig rig(SlotSwitches({true, c.active, true, true}, {!c.second, c.second, !c.second, !c.second}));
        engine::Object* obj = nullptr;
        Trigger<Show2ndInter>(rig, obj);
        obj->SetActive(true);
        EXPECT_EQ(Logged(rig), c.expected);
    }
}

// The banner trigger shows the banners at each enabling.
TEST(AdPlacements, BannerTriggerShowsTheBanners) {
    AdsRig rig(Switches({"AdBanner"}));
    rig.manager->isShowBanner = false;
    rig.manager->HideMaxSmallBanner();
    ASSERT_FALSE(rig.max().IsViewVisible(Format::Banner, rig.manager->MAX_ID.LovinBanner));
    engine::Object* obj = nullptr;
    Trigger<ShowBannerAds>(rig, obj);
    obj->SetActive(true);
    EXPECT_TRUE(rig.max().IsViewVisible(Format::Banner, rig.manager->MAX_ID.LovinBanner));
    EXPECT_EQ(rig.Logged("Show Banner"), 2);  // at its load, and now
}

// The medium rectangle appears 0.25 s of game time after its trigger is enabled and goes when it
// is disabled; disabled within the 0.25 s, it never appears.
TEST(AdPlacements, MediumRectangleTrigger) {
    AdsRig rig(Switches({"AdMrec"}));
    const std::string& unit = rig.manager->MAX_ID.LovinMRec;
    ASSERT_TRUE(rig.manager->isMRecShowingForTest());
    engine::Object* obj = nullptr;
    Trigger<ShowMediumBannerAds>(rig, obj);

    obj->SetActive(true);
    rig.Step(0.2, 0.01f);
    EXPECT_FALSE(rig.max().IsViewVisible(Format::MRec, unit));
    rig.Step(0.06, 0.01f);
    EXPECT_TRUE(rig.max().IsViewVisible(Format::MRec, unit));
    EXPECT_EQ(rig.Logged("Show MRec AppLovin"), 1);
    obj->SetActive(false);
    EXPECT_FALSE(rig.max().IsViewVisible(Format::MRec, unit));
    EXPECT_EQ(rig.Logged("Hide MRec AppLovin"), 1);

    obj->SetActive(true);
    rig.Step(0.1, 0.01f);
    obj->SetActive(false);
    rig.Step(1.0, 0.01f);
    EXPECT_FALSE(rig.max().IsViewVisible(Format::MRec, unit)) << "hidden, and never shown after it";
    EXPECT_EQ(rig.Logged("Show MRec AppLovin"), 1);
    EXPECT_EQ(rig.Logged("Hide MRec AppLovin"), 2);
}

// Before the remote switches component has started the slot triggers request nothing, even with
// its switches already on; once it has, the same enabling requests.
TEST(AdPlacements, SlotTriggersWaitForTheRemoteSwitches) {
    AdsRig rig(Switches({}), RigOptions{.boot = false});
    engine::Object* slots = nullptr;
    engine::Object* second = nullptr;
    rig.w.Build([&](engine::Scene& s) {
        engine::Object& root = content::BuildAdsRoot(s);
        auto* switches = root.GetComponent<RemoteConfigurationSetting>();
        switches->AdInter = true;
        switches->IsShowFirstIntertital = true;
        switches->IsShowSecondIntertital = true;
        slots = &s.CreateObject("Slots");
        slots->AddComponent<ShowInterstitialAdsScipt>().IsMainMenuOneAds = true;
        second = &s.CreateObject("Second");
        second->AddComponent<Show2ndInter>();
    });
    ASSERT_TRUE(AdsManager::instance);
    ASSERT_FALSE(RemoteConfigurationSetting::instance);
    EXPECT_EQ(Logged(rig), (Requests{0, 0}));
    // The first frame starts the switches component; its fetch then brings the switches (all
    // off here), so they are set on again before the next enabling.
    rig.w.StepFrames(1);
    ASSERT_TRUE(RemoteConfigurationSetting::instance);
    rig.Step(2.0);
    RemoteConfigurationSetting::instance->AdInter = true;
    RemoteConfigurationSetting::instance->IsShowFirstIntertital = true;
    RemoteConfigurationSetting::instance->IsShowSecondIntertital = true;
    for (engine::Object* o : {slots, second}) {
        o->SetActive(false);
        o->SetActive(true);
    }
    EXPECT_EQ(Logged(rig), (Requests{2, 0}));
}

// Without an ads manager every trigger, LikeAds and the test panel's buttons do nothing.
TEST(AdPlacements, NothingWithoutAnAdsManager) {
    engine::testing::World w;
    content::AdPlacementsDemo demo;
    w.Build([&](engine::Scene& s) { demo = content::AddAdPlacementsDemo(s, 1.0f); });
    w.StepSeconds(2.0f, 0.05f);
    for (const char* tap : {"openAdsShop", "openAdsOffers", "AdBreakCanvas/panel/LikeAds", "closeAdsShop",
                            "closeAdsOffers"}) {
        engine::UI::Tap(tap);
        w.StepSeconds(0.5f, 0.05f);
    }
    for (const std::string& label : engine::GUI::LastPassButtons()) {
        engine::GUI::Click(label);
        w.StepFrames(1);
    }
    w.StepSeconds(1.0f, 0.05f);
    EXPECT_TRUE(mediation::MediationService::Get()->calls().empty());
    EXPECT_TRUE(admob::AdmobService::Get()->calls().empty());
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 0);
    EXPECT_EQ(w.log().Count("GUI click"), 6);
}
