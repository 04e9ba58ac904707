// FullScreenAd: a loaded full-screen ad of the second network (interstitial, rewarded or app-open),
// handed to the load callback and kept by the caller. It can show once: CanShowAd() is true after
// the load and false after a show or Destroy(). Its events fire later on the main thread, never
// inside Show(); a destroyed ad fires nothing more. While it is on screen it holds the app's focus.
#pragma once

#include "packages/ads_admob/admob_types.h"

#include "engine/core/event.h"

#include <functional>
#include <memory>
#include <string>

namespace admob {

enum class AdKind { Interstitial, Rewarded, AppOpen, Banner, MediumRectangle };
// "inter", "rewarded", "appopen", "banner", "mrec": the keys of the outcome scripts.
const char* KindKey(AdKind k);

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;
    engine::Event<const AdError&> OnAdFullScreenContentFailed;
    engine::Event<const AdValue&> OnAdPaid;

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // Releases the ad: no event fires after this, and it cannot show.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }
    const std::string& adUnitId() const { return unit_; }
    AdKind kind() const { return kind_; }

protected:
    FullScreenAd(AdKind kind, std::string unit) : kind_(kind), unit_(std::move(unit)) {}
    // The show of the format; `onReward` (rewarded ads) runs when the reward is earned, skipped
    // when `owner` is given and has died meanwhile.
    void ShowInternal(std::function<void(const Reward&)> onReward, const engine::Lifetime* owner);

private:
    friend class AdmobService;
    AdKind kind_;
    std::string unit_;
    bool shown_ = false, destroyed_ = false;
};

// The load callback's arguments: the ad, or an error, or (rarely) neither.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const LoadAdError* error)>;

class InterstitialAd : public FullScreenAd {
public:
    // Loads `adUnitId` with `request`; `onLoaded` runs later on the main thread (dropped when
    // `owner` is given and has died meanwhile).
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<InterstitialAd> onLoaded,
                     const engine::Lifetime* owner = nullptr);
    void Show() { ShowInternal(nullptr, nullptr); }

private:
    friend class AdmobService;
    explicit InterstitialAd(std::string unit) : FullScreenAd(AdKind::Interstitial, std::move(unit)) {}
};

class RewardedAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> onLoaded,
                     const engine::Lifetime* owner = nullptr);
    // `onUserEarnedReward` runs later, before the close, when the user earns the reward.
    void Show(std::function<void(const Reward&)> onUserEarnedReward, const engine::Lifetime* owner = nullptr) {
        ShowInternal(std::move(onUserEarnedReward), owner);
    }

private:
    friend class AdmobService;
    explicit RewardedAd(std::string unit) : FullScreenAd(AdKind::Rewarded, std::move(unit)) {}
};

class AppOpenAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> onLoaded,
                     const engine::Lifetime* owner = nullptr);
    void Show() { ShowInternal(nullptr, nullptr); }

private:
    friend class AdmobService;
    explicit AppOpenAd(std::string unit) : FullScreenAd(AdKind::AppOpen, std::move(unit)) {}
};

}  // namespace admob
