// Remote switches: start-up, fetch completion, and the copy into the ads manager.
#include "AdsScipts/remote_configuration_setting.h"

#include "AdsScipts/ads_manager.h"

#include "engine/core/log.h"
#include "packages/remote_config/remote_config.h"

namespace {

// Pairs a remote key with a pointer to the bool member it fills, so one loop can write every
// switch. Only bool members fit this type, so the float InGameADTime is read on its own after the
// loop.
struct SwitchKey {
    const char* key;
    bool RemoteConfigurationSetting::*field;
};

// Keys 1 to 34, in the order they are read; each key names its field.
constexpr SwitchKey kSwitches[] = {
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
// A new switch needs a field, a row here and a higher count. The check covers the number of rows
// only: the key text is free, so a misspelt key still compiles and its field then reads false.
static_assert(std::size(kSwitches) == 34);

}  // namespace

// The instance is published before the start-up routine begins, so it can already be reached while
// the services are still initializing; its switches hold their false defaults until a completion
// arrives.
void RemoteConfigurationSetting::Start() {
    instance = this;
    StartCoroutine(StartUp());
}

// Names the same object and method pair that StartUp added, so the process-wide event keeps no
// handler to a destroyed component.
void RemoteConfigurationSetting::OnDestroy() {
    remoteconfig::RemoteConfigService::FetchCompleted.remove(this, &RemoteConfigurationSetting::OnRemoteConfigFetched);
}

engine::Routine RemoteConfigurationSetting::StartUp() {
    co_await InitializeServices();
    // Subscribing comes before the request, so even a fetch that completes at once finds the
    // handler in place.
    remoteconfig::RemoteConfigService::FetchCompleted.add(this, &RemoteConfigurationSetting::OnRemoteConfigFetched);
    remoteconfig::RemoteConfigService::FetchConfigs(UserAttributes{}, AppAttributes{});
}

// Both outcomes end the routine normally: a failure is only logged, and StartUp goes on to
// subscribe and fetch.
engine::Routine RemoteConfigurationSetting::InitializeServices() {
    auto result = co_await remoteconfig::CloudServices::InitializeAsync();
    if (result.ok) engine::Log::Info("Services initialized successfully.");
    else engine::Log::Error("Failed to initialize Services: " + result.error);
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const remoteconfig::ConfigResponse& configResponse) {
    // The origin selects the log line and nothing else. Cached and default values are applied
    // below just like remote ones, and can start the networks too.
    switch (configResponse.requestOrigin) {
        case remoteconfig::ConfigOrigin::Remote: engine::Log::Info("Using remote configuration values."); break;
        case remoteconfig::ConfigOrigin::Cached: engine::Log::Info("Using cached configuration values."); break;
        case remoteconfig::ConfigOrigin::Default: engine::Log::Info("Using default configuration values."); break;
    }

    const remoteconfig::RuntimeConfig& config = remoteconfig::RemoteConfigService::appConfig();
    // A key absent from the configuration yields false, so each completion overwrites every switch
    // and no value survives from an earlier fetch.
    for (const SwitchKey& s : kSwitches) this->*s.field = config.GetBool(s.key, false);
    InGameADTime = config.GetFloat("InGameADTime", 0.0f);

    // A manager that was never set, or whose component is gone, receives nothing.
    AdsManager* manager = adsManager.get();
    // Leaving here keeps adsNetworksStarted unset, so a later completion that does find a manager
    // can still start the networks.
    if (!manager) return;
    // The choices are copied before InitializeMaxlovin is called, so they are already set when the
    // networks start. Later completions refresh them without starting anything again.
    manager->isAdmobBanner = AdmobBanner;
    manager->isAdmobMedium = AdmobMediumBanner;
    manager->isAdmobInter = AdmobIntertital;
    manager->isAdmobRewarded = AdmobRewarded;
    manager->isAdmobAppOpen = AdmobAppOpen;

    // The flag is static, so it holds across component instances: if one has started the networks,
    // the completion of another only updates its manager's choices. It is set before the call, so
    // a completion arriving during the start would not repeat it.
    if (!adsNetworksStarted) {
        adsNetworksStarted = true;
        manager->InitializeMaxlovin();
    }

    engine::Log::Info("Fetched value for 'someKey': " + config.GetString("someKey", "defaultValue"));
}
