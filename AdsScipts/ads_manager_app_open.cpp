// AdsManager app-open ads, as far as they stand: the mediation set-up and handlers, the load and
// show gates of both networks and the second network's slots (availability, destroy). Past the
// "AdAppopen" and "AdAppopen2" gates nothing loads or shows yet, so both networks behave as with
// those switches off.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/app/clock.h"
#include "engine/core/log.h"
#include "packages/ads_mediation/mediation_sdk.h"

// ---- mediation network ----

void AdsManager::InitializeAppOppen() {
    engine::Log::Info("Initial AppOpen AppLovin");
    using A = mediation::AppOpen;
    A::OnAdHiddenEvent.add(this, &AdsManager::OnAppOpenDismissedEvent);
    A::OnAdClickedEvent.add(this, &AdsManager::OnAppOpenClickedEvent);
    A::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    A::OnAdLoadedEvent.add(this, &AdsManager::OnAppOpenLoadedEvent);
    LoadAppOpen();
}

void AdsManager::LoadAppOpen() {
    if (!Remote(&RemoteConfigurationSetting::AdAppopen) || !Online()) return;
    // The load is not built yet.
}

void AdsManager::ShowAppOpen() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdAppopen)) return;
    // The show is not built yet.
}

void AdsManager::OnAppOpenLoadedEvent(const std::string&, const mediation::AdInfo&) {
    if (!firstOpen) return;
    firstOpen = false;
    engine::Log::Info("FirstOpen AppOpen Ad");
    if (Remote(&RemoteConfigurationSetting::FirstAppOpen)) ShowAppOpen();
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const mediation::AdInfo&) { LoadAppOpen(); }

void AdsManager::OnAppOpenClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("AppOpen AD is Clicked");
}

// ---- second network ----

bool AdsManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && engine::Clock::Now() < appOpenExpireTime;
}

bool AdsManager::IsAppOpenAdAvailable2() const {
    return appOpenAd2 && appOpenAd2->CanShowAd() && engine::Clock::Now() < appOpenExpireTime2;
}

void AdsManager::LoadAdmobAppOpenAd() {
    if (!isAdmobInitialized || IsAppOpenAdAvailable() || adsStatus != AdType::Ads || !OnlineForAdmob() ||
        !Remote(&RemoteConfigurationSetting::AdAppopen))
        return;
    // The load is not built yet.
}

void AdsManager::LoadAdmobAppOpenAd2() {
    if (!isAdmobInitialized || IsAppOpenAdAvailable2() || adsStatus != AdType::Ads || !OnlineForAdmob() ||
        !Remote(&RemoteConfigurationSetting::AdAppopen2))
        return;
    // The load is not built yet.
}

void AdsManager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void AdsManager::DestroyAppOpenAd2() {
    if (!appOpenAd2) return;
    appOpenAd2->Destroy();
    appOpenAd2.reset();
}

void AdsManager::ShowAdmobAppOpenAd() {
    if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdAppopen)) return;
    // The show is not built yet.
}

void AdsManager::ShowAdmobAppOpenAd2() {
    if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdAppopen2)) return;
    // The show is not built yet.
}
