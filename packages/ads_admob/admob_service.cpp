/*
 * Simulates ad loads and shows by drawing an outcome from the scripts and queuing its events on
 * the dispatcher with delays. Full-screen ads pass the show checks, then run a timed sequence of
 * open, optional click, optional reward and close. Banner views instead loop: a finished load
 * raises its event, records an impression if the view is visible, and starts a timer that loads
 * again. Queued tasks hold ads and views weakly and test them again when they run, because callers
 * and event handlers may destroy them at any point.
 */
#include "packages/ads_admob/admob_service.h"

#include "packages/sdk_common/service_access.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <cmath>

namespace admob {

using sdkcommon::LoadResult;
using sdkcommon::LoadScript;

namespace {
// Delays in seconds: kShowLatency separates a show from its impression, kFailLatency also delays
// scripted clicks, and kOfflineLatency is an upper limit.
constexpr double kShowLatency = 0.15;
constexpr double kFailLatency = 0.05;
constexpr double kOfflineLatency = 0.3;

// Having no current engine counts as offline.
bool Online() {
    auto* e = engine::Engine::currentOrNull();
    return e && e->settings().internetReachability != 0;
}

std::string DefaultLoadMessage(int code) {
    switch (code) {
        case 0: return "Internal error.";
        case 1: return "Invalid request.";
        case 2: return "Network error.";
        case 3: return "No fill.";
        default: return "Error.";
    }
}
}  // namespace

const char* KindKey(AdKind k) {
    switch (k) {
        case AdKind::Interstitial: return "inter";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::AppOpen: return "appopen";
        case AdKind::Banner: return "banner";
        case AdKind::MediumRectangle: return "mrec";
    }
    // Reached only by a value outside the enumerators.
    return "inter";
}

AdmobService* AdmobService::Get() { return sdkcommon::ServiceOrNull<AdmobService>(); }

AdmobService::AdmobService() {
    rng_.SeedFor("admob");
    // One ready and one timed-out adapter, so an initialisation callback meets both states unless
    // a script changes the map.
    adapters_[kOwnAdapter] = {AdapterState::Ready, "Ready", 120};
    adapters_["ads.second.mediation.DemoExchangeAdapter"] = {AdapterState::NotReady, "Timeout", 10000};
}

void AdmobService::SetAdapter(const std::string& className, AdapterState state, const std::string& description) {
    adapters_[className] = {state, description, 100};
}

int AdmobService::CountCalls(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls_) n += c.name == name;
    return n;
}

// ---- initialisation ----

void AdmobService::Initialize(std::function<void(const InitializationStatus&)> cb, const engine::Lifetime* owner) {
    RecordCall("Initialize", {});
    // A negative initDelay_ means no scripted delay, so one is drawn; 0 is a valid scripted value.
    const double delay = initDelay_ >= 0 ? initDelay_ : rng_.Range(0.2, 0.6);
    initializing_ = true;
    std::shared_ptr<engine::LifeToken> token = owner ? owner->lifeToken() : nullptr;
    dispatcher_.Schedule(delay, [this, cb = std::move(cb), token, hasOwner = owner != nullptr] {
        // Set before the owner check: initialisation completes even if the caller has died and
        // gets no callback.
        initialized_ = true;
        if (hasOwner && !(token && token->alive)) return;
        // The status map is copied at delivery, so adapter changes made during the delay are still
        // reported.
        if (cb) cb(InitializationStatus(adapters_));
    });
}

// ---- loads ----

void AdmobService::ApplyLoadGates(LoadScript& s, const std::string& unit) const {
    // The empty unit is tested first, so an empty unit while offline gives code 1, not 2. Either
    // gate overrides a scripted success.
    if (unit.empty()) {
        s.result = LoadResult::Failed;
        s.errorCode = 1;
        s.errorMessage = "Invalid request: the ad unit is empty.";
        s.delay = kFailLatency;
    } else if (!Online()) {
        s.result = LoadResult::Failed;
        s.errorCode = 2;
        // Clearing the scripted text makes MakeLoadError use the default message for code 2.
        s.errorMessage.clear();
        // Offline can shorten the wait but not lengthen it: a 2 s delay becomes 0.3 s, while 0.1 s
        // stays.
        s.delay = std::min(s.delay, kOfflineLatency);
    }
}

LoadAdError AdmobService::MakeLoadError(const LoadScript& s) {
    LoadAdError e;
    // A failure scripted without a code is reported as 3, no fill.
    e.code = s.errorCode.value_or(3);
    e.message = s.errorMessage.empty() ? DefaultLoadMessage(e.code) : s.errorMessage;
    return e;
}

AdValue AdmobService::Paid(double usd) {
    AdValue v;
    // Rounds to the nearest micro-unit and treats negative revenue as zero: 0.0123 USD gives
    // 12300.
    v.value = static_cast<int64_t>(std::llround(std::max(0.0, usd) * 1'000'000.0));
    counters_.paidMicros += v.value;
    return v;
}

// ---- full-screen shows ----

void AdmobService::FailShow(FullScreenAd& ad, int code, const std::string& message) {
    ++counters_.showFailures;
    // The weak handle lets the caller drop the ad before the failure arrives; the event is then
    // skipped.
    std::weak_ptr<FullScreenAd> w = ad.weak_from_this();
    AdError e;
    e.code = code;
    e.message = message;
    dispatcher_.Schedule(kFailLatency, [w, e] {
        auto a = w.lock();
        if (a && !a->destroyed_) a->OnAdFullScreenContentFailed.raise(e);
    });
}

void AdmobService::ShowFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onReward,
                                  const engine::Lifetime* owner) {
    ++counters_.shows;
    RecordCall("Show", ad.unit_);
    if (ad.destroyed_) return;  // a destroyed ad does nothing
    if (ad.shown_) return FailShow(ad, 1, "The ad has already been shown.");
    // Rejected before shown_ is set, so this ad can still be shown once the other one closes.
    if (fullScreenUp_) return FailShow(ad, 0, "Another full-screen ad is showing.");
    sdkcommon::ShowScript s = scripts_.NextShow(ad.unit_, KindKey(ad.kind_), rng_);
    // Set before the display outcome is looked at, so a scripted display failure uses up the ad
    // too.
    ad.shown_ = true;  // can show once
    if (s.displayFails) {
        return FailShow(ad, s.errorCode.value_or(0),
                        s.errorMessage.empty() ? std::string("The ad failed to show.") : s.errorMessage);
    }
    // Claimed now rather than at opening, so a second show during the opening delay is refused.
    fullScreenUp_ = true;
    std::weak_ptr<FullScreenAd> w = ad.weak_from_this();
    const double usd = s.revenue.value_or(0);
    // A live ad that has not been destroyed, or nothing.
    auto live = [w]() -> std::shared_ptr<FullScreenAd> {
        auto a = w.lock();
        return a && !a->destroyed_ ? a : nullptr;
    };
    dispatcher_.Schedule(kShowLatency, [this, live, usd] {
        sdkcommon::FocusHolder::Take();
        ++counters_.impressions;
        // Revenue and the impression are counted even if the ad was destroyed before opening; only
        // its events are dropped.
        AdValue value = Paid(usd);
        // The ad is looked up anew for each event because a handler may destroy it, which must
        // stop the later ones.
        if (auto a = live()) a->OnAdFullScreenContentOpened.raise();
        if (auto a = live()) a->OnAdImpressionRecorded.raise();
        if (auto a = live()) a->OnAdPaid.raise(value);
    });
    // A duration of 5 s closes at 5.15 s, with a click at 2.65 s. The 0.1 s minimum puts the
    // earliest close at 0.25 s and the reward at 0.20 s, still after the opening at 0.15 s.
    const double end = kShowLatency + std::max(0.1, s.duration);
    if (s.click) {
        dispatcher_.Schedule(kShowLatency + (end - kShowLatency) * 0.5, [this, live] {
            ++counters_.clicks;
            if (auto a = live()) a->OnAdClicked.raise();
        });
    }
    if (ad.kind_ == AdKind::Rewarded && s.reward && onReward) {
        std::shared_ptr<engine::LifeToken> token = owner ? owner->lifeToken() : nullptr;
        dispatcher_.Schedule(end - 0.05, [this, live, onReward, token, hasOwner = owner != nullptr] {
            // hasOwner separates a call made without an owner, which is rewarded, from one whose
            // owner has since died, which is not.
            if (!live() || (hasOwner && !(token && token->alive))) return;
            ++counters_.rewards;
            onReward(Reward{});
        });
    }
    // The user closes the ad: the focus comes back even if the caller destroyed the ad meanwhile.
    dispatcher_.Schedule(end, [this, live] {
        // Cleared before the closed event, so a handler may show the next ad straight away.
        fullScreenUp_ = false;
        if (closeOrder_ == sdkcommon::CloseOrder::HiddenThenFocus) {
            if (auto a = live()) a->OnAdFullScreenContentClosed.raise();
            sdkcommon::FocusHolder::Release();
            return;
        }
        sdkcommon::FocusHolder::Release();
        // In this order the closed event is a dispatcher task of its own, queued after the focus
        // is released.
        dispatcher_.Schedule(0, [live] {
            if (auto a = live()) a->OnAdFullScreenContentClosed.raise();
        });
    });
}

// ---- banner views ----

void AdmobService::RegisterView(const std::shared_ptr<BannerView>& v) {
    // The service does not keep views alive; expired entries are dropped whenever a new view
    // registers.
    std::erase_if(views_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    views_.push_back(v);
    RecordCall("BannerView.Create", v->unit_);
}

void AdmobService::LoadView(BannerView& v, const AdRequest& req) {
    ++counters_.loadRequests;
    RecordCall("BannerView.LoadAd", v.unit_, req.id);
    if (v.destroyed_) return;
    v.loading_ = true;
    v.refreshDue_ = false;
    // A new generation makes older loads and refresh timers stale. If a second load starts while
    // the first is pending, the first returns with 1, finds 2 and stops.
    const uint64_t gen = ++v.generation_;
    LoadScript s = scripts_.NextLoad(v.unit_, KindKey(v.kind()), rng_);
    // A view has only loaded and failed events, so an outcome of neither is treated as silence.
    if (s.result == LoadResult::Neither) s.result = LoadResult::Silent;
    ApplyLoadGates(s, v.unit_);
    std::weak_ptr<BannerView> w = v.weak_from_this();
    dispatcher_.Schedule(s.delay, [this, w, gen, s] { FinishViewLoad(w, gen, s); });
}

void AdmobService::FinishViewLoad(const std::weak_ptr<BannerView>& w, uint64_t gen, const LoadScript& s) {
    auto v = w.lock();
    if (!v || v->destroyed_ || v->generation_ != gen) return;
    v->loading_ = false;
    if (s.result == LoadResult::Loaded) {
        v->loaded_ = true;
        ++counters_.loaded;
        v->OnBannerAdLoaded.raise();
        // The loaded handler may have destroyed, hidden or reloaded the view, so all three are
        // checked before counting an impression.
        if (!v->destroyed_ && v->generation_ == gen && v->visible_) ViewImpression(*v);
    } else if (s.result == LoadResult::Failed) {
        v->loaded_ = false;
        ++counters_.loadFailures;
        v->OnBannerAdLoadFailed.raise(MakeLoadError(s));
    }
    // A silent outcome also restarts the timer and leaves loaded_ as it was. After a failure
    // loaded_ is false, so the timer does nothing when it fires.
    if (!v->destroyed_ && v->generation_ == gen) ScheduleRefresh(w, gen);
}

// A loaded, visible view reloads every refresh period; a hidden one reloads when shown again.
void AdmobService::ScheduleRefresh(const std::weak_ptr<BannerView>& w, uint64_t gen) {
    const double period = scripts_.defaults.bannerRefreshSeconds;
    // A period of zero or less turns automatic refresh off.
    if (period <= 0) return;
    dispatcher_.Schedule(period, [this, w, gen] {
        auto v = w.lock();
        if (!v || v->destroyed_ || v->generation_ != gen || !v->loaded_) return;
        // This load starts a new generation, and its completion sets the next timer, which keeps
        // the cycle going.
        if (v->visible_) LoadView(*v, AdRequest());
        else v->refreshDue_ = true;
    });
}

void AdmobService::ViewImpression(BannerView& v) {
    sdkcommon::ShowScript s = scripts_.NextShow(v.unit_, KindKey(v.kind()), rng_);
    ++counters_.impressions;
    AdValue value = Paid(s.revenue.value_or(0));
    // Taken before the first event, whose handler may release the view; v is not used after that.
    std::weak_ptr<BannerView> w = v.weak_from_this();
    v.OnAdImpressionRecorded.raise();
    if (auto live = w.lock(); live && !live->destroyed_) live->OnAdPaid.raise(value);
}

void AdmobService::ShowView(BannerView& v) {
    ++counters_.shows;
    RecordCall("BannerView.Show", v.unit_);
    // Showing a visible view again adds no impression, and a destroyed view stays hidden.
    if (v.destroyed_ || v.visible_) {
        v.visible_ = !v.destroyed_;
        return;
    }
    v.visible_ = true;
    // A refresh missed while hidden is made up here; the impression then comes from the finished
    // load.
    if (v.refreshDue_ && !v.loading_) return LoadView(v, AdRequest());
    if (!v.loaded_) return;
    std::weak_ptr<BannerView> w = v.weak_from_this();
    const uint64_t gen = v.generation_;
    dispatcher_.Schedule(kShowLatency, [this, w, gen] {
        auto live = w.lock();
        // Hiding the view or starting another load within the delay cancels this impression.
        if (live && !live->destroyed_ && live->generation_ == gen && live->visible_) ViewImpression(*live);
    });
}

// Returns how many views match now; their click events follow later. For example, "@mrec" selects
// medium rectangles by KindKey.
int AdmobService::ClickViews(const std::string& key) {
    int n = 0;
    for (auto& w : views_) {
        auto v = w.lock();
        if (!v || v->destroyed_ || !v->visible_ || !v->loaded_) continue;
        if (key != "*" && key != v->unit_ && key != std::string("@") + KindKey(v->kind())) continue;
        ++n;
        std::weak_ptr<BannerView> weak = v;
        dispatcher_.Schedule(kFailLatency, [this, weak] {
            ++counters_.clicks;
            auto a = weak.lock();
            if (!a || a->destroyed_) return;
            a->OnAdClicked.raise();
            // The click-through opens over the app and takes its focus for a while.
            sdkcommon::FocusHolder::Take();
            if (auto b = weak.lock(); b && !b->destroyed_) b->OnAdFullScreenContentOpened.raise();
            dispatcher_.Schedule(scripts_.defaults.clickAwaySeconds, [weak] {
                // Released whether or not the view still exists, to balance the Take above.
                sdkcommon::FocusHolder::Release();
                if (auto b = weak.lock(); b && !b->destroyed_) b->OnAdFullScreenContentClosed.raise();
            });
        });
    }
    return n;
}

void AdmobService::Summarize(std::vector<std::string>& lines) {
    const Counters& c = counters_;
    lines.push_back(fmt::format("second ads  {} load requests ({} loaded, {} failed, {} empty), {} shows, "
                                "{} show failures, {} impressions, {} clicks, {} rewards, {} micros paid",
                                c.loadRequests, c.loaded, c.loadFailures, c.neither, c.shows, c.showFailures,
                                c.impressions, c.clicks, c.rewards, c.paidMicros));
}

}  // namespace admob
