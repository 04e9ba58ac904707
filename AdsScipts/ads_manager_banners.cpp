// AdsManager banners and medium rectangle: the facades, the mediation network's banners and medium
// rectangle (kept by the SDK per unit, shown once a load event arrived), the second network's
// banner views (kept, shown, hidden and destroyed here, with process-wide load statuses) and the
// reset of the banner statuses when the manager is disabled.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/core/log.h"
#include "packages/ads_mediation/mediation_sdk.h"

#include <exception>
#include <string>

// ---- facades ----

void AdsManager::ShowSmallBanner() {
    if (!Online()) return;
    // One remote switch picks the network for both slots, so the two small banners come from the
    // same network on a given call. Each show method still applies its own gates.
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
    // The medium rectangle has a switch of its own, so it may come from a different network than
    // the small banners.
    if (Remote(&RemoteConfigurationSetting::AdmobMediumBanner)) ShowAdmobMediumBanner();
    else ShowMaxMediumBanner();
}

// Hides whatever the reachability: offline, a medium rectangle must not stay over the game.
void AdsManager::HideMediumBanner() {
    if (Remote(&RemoteConfigurationSetting::AdmobMediumBanner)) HideAdmobMediumBanner();
    else HideMaxMediumBanner();
}

void AdsManager::HideSmallBannerGameplay() {
    // Slot two is hidden in both networks without asking the switch, so it goes whichever network
    // put it up. The first slot is left as it is.
    HideMaxSmallBanner2();
    HideAdmobSmallBanner2();
}

// ---- mediation banners ----

void AdsManager::InitializeSmallBanner() {
    using B = mediation::Banner;
    // Handlers are attached before LoadMaxSmallBanner creates the banner, so a load or failure
    // event cannot arrive unheard.
    B::OnAdLoadedEvent.add(this, &AdsManager::OnBannerAdLoadedEvent);
    B::OnAdLoadFailedEvent.add(this, &AdsManager::OnBannerAdFailedEvent);
    B::OnAdClickedEvent.add(this, &AdsManager::OnBannerAdClickedEvent);
    B::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadMaxSmallBanner();
}

void AdsManager::InitializeSmallBanner2() {
    using B = mediation::Banner;
    // The revenue handler is not added here: InitializeSmallBanner puts it on the same shared
    // banner event, where it reports whatever unit was paid. A second registration could report
    // one impression twice.
    B::OnAdLoadedEvent.add(this, &AdsManager::OnBannerAdLoadedEvent2);
    B::OnAdLoadFailedEvent.add(this, &AdsManager::OnBannerAdFailedEvent2);
    B::OnAdClickedEvent.add(this, &AdsManager::OnBannerAdClickedEvent2);
    LoadMaxSmallBanner2();
}

void AdsManager::LoadMaxSmallBanner() {
    // The switch stops only the creation. The handlers stay attached, and the show methods test
    // the same switch again.
    if (!Remote(&RemoteConfigurationSetting::AdBanner)) return;
    engine::Log::Info("Initialized Banner");
    const std::string& unit = MAX_ID.LovinBanner;
    mediation::Sdk::CreateBanner(unit, _BannerPosition);
    // The adaptive choice also decides the layout: with it on, this is the only small banner, on a
    // black background; with it off, the width is fixed at 300 and slot two may join it.
    if (Remote(&RemoteConfigurationSetting::AdBannerAdaptive)) {
        mediation::Sdk::SetBannerExtraParameter(unit, "adaptive_banner", "true");
        mediation::Sdk::SetBannerBackgroundColor(unit, engine::Color::Black());
    } else {
        mediation::Sdk::SetBannerExtraParameter(unit, "adaptive_banner", "false");
        mediation::Sdk::SetBannerWidth(unit, 300);
    }
}

void AdsManager::LoadMaxSmallBanner2() {
    // Slot two exists only beside a non-adaptive first banner. With AdBanner2 on and
    // AdBannerAdaptive also on, nothing is created, and the show and reposition methods for this
    // slot repeat the test.
    if (!Remote(&RemoteConfigurationSetting::AdBanner2) || Remote(&RemoteConfigurationSetting::AdBannerAdaptive)) return;
    engine::Log::Info("Initialized Banner2");
    const std::string& unit = MAX_ID.LovinBanner2;
    mediation::Sdk::CreateBanner(unit, _BannerPosition2);
    mediation::Sdk::SetBannerExtraParameter(unit, "adaptive_banner", "false");
    mediation::Sdk::SetBannerWidth(unit, 300);
}

void AdsManager::ShowMaxSmallBanner() {
    // Despite its name, isBannerShowing means that the unit has loaded: the load event sets it and
    // a failure clears it. Hiding leaves it set, so a hidden banner can be shown again without a
    // new load.
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdBanner) || !isBannerShowing) return;
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner);
    engine::Log::Info("Show Banner");
}

void AdsManager::ShowMaxSmallBanner2() {
    // isBanner2Showing likewise records a loaded unit, not one on screen.
    if (!Online() || !isBanner2Showing || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner2);
    engine::Log::Info("Show Banner2");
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
    // An adaptive banner keeps the position it was created with, so the request is dropped.
    if (Remote(&RemoteConfigurationSetting::AdBannerAdaptive)) return;
    engine::Log::Info("Show Banner on New Position");
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner);
    mediation::Sdk::UpdateBannerPosition(MAX_ID.LovinBanner, pos);
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner);
}

void AdsManager::ResetMaxBanner2Pos(mediation::BannerPosition pos) {
    // These are the gates of ShowMaxSmallBanner2, needed here because the move ends by showing the
    // banner.
    if (!Online() || !isBanner2Showing || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    // The banner is taken down before it moves and shown again afterwards, so the change of place
    // is not made on a visible banner.
    mediation::Sdk::HideBanner(MAX_ID.LovinBanner2);
    mediation::Sdk::UpdateBannerPosition(MAX_ID.LovinBanner2, pos);
    mediation::Sdk::ShowBanner(MAX_ID.LovinBanner2);
    engine::Log::Info("Show Banner2 on New Position");
}

// The SDK raises every banner unit's events to every handler: each slot keeps to its own unit.

void AdsManager::OnBannerAdLoadedEvent(const std::string& adUnitId, const mediation::AdInfo&) {
    if (adUnitId != MAX_ID.LovinBanner) return;
    engine::Log::Info("Banner ad loaded");
    // The flag must be set before the call below, because ShowMaxSmallBanner returns at once while
    // it is false.
    isBannerShowing = true;
    // isShowBanner decides whether a fresh load goes straight to the screen. When it is false the
    // banner stays loaded, waiting for a later show call.
    if (isShowBanner) ShowMaxSmallBanner();
}

void AdsManager::OnBannerAdFailedEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo) {
    if (adUnitId != MAX_ID.LovinBanner) return;
    engine::Log::Info("Banner ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    // From here show calls do nothing until another load event sets the flag again.
    isBannerShowing = false;
}

void AdsManager::OnBannerAdClickedEvent(const std::string& adUnitId, const mediation::AdInfo&) {
    if (adUnitId != MAX_ID.LovinBanner) return;
    engine::Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

void AdsManager::OnBannerAdLoadedEvent2(const std::string& adUnitId, const mediation::AdInfo&) {
    if (adUnitId != MAX_ID.LovinBanner2) return;
    engine::Log::Info("Banner ad loaded");
    isBanner2Showing = true;
    // Slot two follows the same isShowBanner wish as slot one, but ShowMaxSmallBanner2 still
    // refuses it in adaptive mode.
    if (isShowBanner) ShowMaxSmallBanner2();
}

void AdsManager::OnBannerAdFailedEvent2(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo) {
    if (adUnitId != MAX_ID.LovinBanner2) return;
    engine::Log::Info("Banner ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    isBanner2Showing = false;
}

void AdsManager::OnBannerAdClickedEvent2(const std::string& adUnitId, const mediation::AdInfo&) {
    if (adUnitId != MAX_ID.LovinBanner2) return;
    engine::Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

// ---- mediation medium rectangle ----

void AdsManager::InitializeMediumBanner() {
    using M = mediation::MRec;
    // The medium rectangle has its own set of events, so revenue must be registered here as well;
    // the banner registration does not cover it.
    M::OnAdLoadedEvent.add(this, &AdsManager::OnMRecAdLoadedEvent);
    M::OnAdLoadFailedEvent.add(this, &AdsManager::OnMRecAdFailedEvent);
    M::OnAdClickedEvent.add(this, &AdsManager::OnMRecAdClickedEvent);
    M::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadMaxMediumBanner();
}

void AdsManager::LoadMaxMediumBanner() {
    if (!Remote(&RemoteConfigurationSetting::AdMrec)) return;
    engine::Log::Info("Initial MRec AppLovin");
    mediation::Sdk::CreateMRec(MAX_ID.LovinMRec, _MRecPosition);
}

void AdsManager::ShowMaxMediumBanner() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdMrec) || !isMRecShowing) return;
    engine::Log::Info("Show MRec AppLovin");
    // Showing goes through the reposition method, which hides, moves and shows. A position passed
    // to that method directly is not stored, so the next call here puts the rectangle back at
    // _MRecPosition.
    ResetMaxMediumBannerPos(_MRecPosition);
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
    // Loading only marks the rectangle as ready. Unlike the small banners it is not shown from its
    // load handler, but waits for ShowMaxMediumBanner.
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
    // A request is refused while one is under way or an ad is already loaded. NoInventory is not
    // refused, so calling this again after a failed load makes a new request.
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        engine::Log::Info("VQ >> Admob:smallBanner: No Request Generated");
        return;
    }
    // This test comes before the status changes, so a call made offline or with the switch off
    // leaves the slot free for a later one.
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    engine::Log::Info("VQ >> Admob:smallBanner:LoadRequest");
    // Loading must be set before the view is made. CreateAdmobView puts the status back to
    // NotLoaded when it gets no view, and the load handlers write the final result; setting it
    // afterwards could overwrite either and block later requests.
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void AdsManager::LoadAdmobSmallBanner2() {
    if (!isAdmobInitialized || isSmallBanner2Loaded || smallBanner2Status == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        engine::Log::Info("VQ >> Admob:smallBanner2: No Request Generated");
        return;
    }
    // The same pairing rule as on the mediation side: no second banner while the adaptive layout
    // is on.
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    engine::Log::Info("VQ >> Admob:smallBanner2:LoadRequest");
    smallBanner2Status = AdLoadingStatus::Loading;
    LoadAdmobBanner2Ad(ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}

void AdsManager::LoadAdmobMediumBanner() {
    if (!isAdmobInitialized || isMediumBannerLoaded || mediumBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds)
        return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdMrec)) return;
    engine::Log::Info("VQ >> Admob:mediumBanner:LoadRequest");
    // Set ahead of the creation for the same reason as in the small-banner loads: a failure inside
    // it must be able to free the slot.
    mediumBannerStatus = AdLoadingStatus::Loading;
    LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

void AdsManager::LoadAdmobBannerAd(const std::string& ID) {
    // The old view is destroyed before the pointer is replaced, so a view left by a failed load
    // does not linger beside the new one. The status stays Loading, since DestroyBannerAd does not
    // touch it.
    DestroyBannerAd();
    banner = CreateAdmobView(ID, bannerSize, AdmobBannerPos, "smallBanner", "Banner ad received a paid event.",
                             smallBannerStatus, isSmallBannerLoaded);
    // The view may be null after a failed creation. With isShowBanner false it is hidden right
    // away, and a later show call reveals the same view.
    if (banner && !isShowBanner) banner->Hide();
}

void AdsManager::LoadAdmobBanner2Ad(const std::string& ID) {
    DestroyBanner2Ad();
    banner2 = CreateAdmobView(ID, banner2Size, AdmobBanner2Pos, "smallBanner2", "Banner2 ad received a paid event.",
                              smallBanner2Status, isSmallBanner2Loaded);
    if (banner2 && !isShowBanner) banner2->Hide();
}

void AdsManager::LoadMediumBannerAd(const std::string& ID) {
    DestroyMediumBannerAd();
    mediumbanner = CreateAdmobView(ID, admob::AdSize::MediumRectangle, _AdmobMediumBannerPos, "mediumBanner",
                                   "mediumBanner received a paid event.", mediumBannerStatus, isMediumBannerLoaded);
    // The medium rectangle appears only when asked for.
    if (mediumbanner) mediumbanner->Hide();
}

// Builds a view for any of the three slots and starts its load. The caller passes its slot's
// status and loaded flag, which the handlers update when the network answers. A null result means
// that no request was sent.
std::shared_ptr<admob::BannerView> AdsManager::CreateAdmobView(const std::string& ID,
                                                               std::optional<admob::AdSize> size,
                                                               admob::AdPosition pos, const char* name,
                                                               const char* paidText, AdLoadingStatus& status,
                                                               bool& loaded) {
    const std::string tag = std::string("VQ >> Admob:") + name;
    if (!size) {
        // A size outside the table makes no view; the slot stays free for a later request.
        engine::Log::Error(tag + ": unknown banner size, no view created");
        status = AdLoadingStatus::NotLoaded;
        return nullptr;
    }
    std::shared_ptr<admob::BannerView> view = admob::BannerView::Create(ID, *size, pos);
    if (!view) {
        // The caller has already set Loading. Left that way, the load gates would refuse each
        // later request for this slot.
        status = AdLoadingStatus::NotLoaded;
        return nullptr;
    }
    // The statuses and flags are process-wide statics, so the handlers may hold them by reference.
    view->OnBannerAdLoaded.addFn(
        [tag, &status, &loaded] {
            engine::Log::Info(tag + ":Loaded.");
            status = AdLoadingStatus::Loaded;
            loaded = true;
        },
        this);
    view->OnBannerAdLoadFailed.addFn(
        [tag, &status, &loaded](const admob::LoadAdError& error) {
            // The view itself stays in its slot after a failure; the next load request destroys it
            // before making another.
            engine::Log::Info(tag + ":NoInventory :: " + error.GetMessage());
            status = AdLoadingStatus::NoInventory;
            loaded = false;
        },
        this);
    view->OnAdImpressionRecorded.addFn(
        [tag] {
            engine::Log::Info(tag + ":Displayed");
            engine::Log::Info(tag + ":Displayed recorded an impression");
        },
        this);
    view->OnAdClicked.addFn([tag] { engine::Log::Info(tag + " : Click."); }, this);
    view->OnAdFullScreenContentOpened.addFn([tag] { engine::Log::Info(tag + " : Opening."); }, this);
    view->OnAdFullScreenContentClosed.addFn([tag] { engine::Log::Info(tag + " : Closed."); }, this);
    // The text is copied into a string that the handler owns, because the handler runs after this
    // method has returned.
    const std::string paid = paidText;
    view->OnAdPaid.addFn([paid](const admob::AdValue& value) { engine::Log::Info(PaidLine(paid.c_str(), value)); },
                         this);
    // Loading starts only once the handlers are attached; otherwise a quick result could be missed
    // and the status would stay Loading.
    view->LoadAd(CreateAdRequest());
    return view;
}

void AdsManager::ShowAdmobSmallBanner() {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    ShowAdmobSmallBannerNow();
}

void AdsManager::ShowAdmobSmallBanner(BannerPos position) {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner)) return;
    // The position is stored before the show step, so it applies both to a view that already
    // exists and to one that has to be created. It also stays in force for later calls without a
    // position.
    MapPosition(position, AdmobBannerPos);
    ShowAdmobSmallBannerNow();
}

void AdsManager::ShowAdmobSmallBanner2() {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    ShowAdmobSmallBanner2Now();
}

void AdsManager::ShowAdmobSmallBanner2(BannerPos position) {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdBanner2) ||
        Remote(&RemoteConfigurationSetting::AdBannerAdaptive))
        return;
    // Stored only after the gates pass, so a refused call leaves the previous position unchanged.
    SetBanner2Pos(position);
    ShowAdmobSmallBanner2Now();
}

void AdsManager::ShowAdmobSmallBannerNow() {
    engine::Log::Info("VQ >> Admob:smallBanner:ShowCall");
    // The test is for a view, not for a finished load. Without one, this call only sends a
    // request, and LoadAdmobBannerAd then leaves the new view visible or hidden according to
    // isShowBanner.
    if (!banner) {
        engine::Log::Info("VQ >> Admob:smallBanner: No Ad Loaded");
        LoadAdmobSmallBanner();
        return;
    }
    engine::Log::Info("VQ >> Admob:smallBanner:Hide Previous");
    banner->Hide();
    engine::Log::Info("VQ >> Admob:smallBanner:WillDisplay");
    banner->Show();
    // The position is applied on each show, because SetBannerPos may have changed it since the
    // view was created.
    banner->SetPosition(AdmobBannerPos);
}

void AdsManager::ShowAdmobSmallBanner2Now() {
    engine::Log::Info("VQ >> Admob:smallBanner2:ShowCall");
    // As with the first slot, a missing view turns the show call into a load request, which passes
    // through its own gates.
    if (!banner2) {
        engine::Log::Info("VQ >> Admob:smallBanner2: No Ad Loaded");
        LoadAdmobSmallBanner2();
        return;
    }
    engine::Log::Info("VQ >> Admob:smallBanner2:Hide Previous");
    banner2->Hide();
    engine::Log::Info("VQ >> Admob:smallBanner2:WillDisplay");
    banner2->Show();
    banner2->SetPosition(AdmobBanner2Pos);
}

void AdsManager::ShowAdmobMediumBanner() {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    // A failure past the first gate is logged and the call ends normally.
    try {
        if (!OnlineForAdmob() || !Remote(&RemoteConfigurationSetting::AdMrec)) return;
        engine::Log::Info("VQ >> Admob:MediumBanner:ShowCall");
        if (!mediumbanner) {
            engine::Log::Info("VQ >> Admob: MediumBanner: No Ad Loaded");
            // A view made here starts hidden, so this call only prepares the rectangle; a further
            // call shows it.
            LoadAdmobMediumBanner();
            return;
        }
        engine::Log::Info("VQ >> Admob:MediumBanner:WillDisplay");
        mediumbanner->Show();
        mediumbanner->SetPosition(_AdmobMediumBannerPos);
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("Medium Banner Error: ") + e.what());
    } catch (...) {
        engine::Log::Info("Medium Banner Error: unknown failure");
    }
}

void AdsManager::HideAdmobSmallBanner() {
    // Hiding before a load or after a destroy does nothing. Hiding keeps the view and its ad, so
    // the next show needs no new request.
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
    // Destroy goes first, while the pointer is still held; reset then drops this manager's share.
    // The status and loaded flag are left alone, so a caller outside the load path must reset
    // them, as OnDisable does, before the slot accepts a new request.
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

// Only stores the choice. A view already on screen moves at the next show call.
void AdsManager::SetBannerPos(BannerPos Pos) { MapPosition(Pos, AdmobBannerPos); }

void AdsManager::SetBanner2Pos(BannerPos Pos) { MapPosition(Pos, AdmobBanner2Pos); }

// ---- disabling ----

// Drops both small-banner views and resets their process-wide statuses. A copy that destroyed
// itself at creation has no views, and the statuses belong to the surviving instance's banners:
// it resets nothing. The medium rectangle stays.
void AdsManager::OnDisable() {
    if (isCopy_) return;
    DestroyBannerAd();
    DestroyBanner2Ad();
    // These statics outlive the object. Were they left at Loading or Loaded with the views gone,
    // the load gates of a later manager would refuse to request new banners.
    smallBannerStatus = AdLoadingStatus::NotLoaded;
    smallBanner2Status = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = false;
    isSmallBanner2Loaded = false;
}
