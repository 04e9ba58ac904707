// RemoteConfigurationSetting: the remote switches of the ads layer, one public field per remote
// key under the key's name. On its first frame it starts the cloud services, subscribes to the
// remote-configuration fetch completion (removed in OnDestroy) and requests a fetch. Each
// completion stores every switch, copies the five network choices into its ads manager and, the
// first time in the process, starts both ad networks. Routine: the start-up (waits for the
// cloud services).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"

#include <string>

class AdsManager;

namespace remoteconfig {
struct ConfigResponse;
}

class RemoteConfigurationSetting : public engine::Behaviour {
public:
    // The attribute records passed with every fetch; they carry nothing.
    struct UserAttributes {};
    struct AppAttributes {};

    engine::Ref<AdsManager> adsManager;  // scene: receives the network choices and is started
    static inline engine::Ref<RemoteConfigurationSetting> instance;  // the component that started last

    bool AdmobBanner = false;
    bool AdmobMediumBanner = false;
    bool AdmobIntertital = false;
    bool AdmobRewarded = false;
    bool AdmobAppOpen = false;
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool AdInter = false;
    bool AdAppopen = false;
    bool FirstAppOpen = false;
    bool InGameAppOpen = false;
    bool AdAppopen2 = false;
    bool FirstAppOpen2 = false;
    bool InGameAppOpen2 = false;
    bool InterMaxCloseAppOpen = false;
    bool InterAdmobCloseAppOpen = false;
    bool IsShowFirstIntertital = false;
    bool AdmobIntertitalFirst = false;
    bool IsShowSecondIntertital = false;
    bool AdmobIntertitalSecond = false;
    bool IsShowThirdIntertital = false;
    bool AdmobIntertitalThird = false;
    bool IsShowFourthIntertital = false;
    bool AdmobIntertitalFourth = false;
    bool AdmobTimerInterstitial = false;
    bool Force_update = false;
    bool ShowPrice = false;
    bool InterMaxMissAdmob = false;
    bool InterAdmobMissMax = false;
    bool RewardedMaxMissAdmob = false;
    bool RewardedAdmobMissMax = false;
    bool FirstMaxAdBeforeGP = false;
    float InGameADTime = 0.0f;

    // Whether a completion has started the ad networks in this process (never cleared).
    static bool networksStarted() { return adsNetworksStarted; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine InitializeServices();
    void OnRemoteConfigFetched(const remoteconfig::ConfigResponse& configResponse);

    static inline bool adsNetworksStarted = false;
    static inline engine::StaticReset staticReset_{[] {
        instance = {};
        adsNetworksStarted = false;
    }};
};
