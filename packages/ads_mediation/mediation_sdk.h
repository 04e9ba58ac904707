// The mediation network's SDK stand-in: consent, SDK key, initialisation and, per ad unit,
// interstitials, rewarded ads and app-open ads (load, ready, show) and banners and medium
// rectangles (create at a position, extra parameters, background colour, width, show, hide, move,
// destroy). Every outcome arrives later through the static events below, on the main thread,
// never inside the call that asked (see MediationService for scripting the outcomes).
//
//   mediation::Interstitial::OnAdLoadedEvent.add(this, &AdsManager::OnInterstitialLoadedEvent);
//   mediation::Sdk::LoadInterstitial(unit);      // ... later: OnAdLoadedEvent(unit, adInfo)
//   if (mediation::Sdk::IsInterstitialReady(unit)) mediation::Sdk::ShowInterstitial(unit);
//
// Handlers take (const std::string& adUnitId, const AdInfo&) and the like, as the events say.
// A shown full-screen ad takes the app's focus and gives it back when it is hidden.
#pragma once

#include "packages/ads_mediation/mediation_types.h"

#include "engine/core/event.h"
#include "engine/math/math.h"

#include <string>

namespace mediation {

using UnitEvent = engine::Event<const std::string&, const AdInfo&>;
using ErrorEvent = engine::Event<const std::string&, const ErrorInfo&>;
using DisplayErrorEvent = engine::Event<const std::string&, const ErrorInfo&, const AdInfo&>;

// Events of a full-screen format. Each format has its own set (the template tag keeps them apart).
template <int Tag>
struct FullScreenEvents {
    static inline UnitEvent OnAdLoadedEvent;
    static inline ErrorEvent OnAdLoadFailedEvent;
    static inline UnitEvent OnAdDisplayedEvent;
    static inline DisplayErrorEvent OnAdDisplayFailedEvent;
    static inline UnitEvent OnAdClickedEvent;
    static inline UnitEvent OnAdHiddenEvent;
    static inline UnitEvent OnAdRevenuePaidEvent;
};

// Events of an ad view (banner or medium rectangle); every unit of the kind shares them.
template <int Tag>
struct AdViewEvents {
    static inline UnitEvent OnAdLoadedEvent;
    static inline ErrorEvent OnAdLoadFailedEvent;
    static inline UnitEvent OnAdClickedEvent;
    static inline UnitEvent OnAdRevenuePaidEvent;
    static inline UnitEvent OnAdExpandedEvent;   // a click-through opened over the app
    static inline UnitEvent OnAdCollapsedEvent;  // ... and closed again
};

struct Interstitial : FullScreenEvents<0> {};
struct Rewarded : FullScreenEvents<1> {
    static inline engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};
struct AppOpen : FullScreenEvents<2> {};
struct Banner : AdViewEvents<0> {};
struct MRec : AdViewEvents<1> {};

struct SdkEvents {
    // Raised (later) after InitializeSdk.
    static inline engine::Event<const SdkConfiguration&> OnSdkInitializedEvent;
};

class Sdk {
public:
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    // The key is kept by the SDK and never logged.
    static void SetSdkKey(const std::string& key);
    // Starts the SDK; OnSdkInitializedEvent follows. A repeated call raises the event again.
    static void InitializeSdk();
    static bool IsInitialized();

    // Full-screen formats. A load while one is in flight for the unit is ignored. Ready after a
    // load, not ready after a show; a show of a unit that is not ready raises the display-failed
    // event (AdNotReady), as does a show while another full-screen ad of this SDK is up.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {});

    // Banners: created hidden and loading at once; visible banners reload every refresh period,
    // and so does a banner that has not loaded yet, hidden or not (each load raises the loaded
    // event, each display the revenue-paid event).
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void UpdateBannerPosition(const std::string& adUnitId, BannerPosition position);
    static void DestroyBanner(const std::string& adUnitId);

    // Medium rectangles, as banners.
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);
    static void DestroyMRec(const std::string& adUnitId);
};

}  // namespace mediation
