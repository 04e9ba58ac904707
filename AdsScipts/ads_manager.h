// AdsManager: the game's one advertising service over two ad networks, the mediation network
// (Max units) and the second network (Admob units). The first instance survives scene loads, a
// later copy destroys its own object. Owns the second network's loaded ads and banner views.
// Listens to the mediation SDK's static events (subscribed by each format's set-up, removed in
// OnDestroy) and to the events of each loaded second-network ad. Named calls: "DisanleNoAd",
// "LoadMaxInterstitial", "LoadRewardedVideo" (retries), plus the public shows for bindings.
//
// The header is the map: each group of members names the file that owns it.
//   ads_manager.cpp             creation, network start, ready handlers, gates, app-open policy,
//                               reward callback, no-ad notice, coming-soon panel
//   ads_manager_fullscreen.cpp  interstitial, reward-carrying interstitial, rewarded (both networks)
//   ads_manager_revenue.cpp     paid-impression reports to analytics and attribution
//   ads_manager_banners.cpp     banners and the medium rectangle
//   ads_manager_app_open.cpp    app-open ads
#pragma once

#include "AdsScipts/ads_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/datetime.h"
#include "engine/core/static_state.h"
#include "packages/ads_admob/admob_types.h"
#include "packages/ads_admob/banner_view.h"
#include "packages/ads_admob/full_screen_ad.h"
#include "packages/ads_mediation/mediation_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class RemoteConfigurationSetting;

class AdsManager : public engine::Behaviour {
public:
    // A reward action without arguments or result.
    using RewardUserDelegate = std::function<void()>;

    // ---- fields, in their declared order ----
    engine::Ref<RemoteConfigurationSetting> remoteSetting;  // scene: the switches every test reads
    static inline engine::Ref<AdsManager> instance;          // the surviving instance
    MaxId MAX_ID;                                           // scene
    AdmobId ADMOB_ID;                                       // scene
    bool isShowBanner = true;                               // scene
    bool isDoubleBannerBanner = true;                       // scene
    mediation::BannerPosition _BannerPosition = mediation::BannerPosition::TopCenter;   // scene
    mediation::BannerPosition _BannerPosition2 = mediation::BannerPosition::TopCenter;  // scene
    mediation::AdViewPosition _MRecPosition = mediation::AdViewPosition::BottomLeft;    // scene
    static inline bool OppenApp_Not_Shown = false;

private:
    static inline RewardUserDelegate NotifyReward;
    // UTC stamps of the last passing gap checks; empty means never (the first check passes).
    static inline std::optional<engine::DateTime> TimeForAppOpenAds;
    static inline std::optional<engine::DateTime> TimeForInterAds;

public:
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool interReward = false;

private:
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

public:
    engine::Ref<engine::Object> NoAdLoaded;  // scene: the no-ad notice
    bool isAdmobBanner = true;               // scene; written by the remote switches
    bool isAdmobMedium = true;
    bool isAdmobInter = true;
    bool isAdmobRewarded = true;
    bool isAdmobAppOpen = true;
    static inline AdType adsStatus = AdType::NoAds;  // the memory gate
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallBanner2Status = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;

private:
    admob::AdPosition AdmobBannerPos = admob::AdPosition::Top;
    admob::AdPosition AdmobBanner2Pos = admob::AdPosition::Top;

public:
    BannerPos _AdmobBannerPos = BannerPos::TopRight;   // scene
    BannerPos _AdmobBanner2Pos = BannerPos::TopLeft;   // scene
    BannerSize _AdmobBannerSize = BannerSize::Small;   // scene
    BannerSize _AdmobBanner2Size = BannerSize::Small;  // scene

private:
    std::optional<admob::AdSize> bannerSize;   // empty for a size the table does not know
    std::optional<admob::AdSize> banner2Size;

public:
    admob::AdPosition _AdmobMediumBannerPos = admob::AdPosition::Top;  // scene

private:
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    bool isAdmobBanner2Initialized = false;

public:
    engine::Ref<engine::Object> ComingSoonPanel;  // scene

private:
    std::shared_ptr<admob::BannerView> banner;

public:
    static inline bool isSmallBannerLoaded = false;

private:
    std::shared_ptr<admob::BannerView> banner2;

public:
    static inline bool isSmallBanner2Loaded = false;

private:
    std::shared_ptr<admob::BannerView> mediumbanner;

public:
    static inline bool isMediumBannerLoaded = false;

private:
    std::shared_ptr<admob::InterstitialAd> interstitialAd;
    std::shared_ptr<admob::RewardedAd> rewardedAd;
    std::shared_ptr<admob::AppOpenAd> appOpenAd;
    const engine::TimeSpan APPOPEN_TIMEOUT = engine::TimeSpan::FromHours(4);
    engine::DateTime appOpenExpireTime;  // device-local clock
    std::shared_ptr<admob::AppOpenAd> appOpenAd2;
    const engine::TimeSpan APPOPEN_TIMEOUT2 = engine::TimeSpan::FromHours(4);
    engine::DateTime appOpenExpireTime2;  // device-local clock

public:
    static void Methods(engine::MethodTable& m);

    // A reward whose action runs only while `owner` lives: a stored reward can outlive the scene
    // of the component that asked for it, and then does nothing.
    static RewardUserDelegate BindReward(const engine::Lifetime& owner, std::function<void()> action);

    // ---- ads_manager.cpp: network start, app-open policy, notices ----
    void InitializeMaxlovin();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    void ShowAoopenInterClose();
    void ShowAppOpenInterAdmobClose();
    void ShowComingSoonPanel();

    // ---- ads_manager_fullscreen.cpp ----
    void LoadMaxInterstitial();
    void ShowMaxInterstitial();
    void ShowInterstitial(RewardUserDelegate _delegate);
    void LoadRewardedVideo();
    void ShowRewardedVideo(RewardUserDelegate _delegate);
    void LoadAdmobInterstitial();
    void LoadInterAd(const std::string& ID);
    void DestroyInterstitialAd();
    void ShowAdmobInterstitial();
    bool IsInterstitialAdAvailable() const;
    bool IsInterstitialAdReady() const;
    void LoadAdmobRewardedVideo();
    void LoadRewardedAd(const std::string& ID);
    void DestroyRewardedlAd();
    void ShowAdmobRewardedVideo(RewardUserDelegate _delegate);
    bool IsRewardedAdAvailable() const;
    bool IsRewardedAdReady() const;
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();
    void TimeOne();

    // ---- ads_manager_banners.cpp ----
    void ShowSmallBanner();
    void ShowMediumBanner();
    void HideMediumBanner();
    void HideSmallBannerGameplay();
    void InitializeSmallBanner();
    void InitializeSmallBanner2();
    void InitializeMediumBanner();
    void LoadMaxSmallBanner();
    void LoadMaxSmallBanner2();
    void LoadMaxMediumBanner();
    void ShowMaxSmallBanner();
    void ShowMaxSmallBanner2();
    void ShowMaxMediumBanner();
    void HideMaxSmallBanner();
    void HideMaxSmallBanner2();
    void HideMaxMediumBanner();
    void ResetMaxBannerPos(mediation::BannerPosition pos);
    void ResetMaxBanner2Pos(mediation::BannerPosition pos);
    void ResetMaxMediumBannerPos(mediation::AdViewPosition pos);
    void LoadAdmobSmallBanner();
    void LoadAdmobSmallBanner2();
    void LoadAdmobMediumBanner();
    void LoadAdmobBannerAd(const std::string& ID);
    void LoadAdmobBanner2Ad(const std::string& ID);
    void LoadMediumBannerAd(const std::string& ID);
    void ShowAdmobSmallBanner();
    void ShowAdmobSmallBanner(BannerPos position);
    void ShowAdmobSmallBanner2();
    void ShowAdmobSmallBanner2(BannerPos position);
    void ShowAdmobMediumBanner();
    void HideAdmobSmallBanner();
    void HideAdmobSmallBanner2();
    void HideAdmobMediumBanner();
    void DestroyBannerAd();
    void DestroyBanner2Ad();
    void DestroyMediumBannerAd();
    void SetBannerPos(BannerPos Pos);
    void SetBanner2Pos(BannerPos Pos);
    bool IsBannerAdAvailable() const { return banner != nullptr; }
    bool IsBanner2AdAvailable() const { return banner2 != nullptr; }
    bool IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
    bool IsAdmobSmallBannerReady() const { return isSmallBannerLoaded; }
    bool IsAdmobSmallBanner2Ready() const { return isSmallBanner2Loaded; }
    bool IsMediumBannerReady() const { return isMediumBannerLoaded; }

    // ---- ads_manager_app_open.cpp ----
    void LoadAppOpen();
    void ShowAppOpen();
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    void LoadAdmobOpenAd(const std::string& ID);
    void LoadAdmobOpenAd2(const std::string& ID);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();

    // ---- tests: read-only views of private state ----
    int interstitialRetryAttemptForTest() const { return interstitialRetryAttempt; }
    int rewardedRetryAttemptForTest() const { return rewardedRetryAttempt; }
    bool isAdmobInitializedForTest() const { return isAdmobInitialized; }
    admob::AdPosition admobBannerPosForTest() const { return AdmobBannerPos; }
    admob::AdPosition admobBanner2PosForTest() const { return AdmobBanner2Pos; }
    std::optional<admob::AdSize> bannerSizeForTest() const { return bannerSize; }
    std::optional<admob::AdSize> banner2SizeForTest() const { return banner2Size; }
    static bool hasRewardForTest() { return static_cast<bool>(NotifyReward); }
    bool isBannerShowingForTest() const { return isBannerShowing; }
    bool isBanner2ShowingForTest() const { return isBanner2Showing; }
    bool isMRecShowingForTest() const { return isMRecShowing; }
    const std::shared_ptr<admob::AppOpenAd>& appOpenAdForTest(int slot) const { return slot == 2 ? appOpenAd2 : appOpenAd; }
    engine::DateTime appOpenExpireTimeForTest(int slot) const { return slot == 2 ? appOpenExpireTime2 : appOpenExpireTime; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void OnDisable() override;  // ads_manager_banners.cpp
    void OnDestroy() override;

private:
    // ---- ads_manager.cpp ----
    void InitializeAdmob();
    void OnMaxSdkInitialized(const mediation::SdkConfiguration& config);
    void OnAdmobInitializationComplete(const admob::InitializationStatus& status);
    void MediationAdapterConsent(const std::string& AdapterClassname);
    admob::AdRequest CreateAdRequest() const;
    void EnableNoAdLoaded();
    void DisanleNoAd();
    // Runs the stored reward callback, when one was ever stored.
    static void RunNotifyReward();
    // The switch read from remoteSetting; a missing component reads as off (one error line).
    bool Remote(bool RemoteConfigurationSetting::*key);
    // Mediation paths: anything but not reachable. Second-network paths: carrier or local network.
    static bool Online();
    static bool OnlineForAdmob();
    // True when more than `seconds` of UTC time have passed since `since` (or it was never).
    static bool GapPassed(const std::optional<engine::DateTime>& since, double seconds);
    void ShowAppOpenAfterClose(bool closeSwitch);
    static std::optional<admob::AdSize> MapSize(BannerSize size);
    static void MapPosition(BannerPos pos, admob::AdPosition& target);
    void UnsubscribeMediation();

    // ---- ads_manager_fullscreen.cpp ----
    void InitializeInterstitialAds();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo,
                                          const mediation::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void InitializeRewardedAds();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo,
                                          const mediation::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const mediation::Reward& reward,
                                         const mediation::AdInfo& adInfo);
    // The rewarded shows; `cameOver` marks a request passed on by the other network's fallback,
    // which is not passed on again.
    void ShowRewardedVideo(RewardUserDelegate _delegate, bool cameOver);
    void ShowAdmobRewardedVideo(RewardUserDelegate _delegate, bool cameOver);
    void OnAdmobInterstitialLoaded(std::shared_ptr<admob::InterstitialAd> ad, const admob::LoadAdError* error);
    void OnAdmobRewardedLoaded(std::shared_ptr<admob::RewardedAd> ad, const admob::LoadAdError* error);
    void RegisterInterstitialEvents(admob::InterstitialAd& ad);
    void RegisterRewardedEvents(admob::RewardedAd& ad);
    void OnAdmobInterstitialOpened();
    void OnAdmobInterstitialClosed();
    void OnAdmobInterstitialImpression();
    void OnAdmobInterstitialClicked();
    void OnAdmobInterstitialFailedToShow(const admob::AdError& error);
    void OnAdmobInterstitialPaid(const admob::AdValue& value);
    void OnAdmobRewardedOpened();
    void OnAdmobRewardedClosed();
    void OnAdmobRewardedImpression();
    void OnAdmobRewardedClicked();
    void OnAdmobRewardedFailedToShow(const admob::AdError& error);
    void OnAdmobRewardedPaid(const admob::AdValue& value);
    static std::string PaidLine(const char* what, const admob::AdValue& value);

    // ---- ads_manager_revenue.cpp ----
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const mediation::AdInfo& impressionData);

    // ---- ads_manager_banners.cpp ----
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnBannerAdLoadedEvent2(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnBannerAdFailedEvent2(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo);
    void OnBannerAdClickedEvent2(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const mediation::ErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const mediation::AdInfo& adInfo);
    // The second network's banner shows past their gates: show the kept view or ask for a load.
    void ShowAdmobSmallBannerNow();
    void ShowAdmobSmallBanner2Now();
    // Creates a second-network view for `ID` (none for a size the table does not know), wires its
    // events to one slot's log name, status and loaded flag, and loads it with a fresh request.
    std::shared_ptr<admob::BannerView> CreateAdmobView(const std::string& ID, std::optional<admob::AdSize> size,
                                                       admob::AdPosition pos, const char* name,
                                                       const char* paidText, AdLoadingStatus& status,
                                                       bool& loaded);

    // ---- ads_manager_app_open.cpp ----
    void InitializeAppOppen();
    void OnAppOpenLoadedEvent(const std::string& LovinAppOpen, const mediation::AdInfo& adInfo);
    // One second-network app-open slot (1 or 2): its ad, expiry, switches, unit and log texts.
    struct AppOpenSlot;
    AppOpenSlot Slot(int n);
    void LoadAdmobAppOpenSlot(int n);
    void LoadAdmobOpenSlotAd(int n, const std::string& ID);
    void DestroyAppOpenSlotAd(int n);
    bool IsAppOpenSlotAvailable(int n) const;
    void ShowAdmobAppOpenSlot(int n);
    void OnAdmobAppOpenLoaded(int n, std::shared_ptr<admob::AppOpenAd> ad, const admob::LoadAdError* error);
    void RegisterAppOpenEvents(int n, const std::shared_ptr<admob::AppOpenAd>& ad);
    // Lets go of the slot's ad: destroyed, unless it is the one on screen, which stays alive until
    // its close (or failed show) so that its own events still arrive.
    void ReleaseAppOpenAd(std::shared_ptr<admob::AppOpenAd>& ad, std::shared_ptr<admob::AppOpenAd>& onScreen);

    // ---- implementation state (not scene data) ----
    // The second network's app-open ad of each slot while it is on screen (shown, not yet closed).
    std::shared_ptr<admob::AppOpenAd> appOpenOnScreen_;
    std::shared_ptr<admob::AppOpenAd> appOpenOnScreen2_;
    bool isCopy_ = false;  // a later copy that destroyed its own object at creation
    bool remoteMissingReported_ = false;
    bool noAdMissingReported_ = false;

    static inline engine::StaticReset staticReset_{[] {
        instance = {};
        OppenApp_Not_Shown = false;
        NotifyReward = nullptr;
        TimeForAppOpenAds.reset();
        TimeForInterAds.reset();
        firstOpen = true;
        firstOpen2 = true;
        interReward = false;
        adsStatus = AdType::NoAds;
        smallBannerStatus = smallBanner2Status = mediumBannerStatus = AdLoadingStatus::NotLoaded;
        iAdStatus = rAdStatus = AdLoadingStatus::NotLoaded;
        isSmallBannerLoaded = isSmallBanner2Loaded = isMediumBannerLoaded = false;
    }};
};
