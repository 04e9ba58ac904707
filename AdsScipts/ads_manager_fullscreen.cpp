// AdsManager full-screen formats: the interstitial of both networks, the mediation interstitial
// that pays a reward on dismissal, the rewarded ad of both networks, the mediation load retry
// with back-off, the fallbacks between the networks (one hop at most for rewarded requests) and
// the interstitial gap clock.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/app/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "packages/ads_mediation/mediation_sdk.h"

#include <algorithm>
#include <climits>

namespace {

// 2 to the power min(6, attempt) seconds: 2, 4, 8, 16, 32, 64, 64, ...
float RetryDelay(int attempt) { return static_cast<float>(1 << std::clamp(attempt, 1, 6)); }

// Stops at INT_MAX, since going past it would be signed overflow, which is undefined. The wait is
// not affected, because RetryDelay stops growing at attempt 6.
void CountFailure(int& attempt) {
    if (attempt < INT_MAX) ++attempt;
}

}  // namespace

// ---- mediation interstitial ----

void AdsManager::InitializeInterstitialAds() {
    engine::Log::Info("Initial Inters AppLovin");
    using I = mediation::Interstitial;
    // The handlers are attached before the first load. These are static events of the format, so
    // one subscription serves all later ads, unlike the second network, where
    // RegisterInterstitialEvents runs for each new ad.
    I::OnAdLoadedEvent.add(this, &AdsManager::OnInterstitialLoadedEvent);
    I::OnAdLoadFailedEvent.add(this, &AdsManager::OnInterstitialFailedEvent);
    I::OnAdDisplayFailedEvent.add(this, &AdsManager::InterstitialFailedToDisplayEvent);
    I::OnAdHiddenEvent.add(this, &AdsManager::OnInterstitialDismissedEvent);
    I::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    I::OnAdClickedEvent.add(this, &AdsManager::OnInterstitialAdClickedEvent);
    LoadMaxInterstitial();
}

void AdsManager::LoadMaxInterstitial() {
    // The conditions are read on each call, so a retry that fires after AdInter was switched off
    // or the connection was lost sends no request.
    if (!Remote(&RemoteConfigurationSetting::AdInter) || !Online()) return;
    engine::Log::Info("Load Inters AppLovin");
    mediation::Sdk::LoadInterstitial(MAX_ID.LovinInterstitial);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Interstitial loaded");
    // A success ends the back-off series: the next failure counts as attempt 1 and waits 2 seconds
    // again.
    interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialFailedEvent(const std::string&, const mediation::ErrorInfo& errorInfo) {
    // Counted before the delay is computed. The first failure gives attempt 1 and 1 << 1 = 2
    // seconds, the third gives 1 << 3 = 8, and from the sixth on the clamp holds the wait at 64.
    CountFailure(interstitialRetryAttempt);
    float delay = RetryDelay(interstitialRetryAttempt);
    engine::Log::Info("Interstitial failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    // The method is named by a string, which the compiler cannot check, so renaming
    // LoadMaxInterstitial means changing this text too.
    Invoke("LoadMaxInterstitial", delay);
}

void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, const mediation::ErrorInfo& errorInfo,
                                                  const mediation::AdInfo&) {
    engine::Log::Info("Interstitial failed to display with error code: " + mediation::ErrorCodeName(errorInfo.code));
    // A display failure asks for a new ad at once. The back-off counter belongs to load failures
    // and is not touched.
    LoadMaxInterstitial();
}

void AdsManager::OnInterstitialDismissedEvent(const std::string&, const mediation::AdInfo&) {
    // interReward is raised only by ShowInterstitial, so an interstitial opened by
    // ShowMaxInterstitial does not raise it.
    if (interReward) {
        engine::Log::Info("Give Reward On Inter Dismissed");
        // Cleared before the callback runs. If the callback starts another ShowInterstitial, that
        // call raises the flag anew, and clearing it afterwards would lose the second reward.
        interReward = false;
        RunNotifyReward();
    }
    engine::Log::Info("Interstitial dismissed");
    // Game speed returns to normal whether or not a reward was due. This comes after the reward
    // callback, so a time scale set by that callback does not last.
    engine::Time::timeScale(1.0f);
    LoadMaxInterstitial();
    OppenApp_Not_Shown = true;
    ShowAoopenInterClose();
}

void AdsManager::OnInterstitialAdClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Interstitial Ad is Clicked");
    OppenApp_Not_Shown = true;
}

void AdsManager::ShowMaxInterstitial() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdInter)) return;
    engine::Log::Info("Inters AppLovin Show Call");
    // Readiness is asked of the SDK at the moment of showing; there is no local loaded flag for
    // this format that could go stale.
    if (mediation::Sdk::IsInterstitialReady(MAX_ID.LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        engine::Log::Info("Inters AppLovin Will Display");
        mediation::Sdk::ShowInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    engine::Log::Info("Inters AppLovin Not Loaded");
    // This request serves a later call, not this one. The fallback below shows interstitialAd
    // directly instead of calling ShowAdmobInterstitial, whose own miss branch leads back to the
    // mediation ad, so the two networks cannot bounce a request between them.
    LoadMaxInterstitial();
    // The hop shows an ad that already passed the second network's gates when it loaded.
    if (Remote(&RemoteConfigurationSetting::InterMaxMissAdmob) && IsInterstitialAdAvailable()) {
        OppenApp_Not_Shown = true;
        engine::Log::Info("VQ >> Admob:iad:WillDisplay");
        interstitialAd->Show();
    }
}

void AdsManager::ShowInterstitial(RewardUserDelegate _delegate) {
    // The reward is paid when the interstitial closes, since the format has no reward event among
    // its handlers. There is no fallback to the other network: if no ad is ready, the delegate is
    // dropped without being called.
    if (!Online()) return;
    engine::Log::Info("Rewarded Inters AppLovin Show Call");
    if (mediation::Sdk::IsInterstitialReady(MAX_ID.LovinInterstitial)) {
        engine::Log::Info("Rewarded Inters AppLovin Will Display");
        // The delegate and the flag are stored before the ad opens, because
        // OnInterstitialDismissedEvent relies on both. On a miss neither is touched, so a reward
        // that is already pending stays in place.
        NotifyReward = std::move(_delegate);
        interReward = true;
        mediation::Sdk::ShowInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    engine::Log::Info("Rewarded Inters AppLovin Not Loaded");
    LoadMaxInterstitial();
}

// ---- mediation rewarded ----

void AdsManager::InitializeRewardedAds() {
    engine::Log::Info("Initial Reward AppLovin");
    using R = mediation::Rewarded;
    R::OnAdLoadedEvent.add(this, &AdsManager::OnRewardedAdLoadedEvent);
    R::OnAdLoadFailedEvent.add(this, &AdsManager::OnRewardedAdFailedEvent);
    R::OnAdDisplayFailedEvent.add(this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    R::OnAdClickedEvent.add(this, &AdsManager::OnRewardedAdClickedEvent);
    // Closing and earning are separate events: OnRewardedAdReceivedRewardEvent pays, while
    // OnRewardedAdDismissedEvent only loads the next ad, so an ad closed before the reward event
    // pays nothing.
    R::OnAdHiddenEvent.add(this, &AdsManager::OnRewardedAdDismissedEvent);
    R::OnAdReceivedRewardEvent.add(this, &AdsManager::OnRewardedAdReceivedRewardEvent);
    R::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadRewardedVideo();
}

void AdsManager::LoadRewardedVideo() {
    // Only the connection is checked; unlike LoadMaxInterstitial, no remote switch applies to
    // rewarded loads.
    if (!Online()) return;
    engine::Log::Info("Load Reward AppLovin");
    mediation::Sdk::LoadRewardedAd(MAX_ID.LovinRewarded);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdFailedEvent(const std::string&, const mediation::ErrorInfo& errorInfo) {
    // Rewarded ads keep their own counter, so interstitial failures do not lengthen this wait.
    // Five failures in a row wait 2, 4, 8, 16 and 32 seconds.
    CountFailure(rewardedRetryAttempt);
    float delay = RetryDelay(rewardedRetryAttempt);
    engine::Log::Info("Rewarded ad failed to load with error code: " + mediation::ErrorCodeName(errorInfo.code));
    Invoke("LoadRewardedVideo", delay);
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const mediation::ErrorInfo& errorInfo,
                                                  const mediation::AdInfo&) {
    engine::Log::Info("Rewarded ad failed to display with error code: " + mediation::ErrorCodeName(errorInfo.code));
    LoadRewardedVideo();
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Rewarded ad clicked");
    OppenApp_Not_Shown = true;
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("Rewarded ad dismissed");
    OppenApp_Not_Shown = true;
    LoadRewardedVideo();
    ShowAoopenInterClose();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const mediation::Reward&,
                                                 const mediation::AdInfo&) {
    engine::Log::Info("Rewarded ad received reward");
    // Normal speed is restored before the callback here, so a time scale that the callback sets is
    // not overwritten by this handler.
    engine::Time::timeScale(1.0f);
    RunNotifyReward();
}

// Passing false marks a fresh request, one that has not yet come over from the other network and
// may therefore hop once.
void AdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) { ShowRewardedVideo(std::move(_delegate), false); }

void AdsManager::ShowRewardedVideo(RewardUserDelegate _delegate, bool cameOver) {
    if (!Online()) {
        EnableNoAdLoaded();
        return;
    }
    engine::Log::Info("Reward AppLovin Show Call");
    if (mediation::Sdk::IsRewardedAdReady(MAX_ID.LovinRewarded)) {
        OppenApp_Not_Shown = true;
        engine::Log::Info("Reward AppLovin Will Display");
        // The delegate is moved away only on this branch, which returns. On a miss it is still
        // intact for the fallback at the end.
        NotifyReward = std::move(_delegate);
        mediation::Sdk::ShowRewardedAd(MAX_ID.LovinRewarded);
        return;
    }
    engine::Log::Info("Reward AppLovin Not Loaded");
    EnableNoAdLoaded();
    // cameOver is what ends the chain. With RewardedMaxMissAdmob on, a call with false that misses
    // here goes on to ShowAdmobRewardedVideo with true; if that misses too, it stops, because it
    // hops only when cameOver is false. Each network is tried at most once per request.
    LoadRewardedVideo();
    if (Remote(&RemoteConfigurationSetting::RewardedMaxMissAdmob) && !cameOver)
        ShowAdmobRewardedVideo(std::move(_delegate), true);
}

// ---- second-network interstitial ----

bool AdsManager::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }
// Speaks for the second network only; the mediation interstitial is asked through the SDK. No ad
// object, or one that can no longer be shown, both count as not ready.
bool AdsManager::IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }

void AdsManager::LoadAdmobInterstitial() {
    // An ad that can still be shown, or a request already under way, stops a new one. NoInventory
    // does not, so a failed load can be repeated by the next call.
    if (!isAdmobInitialized || IsInterstitialAdAvailable() || iAdStatus == AdLoadingStatus::Loading ||
        adsStatus != AdType::Ads || !OnlineForAdmob())
        return;
    engine::Log::Info("VQ >> Admob: inter ad :LoadRequest");
    // Set before the request, since the completion writes Loaded or NoInventory and may come
    // quickly. Writing Loading afterwards would hide that result and block later requests.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void AdsManager::LoadInterAd(const std::string& ID) {
    // When reached through LoadAdmobInterstitial, an ad still held at this point is one that can
    // no longer be shown, so nothing usable is lost.
    if (interstitialAd) DestroyInterstitialAd();
    engine::Ref<AdsManager> self = this;
    admob::InterstitialAd::Load(
        ID, CreateAdRequest(),
        [self](std::shared_ptr<admob::InterstitialAd> ad, const admob::LoadAdError* error) {
            // The load ends some time later, when the manager may already be gone; the test of
            // self drops the result in that case.
            if (self) self->OnAdmobInterstitialLoaded(std::move(ad), error);
        },
        this);
}

void AdsManager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    engine::Log::Info("VQ >> Admob:Interstitial Ad Destroyed.");
    // Destroy needs the pointer, so the reset comes second; after it IsInterstitialAdAvailable
    // returns false.
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdsManager::OnAdmobInterstitialLoaded(std::shared_ptr<admob::InterstitialAd> ad, const admob::LoadAdError* error) {
    // A load can fail with an error, or with neither an error nor an ad; both end in NoInventory.
    // No timed retry is started here: the next request comes from a later call to
    // LoadAdmobInterstitial.
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Info("VQ >> Admob:Interstitial Ad failed to load with error: " + error->GetMessage());
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Info("VQ >> Admob:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    engine::Log::Info("VQ >> Admob:Interstitial Ad loaded.");
    interstitialAd = std::move(ad);
    // ad is empty after the move, so the handlers have to be attached through interstitialAd.
    RegisterInterstitialEvents(*interstitialAd);
}

void AdsManager::RegisterInterstitialEvents(admob::InterstitialAd& ad) {
    // These events belong to the ad object and vanish with it, so they must be attached again for
    // each loaded ad.
    ad.OnAdFullScreenContentOpened.add(this, &AdsManager::OnAdmobInterstitialOpened);
    ad.OnAdFullScreenContentClosed.add(this, &AdsManager::OnAdmobInterstitialClosed);
    ad.OnAdImpressionRecorded.add(this, &AdsManager::OnAdmobInterstitialImpression);
    ad.OnAdClicked.add(this, &AdsManager::OnAdmobInterstitialClicked);
    ad.OnAdFullScreenContentFailed.add(this, &AdsManager::OnAdmobInterstitialFailedToShow);
    ad.OnAdPaid.add(this, &AdsManager::OnAdmobInterstitialPaid);
}

void AdsManager::OnAdmobInterstitialOpened() {
    // An interstitial can be shown once, so opening it already ends the Loaded state, well before
    // the close handler asks for the next one.
    iAdStatus = AdLoadingStatus::NotLoaded;
    engine::Log::Info("VQ >> Admob:Interstitial Ad open.");
}

void AdsManager::OnAdmobInterstitialClosed() {
    // Stands before the load call, which sets Loading; a reset placed after it would wipe that
    // mark and let a second request start beside the first.
    iAdStatus = AdLoadingStatus::NotLoaded;
    LoadAdmobInterstitial();
    engine::Log::Info("VQ >> Admob: Interstitial Ad closed.");
    OppenApp_Not_Shown = true;
    ShowAppOpenInterAdmobClose();
}

void AdsManager::OnAdmobInterstitialImpression() {
    engine::Log::Info("VQ >> Admob:Interstitial Ad recorded an impression.");
}

void AdsManager::OnAdmobInterstitialClicked() {
    engine::Log::Info("VQ >> Admob:Interstitial Ad recorded a click.");
    OppenApp_Not_Shown = true;
}

void AdsManager::OnAdmobInterstitialFailedToShow(const admob::AdError& error) {
    engine::Log::Info("VQ >> Admob:Interstitial Ad failed to show with error: " + error.GetMessage());
}

void AdsManager::OnAdmobInterstitialPaid(const admob::AdValue& value) {
    engine::Log::Info(PaidLine("Interstitial ad received a paid event.", value));
}

void AdsManager::ShowAdmobInterstitial() {
    // AdmobIntertital gates only this method. LoadAdmobInterstitial does not look at it, so an ad
    // can be loaded while it is off, and ShowMaxInterstitial can still use that ad as its
    // fallback.
    if (!isAdmobInitialized || adsStatus == AdType::NoAds || !Remote(&RemoteConfigurationSetting::AdmobIntertital))
        return;
    if (!OnlineForAdmob()) {
        engine::Log::Info("VQ >> Admob:iad:ShowCall:Offline");
        return;
    }
    engine::Log::Info("VQ >> Admob:iad:ShowCall");
    if (IsInterstitialAdAvailable()) {
        OppenApp_Not_Shown = true;
        engine::Log::Info("VQ >> Admob:iad:WillDisplay");
        interstitialAd->Show();
        return;
    }
    engine::Log::Info("VQ >> Admob:Interstitial Ad No Inventory.");
    LoadAdmobInterstitial();
    // The mediation ad is shown directly through the SDK and only if it is ready now, so a miss
    // there ends the request instead of leading back here.
    if (Remote(&RemoteConfigurationSetting::InterAdmobMissMax) &&
        mediation::Sdk::IsInterstitialReady(MAX_ID.LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        engine::Log::Info("Inters AppLovin Will Display");
        mediation::Sdk::ShowInterstitial(MAX_ID.LovinInterstitial);
    }
}

// ---- second-network rewarded ----

bool AdsManager::IsRewardedAdAvailable() const { return rewardedAd && rewardedAd->CanShowAd(); }
bool AdsManager::IsRewardedAdReady() const { return IsRewardedAdAvailable(); }

void AdsManager::LoadAdmobRewardedVideo() {
    // The same guard as for the interstitial, but on rAdStatus, so the two formats can load side
    // by side.
    if (!isAdmobInitialized || IsRewardedAdAvailable() || rAdStatus == AdLoadingStatus::Loading ||
        adsStatus != AdType::Ads || !OnlineForAdmob())
        return;
    engine::Log::Info("VQ >> Admob:rad:LoadRequest");
    // Marked before the request, so a completion that arrives at once is not overwritten.
    rAdStatus = AdLoadingStatus::Loading;
    LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
}

void AdsManager::LoadRewardedAd(const std::string& ID) {
    if (rewardedAd) DestroyRewardedlAd();
    engine::Ref<AdsManager> self = this;
    admob::RewardedAd::Load(
        ID, CreateAdRequest(),
        [self](std::shared_ptr<admob::RewardedAd> ad, const admob::LoadAdError* error) {
            if (self) self->OnAdmobRewardedLoaded(std::move(ad), error);
        },
        this);
}

void AdsManager::DestroyRewardedlAd() {
    if (!rewardedAd) return;
    engine::Log::Info("VQ >> Admob: Rewarded Ad Destroyed.");
    rewardedAd->Destroy();
    rewardedAd.reset();
}

void AdsManager::OnAdmobRewardedLoaded(std::shared_ptr<admob::RewardedAd> ad, const admob::LoadAdError* error) {
    if (error) {
        rAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Info("VQ >> Admob: Rewarded Ad failed to load with error: " + error->GetMessage());
        return;
    }
    if (!ad) {
        rAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Info("VQ >> Admob: Rewarded Ad failed to load.");
        return;
    }
    engine::Log::Info("VQ >> Admob: Rewarded Ad loaded.");
    rewardedAd = std::move(ad);
    rAdStatus = AdLoadingStatus::Loaded;
    RegisterRewardedEvents(*rewardedAd);
}

void AdsManager::RegisterRewardedEvents(admob::RewardedAd& ad) {
    ad.OnAdFullScreenContentOpened.add(this, &AdsManager::OnAdmobRewardedOpened);
    // Closing does not pay the reward; the callback passed to Show in ShowAdmobRewardedVideo does
    // that.
    ad.OnAdFullScreenContentClosed.add(this, &AdsManager::OnAdmobRewardedClosed);
    ad.OnAdImpressionRecorded.add(this, &AdsManager::OnAdmobRewardedImpression);
    ad.OnAdClicked.add(this, &AdsManager::OnAdmobRewardedClicked);
    ad.OnAdFullScreenContentFailed.add(this, &AdsManager::OnAdmobRewardedFailedToShow);
    ad.OnAdPaid.add(this, &AdsManager::OnAdmobRewardedPaid);
}

void AdsManager::OnAdmobRewardedOpened() {
    rAdStatus = AdLoadingStatus::NotLoaded;
    engine::Log::Info("VQ >> Admob: Rewarded Ad opening.");
}

void AdsManager::OnAdmobRewardedClosed() {
    // As with the interstitial, the status is reset before the load call, so that the Loading mark
    // set there survives.
    rAdStatus = AdLoadingStatus::NotLoaded;
    OppenApp_Not_Shown = true;
    engine::Log::Info("VQ >> Admob: Rewarded Ad closed.");
    LoadAdmobRewardedVideo();
    ShowAppOpenInterAdmobClose();
}

void AdsManager::OnAdmobRewardedImpression() {
    rAdStatus = AdLoadingStatus::NotLoaded;
    engine::Log::Info("VQ >> Admob: Rewarded Ad recorded an impression.");
}

void AdsManager::OnAdmobRewardedClicked() {
    engine::Log::Info("VQ >> Admob: Rewarded Ad recorded a click.");
    OppenApp_Not_Shown = true;
}

void AdsManager::OnAdmobRewardedFailedToShow(const admob::AdError& error) {
    engine::Log::Info("VQ >> Admob: Rewarded Ad failed to show with error: " + error.GetMessage());
}

void AdsManager::OnAdmobRewardedPaid(const admob::AdValue& value) {
    engine::Log::Info(PaidLine("Rewarded ad received a paid event.", value));
}

void AdsManager::ShowAdmobRewardedVideo(RewardUserDelegate _delegate) {
    ShowAdmobRewardedVideo(std::move(_delegate), false);
}

void AdsManager::ShowAdmobRewardedVideo(RewardUserDelegate _delegate, bool cameOver) {
    // Before initialization or with NoAds the call ends silently and the delegate is never used.
    // EnableNoAdLoaded runs only when offline or when no ad is available.
    if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob()) {
        EnableNoAdLoaded();
        return;
    }
    engine::Log::Info("VQ >> Admob:rad:ShowCall");
    // Copied, not moved, because the hop at the end still needs the delegate. It is stored before
    // Show, whose reward callback captures nothing and pays through RunNotifyReward.
    NotifyReward = _delegate;
    if (IsRewardedAdAvailable()) {
        engine::Log::Info("VQ >> Admob: Rewarded Ad WillDisplay.");
        OppenApp_Not_Shown = true;
        rewardedAd->Show(
            [](const admob::Reward&) {
                engine::Log::Info("VQ >> give reward to user after watching Rewarded Ad");
                RunNotifyReward();
            },
            this);
        return;
    }
    engine::Log::Info("VQ >> Admob: Rewarded Ad No Inventory.");
    EnableNoAdLoaded();
    LoadAdmobRewardedVideo();
    // The mirror of the hop in ShowRewardedVideo: passing true keeps that method from sending the
    // request back here a second time.
    if (Remote(&RemoteConfigurationSetting::RewardedAdmobMissMax) && !cameOver)
        ShowRewardedVideo(std::move(_delegate), true);
}

std::string AdsManager::PaidLine(const char* what, const admob::AdValue& value) {
    // The first operand is made a std::string so that + joins text; two plain char pointers cannot
    // be added. The banner handlers use this text as well.
    return std::string(what) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// ---- interstitial gap clock ----

bool AdsManager::isDealayCompleteForInterAds() {
    // A stored InterInterval of 1 switches the gap off: the answer is true at once and the clock
    // is not restarted.
    if (engine::PlayerPrefs::GetInt("InterInterval") == 1) return true;
    engine::Log::Info("In Interval");
    if (!GapPassed(TimeForInterAds, 15.0)) return false;
    // A true answer uses up the gap by restarting the clock, so a second call straight after gets
    // false. Ask once per intended ad, not just to look. The show methods above do not call this
    // check; that is left to their callers.
    setTime1ForInterAds();
    return true;
}

// UTC does not jump with the time zone or daylight saving, either of which would distort the
// measured gap.
void AdsManager::setTime1ForInterAds() { TimeForInterAds = engine::Clock::UtcNow(); }

// A scale of 1 is normal speed, so this undoes a pause or slow motion set through the time scale.
void AdsManager::TimeOne() { engine::Time::timeScale(1.0f); }
