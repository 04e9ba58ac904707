/*
 * Full-screen ads hold only their own flags and unit id here; loading and showing are handed to
 * AdmobService. When no service exists, a load or show does nothing at all and its callback is
 * never run.
 */
#include "packages/ads_admob/full_screen_ad.h"

#include "packages/ads_admob/admob_service.h"

namespace admob {

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Set even when there is no service, so CanShowAd() turns false in every case; a second
    // Destroy() returns above and is not recorded again.
    destroyed_ = true;
    if (auto* s = AdmobService::Get()) s->RecordCall("Destroy", unit_);
}

void FullScreenAd::ShowInternal(std::function<void(const Reward&)> onReward, const engine::Lifetime* owner) {
    if (auto* s = AdmobService::Get()) s->ShowFullScreen(*this, std::move(onReward), owner);
}

void InterstitialAd::Load(const std::string& unit, const AdRequest& req, LoadCallback<InterstitialAd> cb,
                          const engine::Lifetime* owner) {
    if (auto* s = AdmobService::Get()) s->LoadFullScreen<InterstitialAd>(AdKind::Interstitial, unit, req, std::move(cb), owner);
}

// The template argument and the AdKind must name the same format.
void RewardedAd::Load(const std::string& unit, const AdRequest& req, LoadCallback<RewardedAd> cb,
                      const engine::Lifetime* owner) {
    if (auto* s = AdmobService::Get()) s->LoadFullScreen<RewardedAd>(AdKind::Rewarded, unit, req, std::move(cb), owner);
}

void AppOpenAd::Load(const std::string& unit, const AdRequest& req, LoadCallback<AppOpenAd> cb,
                     const engine::Lifetime* owner) {
    if (auto* s = AdmobService::Get()) s->LoadFullScreen<AppOpenAd>(AdKind::AppOpen, unit, req, std::move(cb), owner);
}

}  // namespace admob
