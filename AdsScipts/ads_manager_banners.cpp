// AdsManager banners and medium rectangle, as far as they stand: the facades, the set-ups and the
// load and show gates are in place; past the remote-switch gates no banner or medium rectangle is
// created, loaded or shown yet, so every format behaves as with "AdBanner", "AdBanner2" and
// "AdMrec" off. Hides, moves, destroys and the event handlers act as they will.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/core/log.h"
#include "packages/ads_mediation/mediation_sdk.h"

// ---- facades ----

void AdsManager::ShowSmallBanner() {
    if (!Online()) return;
    if (Remote(&RemoteConfigurationSetting::AdmobBanner)) {
        ShowAdmobSmallBanner();
        ShowAdmobSmallBanner2();
    } else {
        ShowMaxSmallBanner();
        ShowMaxSmallBanner2();
    }
}

void AdsManager::ShowMediumBanner() {
    if (!Online()) return;
    if (Remote(&RemoteConfigurationSetting::AdmobMediumBanner)) ShowAdmobMediumBanner();
    else ShowMaxMediumBanner();
}

void AdsManager::HideMediumBanner() {
    if (!Online()) return;
    if (Remote(&RemoteConfigurationSetting::AdmobMediumBanner)) HideAdmobMediumBanner();
    else HideMaxMediumBanner();
}

void AdsManager::HideSmallBannerGameplay() {
    HideMaxSmallBanner2();
    HideAdmobSmallBanner2();
}

// ---- mediation banners ----

void AdsManager::InitializeSmallBanner() {
    using B = mediation::Banner;
    B::OnAdLoadedEvent.add(this, &AdsManager::OnBannerAdLoadedEvent);
    B::OnAdLoadFailedEvent.add(this, &AdsManager::OnBannerAdFailedEvent);
    B::OnAdClickedEvent.add(this, &AdsManager::OnBannerAdClickedEvent);
    B::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadMaxSmallBanner();
}

void AdsManager::InitializeSmallBanner2() {
    using B = mediation::Banner;
    B::OnAdLoadedEvent.add(this, &AdsManager::OnBannerAdLoadedEvent2);
    B::OnAdLoadFailedEvent.add(this, &AdsManager::OnBannerAdFailedEvent2);
    B::OnAdClickedEvent.add(this, &AdsManager::OnBannerAdClickedEvent2);
    LoadMaxSmallBanner2();
}

void AdsManager::LoadMaxSmallBanner() {
    if (!Remote(&RemoteConfigurationSetting::AdBanner)) return;
    // The banner's creation is not built yet.
}

void AdsManager::LoadMaxSmallBanner2() {
    if (!Remote(&RemoteConfigurationSetting::AdBanner2) || Remote(&RemoteConfigurationSetting::AdBannerAdaptive)) return;
    // The banner's creation is not built yet.
}

void AdsManager::ShowMaxSmallBanner() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdBanner) || !isBannerShowing) return;
    // The show is not built yet.
}

void AdsManager::ShowMaxSmallBanner2() {
    if (!Online() || !isBanner2Showing || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    // The show is not built yet.
}

void AdsManager::HideMaxSmallBanner() {
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner);
    engine::Log::Info("Hide Banner");
}

void AdsManager::HideMaxSmallBanner2() {
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner2);
    engine::Log::Info("Hide Banner2");
}

void AdsManager::ResetMaxBannerPos(mediation::BannerPosition pos) {
    if (Remote(&RemoteConfigurationSetting::AdBannerAdaptive)) return;
    engine::Log::Info("Show Banner on New Position");
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner);
    mediation::Sdk::UpdateBannerPosition(MAX_ID.LovinBanner, pos);
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner);
}

void AdsManager::ResetMaxBanner2Pos(mediation::BannerPosition pos) {
    if (!Online() || !isBanner2Showing || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner2);
    mediation::Sdk::UpdateBannerPosition(MAX_ID.LovinBanner2, pos);
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner2);
    engine::Log::Info("Show Banner2 on New Position");
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Banner ad loaded");
    isBannerShowing = true;
    if (isShowBanner) ShowMaxSmallBanner();
}

void AdsManager::OnBannerAdFailedEvent(const std::string&, const mediation::ErrorInfo& errorInfo) {
    engine::Log::Info("Banner ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    isBannerShowing = false;
}

void AdsManager::OnBannerAdClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

void AdsManager::OnBannerAdLoadedEvent2(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Banner ad loaded");
    isBanner2Showing = true;
    if (isShowBanner) ShowMaxSmallBanner2();
}

void AdsManager::OnBannerAdFailedEvent2(const std::string&, const mediation::ErrorInfo& errorInfo) {
    engine::Log::Info("Banner ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    isBanner2Showing = false;
}

void AdsManager::OnBannerAdClickedEvent2(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

// ---- mediation medium rectangle ----

void AdsManager::InitializeMediumBanner() {
    using M = mediation::MRec;
    M::OnAdLoadedEvent.add(this, &AdsManager::OnMRecAdLoadedEvent);
    M::OnAdLoadFailedEvent.add(this, &AdsManager::OnMRecAdFailedEvent);
    M::OnAdClickedEvent.add(this, &AdsManager::OnMRecAdClickedEvent);
    M::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadMaxMediumBanner();
}

void AdsManager::LoadMaxMediumBanner() {
    if (!Remote(&RemoteConfigurationSetting::AdMrec)) return;
    // The medium rectangle's creation is not built yet.
}

void AdsManager::ShowMaxMediumBanner() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdMrec) || !isMRecShowing) return;
    // The show is not built yet.
}

void AdsManager::ResetMaxMediumBannerPos(mediation::AdViewPosition pos) {
    mediation::Sdk::HideMRec(MAX_ID.LovinMRec);
    mediation::Sdk::UpdateMRecPosition(MAX_ID.LovinMRec, pos);
    mediation::Sdk::ShowMRec(MAX_ID.LovinMRec);
    engine::Log::Info("Show MRec on New Position");
}

void AdsManager::HideMaxMediumBanner() {
    engine::Log::Info("Hide MRec AppLovin");
    mediation::Sdk::HideMRec(MAX_ID.LovinMRec);
}

void AdsManager::OnMRecAdLoadedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("MRec ad loaded");
    isMRecShowing = true;
}

void AdsManager::OnMRecAdFailedEvent(const std::string&, const mediation::ErrorInfo& errorInfo) {
    engine::Log::Info("MRec ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    isMRecShowing = false;
}

void AdsManager::OnMRecAdClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("MRec ad clicked");
    OppenApp_Not_Shown = true;
}

// ---- second network ----

void AdsManager::LoadAdmobSmallBanner() {
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        engine::Log::Info("VQ >> Admob:smallBanner: No Request Generated");
        return;
    }
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    // The banner view's load is not built yet.
}

void AdsManager::LoadAdmobSmallBanner2() {
    if (!isAdmobInitialized || isSmallBanner2Loaded || smallBanner2Status == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        engine::Log::Info("VQ >> Admob:smallBanner2: No Request Generated");
        return;
    }
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    // The banner view's load is not built yet.
}

void AdsManager::LoadAdmobMediumBanner() {
    if (!isAdmobInitialized || isMediumBannerLoaded || mediumBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds)
        return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdMrec)) return;
    // The medium rectangle's load is not built yet.
}

void AdsManager::ShowAdmobSmallBanner() {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    // The show is not built yet.
}

void AdsManager::ShowAdmobSmallBanner(BannerPos position) {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    MapPosition(position, AdmobBannerPos);
    // The show is not built yet.
}

void AdsManager::ShowAdmobSmallBanner2() {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    // The show is not built yet.
}

void AdsManager::ShowAdmobSmallBanner2(BannerPos position) {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    SetBanner2Pos(position);
    // The show is not built yet.
}

void AdsManager::ShowAdmobMediumBanner() {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdMrec)) return;
    // The show is not built yet.
}

void AdsManager::HideAdmobSmallBanner() {
    if (!banner) return;
    engine::Log::Info("VQ >> Admob:smallBanner:Hide");
    banner->Hide();
}

void AdsManager::HideAdmobSmallBanner2() {
    if (!banner2) return;
    engine::Log::Info("VQ >> Admob:smallBanner2:Hide");
    banner2->Hide();
}

void AdsManager::HideAdmobMediumBanner() {
    if (!mediumbanner) return;
    engine::Log::Info("VQ >> Admob:mediumbanner:Hide");
    mediumbanner->Hide();
}

void AdsManager::DestroyBannerAd() {
    if (!banner) return;
    engine::Log::Info("VQ >> Admob:smallBanner : Destroyed");
    banner->Destroy();
    banner.reset();
}

void AdsManager::DestroyBanner2Ad() {
    if (!banner2) return;
    engine::Log::Info("VQ >> Admob:smallBanner2 : Destroyed");
    banner2->Destroy();
    banner2.reset();
}

void AdsManager::DestroyMediumBannerAd() {
    if (!mediumbanner) return;
    engine::Log::Info("VQ >> Admob: Medium Banner Ad Destroyed.");
    mediumbanner->Destroy();
    mediumbanner.reset();
}

void AdsManager::SetBannerPos(BannerPos Pos) { MapPosition(Pos, AdmobBannerPos); }

void AdsManager::SetBanner2Pos(BannerPos Pos) { MapPosition(Pos, AdmobBanner2Pos); }
