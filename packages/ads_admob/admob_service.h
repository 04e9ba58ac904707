// AdmobService: the per-engine state of the second network's SDK stand-in and its scripting
// surface for tests and the play script. It owns the adapter status map, the dispatcher that
// delivers every callback later on the main thread (optionally posted from a worker thread), the
// outcome scripts with their seeded default behaviour, the live banner views (for scripted
// clicks), a record of calls and the counters of the end-of-run summary.
#pragma once

#include "packages/ads_admob/banner_view.h"
#include "packages/ads_admob/full_screen_ad.h"
#include "packages/ads_admob/mobile_ads.h"
#include "packages/sdk_common/ad_script.h"
#include "packages/sdk_common/dispatcher.h"
#include "packages/sdk_common/focus_holder.h"
#include "packages/sdk_common/seeded_random.h"

#include "engine/core/engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace admob {

class AdmobService : public engine::Service {
public:
    // The current engine's service, created on first use; nullptr without an engine.
    static AdmobService* Get();

    // The network's own adapter; other names stand for mediated networks.
    static constexpr const char* kOwnAdapter = "ads.second.MobileAds";

    struct Counters {
        int loadRequests = 0, loaded = 0, loadFailures = 0, neither = 0;
        int shows = 0, showFailures = 0, impressions = 0, clicks = 0, rewards = 0;
        int64_t paidMicros = 0;
    };
    struct Call {
        std::string name;   // "Initialize", "InterstitialAd.Load", "BannerView.LoadAd", "Show", ...
        std::string unit;
        uint64_t requestId = 0;  // the AdRequest of a load
    };

    // ---- scripting ----
    sdkcommon::AdScripts& scripts() { return scripts_; }
    void SetDeliveryMode(sdkcommon::DeliveryMode m) { dispatcher_.SetMode(m); }
    void SetCloseOrder(sdkcommon::CloseOrder o) { closeOrder_ = o; }
    void SetInitDelay(double seconds) { initDelay_ = seconds; }
    void SetAdapter(const std::string& className, AdapterState state, const std::string& description);
    void ClearAdapters() { adapters_.clear(); }
    // The user clicks the visible, loaded views matching `key` (a unit, "@banner", "@mrec" or "*").
    int ClickViews(const std::string& key);

    // ---- what happened ----
    const Counters& counters() const { return counters_; }
    const std::vector<Call>& calls() const { return calls_; }
    int CountCalls(const std::string& name) const;
    bool initialized() const { return initialized_; }
    bool fullScreenShowing() const { return fullScreenUp_; }
    const std::map<std::string, AdapterStatus>& adapters() const { return adapters_; }
    sdkcommon::Dispatcher& dispatcher() { return dispatcher_; }

    // ---- the SDK calls ----
    void Initialize(std::function<void(const InitializationStatus&)> cb, const engine::Lifetime* owner);
    template <class Ad>
    void LoadFullScreen(AdKind kind, const std::string& unit, const AdRequest& req, LoadCallback<Ad> cb,
                        const engine::Lifetime* owner);
    void ShowFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onReward, const engine::Lifetime* owner);
    void RegisterView(const std::shared_ptr<BannerView>& v);
    void LoadView(BannerView& v, const AdRequest& req);
    void ShowView(BannerView& v);
    void RecordCall(const char* name, const std::string& unit, uint64_t requestId = 0) {
        calls_.push_back({name, unit, requestId});
    }

    AdmobService();
    void OnEndGUI() override { dispatcher_.Pump(); }
    void OnShutdown() override { dispatcher_.Stop(); }
    void Summarize(std::vector<std::string>& lines) override;

private:
    // Overrides a scripted load when the SDK cannot load (offline, no unit).
    void ApplyLoadGates(sdkcommon::LoadScript& s, const std::string& unit) const;
    static LoadAdError MakeLoadError(const sdkcommon::LoadScript& s);
    void FinishViewLoad(const std::weak_ptr<BannerView>& w, uint64_t gen, const sdkcommon::LoadScript& s);
    void ViewImpression(BannerView& v);
    void ScheduleRefresh(const std::weak_ptr<BannerView>& w, uint64_t gen);
    void FailShow(FullScreenAd& ad, int code, const std::string& message);
    AdValue Paid(double usd);

    sdkcommon::Dispatcher dispatcher_;
    sdkcommon::AdScripts scripts_;
    sdkcommon::SeededRandom rng_;
    sdkcommon::CloseOrder closeOrder_ = sdkcommon::CloseOrder::FocusThenHidden;
    std::map<std::string, AdapterStatus> adapters_;
    std::vector<std::weak_ptr<BannerView>> views_;
    std::vector<Call> calls_;
    Counters counters_;
    bool initializing_ = false, initialized_ = false, fullScreenUp_ = false;
    double initDelay_ = -1;  // < 0: drawn between 0.2 and 0.6 s
};

// ---- template ----

template <class Ad>
void AdmobService::LoadFullScreen(AdKind kind, const std::string& unit, const AdRequest& req, LoadCallback<Ad> cb,
                                  const engine::Lifetime* owner) {
    ++counters_.loadRequests;
    RecordCall(kind == AdKind::Interstitial ? "InterstitialAd.Load"
               : kind == AdKind::Rewarded   ? "RewardedAd.Load"
                                            : "AppOpenAd.Load",
               unit, req.id);
    sdkcommon::LoadScript s = scripts_.NextLoad(unit, KindKey(kind), rng_);
    ApplyLoadGates(s, unit);
    std::shared_ptr<engine::LifeToken> token = owner ? owner->lifeToken() : nullptr;
    dispatcher_.Schedule(s.delay, [this, unit, s, cb = std::move(cb), token, hasOwner = owner != nullptr] {
        if (hasOwner && !(token && token->alive)) return;
        if (s.result == sdkcommon::LoadResult::Silent) return;
        if (s.result == sdkcommon::LoadResult::Failed) {
            ++counters_.loadFailures;
            LoadAdError e = MakeLoadError(s);
            if (cb) cb(nullptr, &e);
            return;
        }
        if (s.result == sdkcommon::LoadResult::Neither) {
            ++counters_.neither;
            if (cb) cb(nullptr, nullptr);
            return;
        }
        ++counters_.loaded;
        std::shared_ptr<Ad> ad(new Ad(unit));
        if (cb) cb(std::move(ad), nullptr);
    });
}

}  // namespace admob
