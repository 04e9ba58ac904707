// AdsManager core: creation and survival, the memory gate, the size and position tables, the
// start of both networks and their ready handlers, the shared gates, the app-open policy, the
// reward callback, the no-ad notice and the coming-soon panel.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/app/application.h"
#include "engine/app/clock.h"
#include "engine/app/screen.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "packages/ads_admob/mobile_ads.h"
#include "packages/ads_mediation/mediation_sdk.h"

// Binds names to members so that code can reach them by string. "DisanleNoAd" must stay equal to
// the text EnableNoAdLoaded hands to Invoke and CancelInvoke, so a renamed entry has to change in
// both places.
void AdsManager::Methods(engine::MethodTable& m) {
    m.add("DisanleNoAd", &AdsManager::DisanleNoAd);
    m.add("LoadMaxInterstitial", &AdsManager::LoadMaxInterstitial);
    m.add("LoadRewardedVideo", &AdsManager::LoadRewardedVideo);
    // Public operations without arguments, for button bindings in scene data.
    m.add("ShowMaxInterstitial", &AdsManager::ShowMaxInterstitial);
    m.add("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial);
    m.add("ShowComingSoonPanel", &AdsManager::ShowComingSoonPanel);
    m.add("ShowSmallBanner", &AdsManager::ShowSmallBanner);
    m.add("ShowMediumBanner", &AdsManager::ShowMediumBanner);
    m.add("HideMediumBanner", &AdsManager::HideMediumBanner);
    m.add("HideSmallBannerGameplay", &AdsManager::HideSmallBannerGameplay);
    m.add("ShowAppOpen", &AdsManager::ShowAppOpen);
    m.add("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd);
    m.add("ShowAdmobAppOpenAd2", &AdsManager::ShowAdmobAppOpenAd2);
    m.add("TimeOne", &AdsManager::TimeOne);
}

AdsManager::RewardUserDelegate AdsManager::BindReward(const engine::Lifetime& owner, std::function<void()> action) {
    // Holding the token weakly means that a stored reward does not extend the life of its owner's
    // token; whether the owner still lives is decided when the reward runs, not when it is bound.
    std::weak_ptr<engine::LifeToken> token = owner.lifeToken();
    return [token, action = std::move(action)] {
        auto t = token.lock();
        // Three cases end quietly here: the token is gone, the token still exists but is marked
        // dead, or the action is empty. Calling an empty std::function would throw.
        if (!t || !t->alive || !action) return;
        action();
    };
}

// ---- creation ----

void AdsManager::Awake() {
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    if (instance) {
        // A copy from a later scene load: only the first instance serves. The steps below still
        // run; the static gate receives the same value again.
        isCopy_ = true;
        engine::Destroy(object());
    } else {
        instance = this;
        // Keeping the object through scene loads also keeps the ads and banner views it owns, and
        // the SDK subscriptions made in its name.
        engine::DontDestroyOnLoad(object());
    }

    // The comparison is strict: a device reporting 1024 gets NoAds, one reporting 1025 gets Ads.
    // The app-open slots of the second network read this result before they load or show.
    if (engine::Application::systemMemorySize() > 1024) {
        engine::Log::Info("VQ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        engine::Log::Info("VQ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }

    // Scene enums become the second network's own types here. A size outside the table leaves an
    // empty optional, while a position outside it leaves the field's earlier value, which is Top
    // by default. For example, the default _AdmobBannerPos of TopRight turns AdmobBannerPos from
    // Top into TopRight.
    bannerSize = MapSize(_AdmobBannerSize);
    banner2Size = MapSize(_AdmobBanner2Size);
    MapPosition(_AdmobBannerPos, AdmobBannerPos);
    MapPosition(_AdmobBanner2Pos, AdmobBanner2Pos);
}

void AdsManager::Start() {
    // Both flags are static, so they do not go away with an instance; a value left from before
    // would otherwise carry over into this one.
    OppenApp_Not_Shown = false;
    interReward = false;
}

void AdsManager::OnDestroy() {
    // A destroyed copy comes through here too. Each removal passes `this` along with the method,
    // so the copy names itself and not the surviving instance.
    UnsubscribeMediation();
}

std::optional<admob::AdSize> AdsManager::MapSize(BannerSize size) {
    switch (size) {
        case BannerSize::Small: return admob::AdSize::Banner;
        case BannerSize::Smart: return admob::AdSize::SmartBanner;
        case BannerSize::LeaderBoard: return admob::AdSize::Leaderboard;
        // This size depends on the screen orientation at the moment of the call. Awake stores the
        // result, so a later rotation does not change the stored size by itself.
        case BannerSize::Adaptive: return admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth);
    }
    return std::nullopt;
}

void AdsManager::MapPosition(BannerPos pos, admob::AdPosition& target) {
    switch (pos) {
        case BannerPos::Top: target = admob::AdPosition::Top; return;
        case BannerPos::TopLeft: target = admob::AdPosition::TopLeft; return;
        case BannerPos::TopRight: target = admob::AdPosition::TopRight; return;
        case BannerPos::Bottom: target = admob::AdPosition::Bottom; return;
        case BannerPos::BottomLeft: target = admob::AdPosition::BottomLeft; return;
        case BannerPos::BottomRight: target = admob::AdPosition::BottomRight; return;
    }
    // Any other value keeps the target as it was.
}

// ---- network start ----

void AdsManager::InitializeMaxlovin() {
    mediation::Sdk::SetHasUserConsent(true);
    engine::Log::Info("Initial Max AppLovin");
    // The handler is added before InitializeSdk so that the ready event cannot fire with nobody
    // listening. The key is likewise set before the start that needs it.
    mediation::SdkEvents::OnSdkInitializedEvent.add(this, &AdsManager::OnMaxSdkInitialized);
    mediation::Sdk::SetSdkKey(MAX_ID.MaxKey);
    mediation::Sdk::InitializeSdk();
    // The second network starts right away, without waiting for the mediation SDK to report ready.
    // The two ready handlers can therefore run in either order, and neither may rely on the other
    // having finished.
    InitializeAdmob();
}

void AdsManager::InitializeAdmob() {
    // The completion callback can arrive after this object is destroyed, so it holds an engine
    // reference and tests it before the call instead of using a raw pointer.
    engine::Ref<AdsManager> self = this;
    admob::MobileAds::Initialize(
        [self](const admob::InitializationStatus& status) {
            if (self) self->OnAdmobInitializationComplete(status);
        },
        this);
}

void AdsManager::OnMaxSdkInitialized(const mediation::SdkConfiguration& /*config*/) {
    engine::Log::Info("InitSuccess");
    // When the device is offline at this moment, the handler leaves before any format is set up,
    // so no format's events are subscribed from here either.
    if (!Online()) return;
    // Each of the three flags hands its format to one network: false sets it up on mediation here,
    // true leaves it to MediationAdapterConsent. Interstitial and rewarded have no such test below
    // and are set up on mediation whatever their flags say.
    if (!isAdmobBanner) {
        InitializeSmallBanner();
        if (isDoubleBannerBanner) InitializeSmallBanner2();
    }
    if (!isAdmobAppOpen) InitializeAppOppen();
    if (!isAdmobMedium) InitializeMediumBanner();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::OnAdmobInitializationComplete(const admob::InitializationStatus& status) {
    engine::Log::Info("VQ >> Admob:Initialized");
    // A copy of the map: a consent's loads must not be able to change what is being walked.
    const auto adapters = status.getAdapterStatusMap();
    for (const auto& [className, adapter] : adapters) {
        // An adapter that is not ready is logged and passed over, so one slow adapter does not
        // hold back the others.
        if (adapter.state != admob::AdapterState::Ready) {
            engine::Log::Info("VQ >> Adapter: " + adapter.description + " not ready.Name=" + className);
            continue;
        }
        engine::Log::Info("VQ >> Adapter: " + className + " is initialized.");
        MediationAdapterConsent(className);
    }
}

void AdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    // This runs once for each ready adapter, but one whose class name lacks "MobileAds" changes
    // nothing. The match is a case-sensitive substring, so a prefix does not matter:
    // "GADMobileAds" passes with a hit at index 3.
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    engine::Log::Info("VQ >> Admob consent is send");
    // The flags go up before the loads because the loads test them: LoadAdmobAppOpenSlot returns
    // at once while isAdmobInitialized is false.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    isAdmobBanner2Initialized = true;
    engine::Log::Info("......Load calls");
    if (isAdmobBanner) {
        LoadAdmobSmallBanner();
        if (isDoubleBannerBanner) LoadAdmobSmallBanner2();
    }
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        // The load of slot 2 tests the same switch again, so this test just spares the call.
        if (Remote(&RemoteConfigurationSetting::AdAppopen2)) LoadAdmobAppOpenAd2();
    }
    if (isAdmobMedium) LoadAdmobMediumBanner();
    if (isAdmobInter) LoadAdmobInterstitial();
    if (isAdmobRewarded) LoadAdmobRewardedVideo();
}

admob::AdRequest AdsManager::CreateAdRequest() const { return admob::AdRequest(); }

// Mirrors the subscriptions made by the set-up methods, whichever of them ran. A handler added in
// a set-up needs its line here, or the static event would keep pointing at a destroyed manager.
// OnAdRevenuePaidEvent listens to five formats and is removed from each.
void AdsManager::UnsubscribeMediation() {
    mediation::SdkEvents::OnSdkInitializedEvent.remove(this, &AdsManager::OnMaxSdkInitialized);

    using I = mediation::Interstitial;
    I::OnAdLoadedEvent.remove(this, &AdsManager::OnInterstitialLoadedEvent);
    I::OnAdLoadFailedEvent.remove(this, &AdsManager::OnInterstitialFailedEvent);
    I::OnAdDisplayFailedEvent.remove(this, &AdsManager::InterstitialFailedToDisplayEvent);
    I::OnAdHiddenEvent.remove(this, &AdsManager::OnInterstitialDismissedEvent);
    I::OnAdRevenuePaidEvent.remove(this, &AdsManager::OnAdRevenuePaidEvent);
    I::OnAdClickedEvent.remove(this, &AdsManager::OnInterstitialAdClickedEvent);

    using R = mediation::Rewarded;
    R::OnAdLoadedEvent.remove(this, &AdsManager::OnRewardedAdLoadedEvent);
    R::OnAdLoadFailedEvent.remove(this, &AdsManager::OnRewardedAdFailedEvent);
    R::OnAdDisplayFailedEvent.remove(this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    R::OnAdClickedEvent.remove(this, &AdsManager::OnRewardedAdClickedEvent);
    R::OnAdHiddenEvent.remove(this, &AdsManager::OnRewardedAdDismissedEvent);
    R::OnAdReceivedRewardEvent.remove(this, &AdsManager::OnRewardedAdReceivedRewardEvent);
    R::OnAdRevenuePaidEvent.remove(this, &AdsManager::OnAdRevenuePaidEvent);

    using B = mediation::Banner;
    B::OnAdLoadedEvent.remove(this, &AdsManager::OnBannerAdLoadedEvent);
    B::OnAdLoadFailedEvent.remove(this, &AdsManager::OnBannerAdFailedEvent);
    B::OnAdClickedEvent.remove(this, &AdsManager::OnBannerAdClickedEvent);
    B::OnAdRevenuePaidEvent.remove(this, &AdsManager::OnAdRevenuePaidEvent);
    B::OnAdLoadedEvent.remove(this, &AdsManager::OnBannerAdLoadedEvent2);
    B::OnAdLoadFailedEvent.remove(this, &AdsManager::OnBannerAdFailedEvent2);
    B::OnAdClickedEvent.remove(this, &AdsManager::OnBannerAdClickedEvent2);

    using M = mediation::MRec;
    M::OnAdLoadedEvent.remove(this, &AdsManager::OnMRecAdLoadedEvent);
    M::OnAdLoadFailedEvent.remove(this, &AdsManager::OnMRecAdFailedEvent);
    M::OnAdClickedEvent.remove(this, &AdsManager::OnMRecAdClickedEvent);
    M::OnAdRevenuePaidEvent.remove(this, &AdsManager::OnAdRevenuePaidEvent);

    using A = mediation::AppOpen;
    A::OnAdHiddenEvent.remove(this, &AdsManager::OnAppOpenDismissedEvent);
    A::OnAdClickedEvent.remove(this, &AdsManager::OnAppOpenClickedEvent);
    A::OnAdRevenuePaidEvent.remove(this, &AdsManager::OnAdRevenuePaidEvent);
    A::OnAdLoadedEvent.remove(this, &AdsManager::OnAppOpenLoadedEvent);
}

// ---- shared gates ----

bool AdsManager::Remote(bool RemoteConfigurationSetting::*key) {
    // The caller names the switch by pointer to member, so the null test for the component lives
    // in this one place.
    if (auto* setting = remoteSetting.get()) return setting->*key;
    // Switches are read on every show and load, so the flag limits the error to one line per
    // instance.
    if (!remoteMissingReported_) {
        remoteMissingReported_ = true;
        engine::Log::Error("AdsManager: remoteSetting is not set; every remote switch reads as off");
    }
    return false;
}

bool AdsManager::Online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdsManager::OnlineForAdmob() {
    auto r = engine::Application::internetReachability();
    // Names the accepted values, where Online names the refused one. The two differ only for a
    // value that is none of the three.
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool AdsManager::GapPassed(const std::optional<engine::DateTime>& since, double seconds) {
    // No stamp means no earlier pass, so the first check succeeds.
    if (!since) return true;
    // The limit itself does not pass: with 10.0 seconds, a gap of exactly 10.0 fails and 10.5
    // passes. If the clock is set back, the difference turns negative and the check fails until
    // the time catches up. UTC keeps time-zone changes out of the sum.
    return (engine::Clock::UtcNow() - *since).TotalSeconds() > seconds;
}

// ---- app-open policy ----

void AdsManager::OnApplicationFocus(bool focus) {
    if (!focus) return;
    // Comes before the early returns below, so that sound resumes on each focus gain, whether or
    // not an ad follows.
    engine::AudioListener::SetPause(false);
    // Until the first app-open load has cleared this flag, a focus gain shows nothing; the first
    // show belongs to the load handlers.
    if (firstOpen) return;
    // A one-time skip: the flag is used up by this focus gain. The return comes before the gap
    // check, so the 10-second stamp does not move.
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    // A pass here stamps the time even if the switch below then stops the show, so the order of
    // these two lines decides when the next gap starts.
    if (!isDealayCompleteForAppOpenAds()) return;
    if (!Remote(&RemoteConfigurationSetting::InGameAppOpen)) return;
    if (isAdmobAppOpen) {
        ShowAdmobAppOpenAd();
        if (Remote(&RemoteConfigurationSetting::InGameAppOpen2)) ShowAdmobAppOpenAd2();
    } else {
        ShowAppOpen();
    }
}

bool AdsManager::isDealayCompleteForAppOpenAds() {
    // Reads like a query but writes on success, so a second call right after a pass returns false.
    // A refusal leaves the stamp alone: after a pass at second 0, a call at second 6 fails and one
    // at second 11 passes, measured from 0.
    if (!GapPassed(TimeForAppOpenAds, 10.0)) return false;
    setTime1ForAds();
    return true;
}

void AdsManager::setTime1ForAds() { TimeForAppOpenAds = engine::Clock::UtcNow(); }

void AdsManager::ShowAoopenInterClose() { ShowAppOpenAfterClose(Remote(&RemoteConfigurationSetting::InterMaxCloseAppOpen)); }

void AdsManager::ShowAppOpenInterAdmobClose() {
    ShowAppOpenAfterClose(Remote(&RemoteConfigurationSetting::InterAdmobCloseAppOpen));
}

void AdsManager::ShowAppOpenAfterClose(bool closeSwitch) {
    // Unlike the focus path, this one neither tests nor moves the 10-second stamp, and it does not
    // look at firstOpen. Both switches must be on.
    if (!Remote(&RemoteConfigurationSetting::InGameAppOpen) || !closeSwitch) return;
    if (isAdmobAppOpen) {
        ShowAdmobAppOpenAd();
        if (Remote(&RemoteConfigurationSetting::InGameAppOpen2)) ShowAdmobAppOpenAd2();
    } else {
        ShowAppOpen();
    }
}

// ---- reward callback ----

void AdsManager::RunNotifyReward() {
    // Covers the time before any reward was stored, when the call below would throw.
    if (!NotifyReward) return;
    // A copy: the callback may store a new one while it runs.
    RewardUserDelegate reward = NotifyReward;
    reward();
}

// ---- no-ad notice and coming-soon panel ----

void AdsManager::EnableNoAdLoaded() {
    engine::Object* notice = NoAdLoaded.get();
    if (!notice) {
        if (!noAdMissingReported_) {
            noAdMissingReported_ = true;
            engine::Log::Error("AdsManager: NoAdLoaded is not set; the no-ad notice is skipped");
        }
        return;
    }
    // Restarts a notice that is still up. Shown at 0 s and again at 0.6 s, it would be hidden at
    // 1.0 s by the first timer; cancelling that timer moves the hide to 1.6 s. Switching off
    // before on makes the object go through a real activation again.
    if (notice->activeInHierarchy()) {
        CancelInvoke("DisanleNoAd");
        notice->SetActive(false);
    }
    notice->SetActive(true);
    Invoke("DisanleNoAd", 1.0f);
}

void AdsManager::DisanleNoAd() {
    // The notice may have been destroyed during the second of waiting, so the reference is
    // resolved again.
    if (auto* notice = NoAdLoaded.get()) notice->SetActive(false);
    // Clears a pending hide when this is called directly and not by the timer, so that it cannot
    // cut short a later notice.
    CancelInvoke("DisanleNoAd");
}

void AdsManager::ShowComingSoonPanel() {
    if (auto* panel = ComingSoonPanel.get()) panel->SetActive(true);
}
