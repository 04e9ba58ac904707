// The remote switches: what a fetch stores and copies, and that the ad networks start once per
// process, whatever the number of fetches and instances.
#include "tests/AdsScipts/ads_rig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using adstest::AdsRig;
using adstest::RigOptions;
using adstest::Switches;

namespace {

using Field = bool RemoteConfigurationSetting::*;
const std::vector<std::pair<const char*, Field>> kKeys = {
    {"AdmobBanner", &RemoteConfigurationSetting::AdmobBanner},
    {"AdmobMediumBanner", &RemoteConfigurationSetting::AdmobMediumBanner},
    {"AdmobIntertital", &RemoteConfigurationSetting::AdmobIntertital},
    {"AdmobRewarded", &RemoteConfigurationSetting::AdmobRewarded},
    {"AdmobAppOpen", &RemoteConfigurationSetting::AdmobAppOpen},
    {"AdBanner", &RemoteConfigurationSetting::AdBanner},
    {"AdBannerAdaptive", &RemoteConfigurationSetting::AdBannerAdaptive},
    {"AdBanner2", &RemoteConfigurationSetting::AdBanner2},
    {"AdMrec", &RemoteConfigurationSetting::AdMrec},
    {"AdInter", &RemoteConfigurationSetting::AdInter},
    {"AdAppopen", &RemoteConfigurationSetting::AdAppopen},
    {"FirstAppOpen", &RemoteConfigurationSetting::FirstAppOpen},
    {"InGameAppOpen", &RemoteConfigurationSetting::InGameAppOpen},
    {"AdAppopen2", &RemoteConfigurationSetting::AdAppopen2},
    {"FirstAppOpen2", &RemoteConfigurationSetting::FirstAppOpen2},
    {"InGameAppOpen2", &RemoteConfigurationSetting::InGameAppOpen2},
    {"InterMaxCloseAppOpen", &RemoteConfigurationSetting::InterMaxCloseAppOpen},
    {"InterAdmobCloseAppOpen", &RemoteConfigurationSetting::InterAdmobCloseAppOpen},
    {"IsShowFirstIntertital", &RemoteConfigurationSetting::IsShowFirstIntertital},
    {"AdmobIntertitalFirst", &RemoteConfigurationSetting::AdmobIntertitalFirst},
    {"IsShowSecondIntertital", &RemoteConfigurationSetting::IsShowSecondIntertital},
    {"AdmobIntertitalSecond", &RemoteConfigurationSetting::AdmobIntertitalSecond},
    {"IsShowThirdIntertital", &RemoteConfigurationSetting::IsShowThirdIntertital},
    {"AdmobIntertitalThird", &RemoteConfigurationSetting::AdmobIntertitalThird},
    {"IsShowFourthIntertital", &RemoteConfigurationSetting::IsShowFourthIntertital},
    {"AdmobIntertitalFourth", &RemoteConfigurationSetting::AdmobIntertitalFourth},
    {"AdmobTimerInterstitial", &RemoteConfigurationSetting::AdmobTimerInterstitial},
    {"Force_update", &RemoteConfigurationSetting::Force_update},
    {"ShowPrice", &RemoteConfigurationSetting::ShowPrice},
    {"InterMaxMissAdmob", &RemoteConfigurationSetting::InterMaxMissAdmob},
    {"InterAdmobMissMax", &RemoteConfigurationSetting::InterAdmobMissMax},
    {"RewardedMaxMissAdmob", &RemoteConfigurationSetting::RewardedMaxMissAdmob},
    {"RewardedAdmobMissMax", &RemoteConfigurationSetting::RewardedAdmobMissMax},
    {"FirstMaxAdBeforeGP", &RemoteConfigurationSetting::FirstMaxAdBeforeGP},
};

// A second remote-switches component on its own object, serving the given manager.
RemoteConfigurationSetting& AddSwitches(AdsRig& rig, AdsManager* manager) {
    RemoteConfigurationSetting* added = nullptr;
    rig.w.Build([&](engine::Scene& s) {
        auto& obj = s.CreateObject("Switches2");
        added = &obj.AddComponent<RemoteConfigurationSetting>();
        added->adsManager = manager;
    });
    return *added;
}

}  // namespace

// Each key lands in the field of its name: checked with a pattern and its inverse, so a key read
// into the wrong field or under a wrong name shows in one of the two.
TEST(RemoteSwitches, EveryKeyLandsInItsOwnField) {
    for (bool firstOn : {true, false}) {
        nlohmann::json values = nlohmann::json::object();
        for (size_t i = 0; i < kKeys.size(); ++i) values[kKeys[i].first] = ((i % 2 == 0) == firstOn);
        values["InGameADTime"] = 42.5;
        AdsRig rig(values);
        for (size_t i = 0; i < kKeys.size(); ++i)
            EXPECT_EQ(rig.settings->*kKeys[i].second, (i % 2 == 0) == firstOn) << kKeys[i].first;
        EXPECT_FLOAT_EQ(rig.settings->InGameADTime, 42.5f);
        // The five network choices follow their keys.
        EXPECT_EQ(rig.manager->isAdmobBanner, rig.settings->AdmobBanner);
        EXPECT_EQ(rig.manager->isAdmobMedium, rig.settings->AdmobMediumBanner);
        EXPECT_EQ(rig.manager->isAdmobInter, rig.settings->AdmobIntertital);
        EXPECT_EQ(rig.manager->isAdmobRewarded, rig.settings->AdmobRewarded);
        EXPECT_EQ(rig.manager->isAdmobAppOpen, rig.settings->AdmobAppOpen);
    }
}

TEST(RemoteSwitches, AbsentKeysReadAsDefaults) {
    AdsRig rig(nlohmann::json{{"AdInter", true}, {"AdMrec", "yes"}});
    EXPECT_TRUE(rig.settings->AdInter);
    EXPECT_FALSE(rig.settings->AdMrec);  // not a boolean: the default
    EXPECT_FALSE(rig.settings->AdmobBanner);
    EXPECT_FLOAT_EQ(rig.settings->InGameADTime, 0.0f);
    EXPECT_EQ(rig.Logged("Using remote configuration values."), 1);
    EXPECT_EQ(rig.Logged("Fetched value for 'someKey': defaultValue"), 1);
    EXPECT_EQ(RemoteConfigurationSetting::instance.get(), rig.settings);
}

TEST(RemoteSwitches, NothingStartsBeforeTheFirstCompletion) {
    AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
    rig.remote().SetFetchDelay(30.0);
    rig.Boot(10.0);
    EXPECT_EQ(rig.Logged("Initial Max AppLovin"), 0);
    EXPECT_EQ(rig.max().calls().size(), 0u);
    EXPECT_EQ(rig.admob().calls().size(), 0u);
    EXPECT_FALSE(rig.settings->AdInter);
    // The manager's own defaults stand until then.
    EXPECT_TRUE(rig.manager->isAdmobInter);

    rig.Step(25.0);
    EXPECT_TRUE(rig.settings->AdInter);
    EXPECT_FALSE(rig.manager->isAdmobInter);
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
    EXPECT_EQ(rig.max().CountCalls("LoadInterstitial"), 1);
}

// Two instances, two fetches: the networks start exactly once, the flags follow the newest values
// and `instance` is the newest component, which reads all false until its own fetch completes.
TEST(RemoteSwitches, NetworksStartOncePerProcessAcrossFetchesAndInstances) {
    AdsRig rig(Switches({"AdInter", "AdmobIntertital"}));
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
    EXPECT_EQ(rig.admob().CountCalls("Initialize"), 1);
    EXPECT_TRUE(rig.manager->isAdmobInter);
    EXPECT_TRUE(RemoteConfigurationSetting::networksStarted());

    rig.remote().SetRemoteValues(Switches({"AdInter", "AdmobRewarded"}));
    RemoteConfigurationSetting& second = AddSwitches(rig, rig.manager);
    rig.w.StepFrames(2);
    EXPECT_EQ(RemoteConfigurationSetting::instance.get(), &second);
    EXPECT_FALSE(second.AdInter);           // its own fetch has not completed yet
    EXPECT_TRUE(rig.settings->AdInter);     // the manager's instance keeps its values

    rig.Step(2.0);
    EXPECT_TRUE(second.AdInter);
    EXPECT_TRUE(second.AdmobRewarded);
    EXPECT_FALSE(rig.manager->isAdmobInter);
    EXPECT_TRUE(rig.manager->isAdmobRewarded);
    EXPECT_EQ(rig.remote().fetches().size(), 2u);
    // Every completion runs the handler of each live instance: one line for the first fetch, two
    // for the second.
    EXPECT_EQ(rig.Logged("Fetched value for 'someKey': "), 3);
    EXPECT_TRUE(rig.settings->AdmobRewarded);
    EXPECT_EQ(rig.Logged("Initial Max AppLovin"), 1);
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
    EXPECT_EQ(rig.admob().CountCalls("Initialize"), 1);
}

TEST(RemoteSwitches, FailedServicesStartIsLoggedAndTheFetchStillRuns) {
    AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
    rig.remote().FailInitialization("no project id");
    rig.Boot();
    EXPECT_EQ(rig.w.log().Count("Failed to initialize Services: no project id"), 1);
    EXPECT_EQ(rig.Logged("Services initialized successfully."), 0);
    ASSERT_EQ(rig.remote().fetches().size(), 1u);
    // Without the services the fetch serves defaults; they are applied and the networks start.
    EXPECT_EQ(rig.Logged("Using default configuration values."), 1);
    EXPECT_FALSE(rig.settings->AdInter);
    EXPECT_FALSE(rig.manager->isAdmobInter);
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
}

TEST(RemoteSwitches, CachedValuesServeAFailedLaterFetch) {
    AdsRig rig(Switches({"AdInter", "AdMrec"}));
    EXPECT_EQ(rig.Logged("Services initialized successfully."), 1);
    rig.remote().FailNextFetch("timeout");
    RemoteConfigurationSetting& second = AddSwitches(rig, rig.manager);
    rig.Step(2.0);
    EXPECT_EQ(rig.Logged("Using cached configuration values."), 2);  // one per live instance
    EXPECT_TRUE(second.AdInter);
    EXPECT_TRUE(second.AdMrec);
}

// A manager whose component is gone counts as not set: the switches are stored, nothing is copied
// or started, and no "someKey" line follows. A later instance with a live manager starts them.
TEST(RemoteSwitches, DestroyedManagerReceivesNothing) {
    AdsRig rig(Switches({"AdInter", "AdmobIntertital"}), RigOptions{.boot = false});
    rig.remote().SetFetchDelay(1.0);
    rig.Boot(0.1);
    engine::Destroy(*rig.manager);
    rig.Step(3.0);
    EXPECT_TRUE(rig.settings->AdInter);
    EXPECT_EQ(rig.Logged("Using remote configuration values."), 1);
    EXPECT_EQ(rig.Logged("Fetched value for 'someKey': "), 0);
    EXPECT_FALSE(RemoteConfigurationSetting::networksStarted());
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 0);

    AdsManager* fresh = nullptr;
    rig.w.Build([&](engine::Scene& s) {
        auto& obj = s.CreateObject("FreshAds");
        fresh = &obj.AddComponent<AdsManager>();
    });
    RemoteConfigurationSetting& second = AddSwitches(rig, fresh);
    fresh->remoteSetting = &second;
    rig.Step(3.0);
    EXPECT_TRUE(fresh->isAdmobInter);
    EXPECT_FALSE(fresh->isAdmobBanner);  // copied from the new fetch, over its default
    EXPECT_TRUE(RemoteConfigurationSetting::networksStarted());
    EXPECT_EQ(rig.max().CountCalls("InitializeSdk"), 1);
}
