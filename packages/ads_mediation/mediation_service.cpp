/*
 * Simulates an ad mediation SDK: calls to load, show and manage ads are recorded, given an outcome
 * by scripts_, and answered later through static per-format events. Each format and unit id pair
 * has one Unit in units_, which holds its load, ready and view state. Full-screen ads go from Load
 * through FinishLoad to Show and CloseFullScreen, while banners and medium rectangles loop through
 * StartViewLoad, FinishViewLoad and ScheduleRefresh. Delayed work runs from dispatcher_ and
 * compares the unit's generation with the one it captured, so a result for a replaced or destroyed
 * view is dropped. Loads succeed only after Initialize has completed with a non-empty SDK key.
 */
#include "packages/ads_mediation/mediation_service.h"

#include "packages/sdk_common/service_access.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace mediation {

using sdkcommon::LoadResult;
using sdkcommon::LoadScript;

namespace {
constexpr double kShowLatency = 0.15;    // from the show call to the ad on screen
constexpr double kFailLatency = 0.05;    // from a refused call to its failure event
constexpr double kOfflineLatency = 0.3;  // a load without network fails this fast

// Each format has its own static event, so these helpers turn the runtime Format into the matching
// one. A new format needs a case in each of them, or its events are silently lost.
void RaiseLoaded(Format f, const std::string& u, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdLoadedEvent.raise(u, i); break;
        case Format::Rewarded: Rewarded::OnAdLoadedEvent.raise(u, i); break;
        case Format::AppOpen: AppOpen::OnAdLoadedEvent.raise(u, i); break;
        case Format::Banner: Banner::OnAdLoadedEvent.raise(u, i); break;
        case Format::MRec: MRec::OnAdLoadedEvent.raise(u, i); break;
    }
}
void RaiseLoadFailed(Format f, const std::string& u, const ErrorInfo& e) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdLoadFailedEvent.raise(u, e); break;
        case Format::Rewarded: Rewarded::OnAdLoadFailedEvent.raise(u, e); break;
        case Format::AppOpen: AppOpen::OnAdLoadFailedEvent.raise(u, e); break;
        case Format::Banner: Banner::OnAdLoadFailedEvent.raise(u, e); break;
        case Format::MRec: MRec::OnAdLoadFailedEvent.raise(u, e); break;
    }
}
void RaiseRevenue(Format f, const std::string& u, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdRevenuePaidEvent.raise(u, i); break;
        case Format::Rewarded: Rewarded::OnAdRevenuePaidEvent.raise(u, i); break;
        case Format::AppOpen: AppOpen::OnAdRevenuePaidEvent.raise(u, i); break;
        case Format::Banner: Banner::OnAdRevenuePaidEvent.raise(u, i); break;
        case Format::MRec: MRec::OnAdRevenuePaidEvent.raise(u, i); break;
    }
}
void RaiseClicked(Format f, const std::string& u, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdClickedEvent.raise(u, i); break;
        case Format::Rewarded: Rewarded::OnAdClickedEvent.raise(u, i); break;
        case Format::AppOpen: AppOpen::OnAdClickedEvent.raise(u, i); break;
        case Format::Banner: Banner::OnAdClickedEvent.raise(u, i); break;
        case Format::MRec: MRec::OnAdClickedEvent.raise(u, i); break;
    }
}
// Only full-screen formats raise displayed, display-failed and hidden events; a banner or medium
// rectangle falls into the default and raises nothing.
void RaiseDisplayed(Format f, const std::string& u, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdDisplayedEvent.raise(u, i); break;
        case Format::Rewarded: Rewarded::OnAdDisplayedEvent.raise(u, i); break;
        case Format::AppOpen: AppOpen::OnAdDisplayedEvent.raise(u, i); break;
        default: break;
    }
}
void RaiseDisplayFailed(Format f, const std::string& u, const ErrorInfo& e, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdDisplayFailedEvent.raise(u, e, i); break;
        case Format::Rewarded: Rewarded::OnAdDisplayFailedEvent.raise(u, e, i); break;
        case Format::AppOpen: AppOpen::OnAdDisplayFailedEvent.raise(u, e, i); break;
        default: break;
    }
}
void RaiseHidden(Format f, const std::string& u, const AdInfo& i) {
    switch (f) {
        case Format::Interstitial: Interstitial::OnAdHiddenEvent.raise(u, i); break;
        case Format::Rewarded: Rewarded::OnAdHiddenEvent.raise(u, i); break;
        case Format::AppOpen: AppOpen::OnAdHiddenEvent.raise(u, i); break;
        default: break;
    }
}
// The conditional picks the event object itself and then raises it. Full-screen formats match
// neither test, so the call does nothing for them.
void RaiseViewExpanded(Format f, const std::string& u, const AdInfo& i, bool expanded) {
    if (f == Format::Banner) (expanded ? Banner::OnAdExpandedEvent : Banner::OnAdCollapsedEvent).raise(u, i);
    if (f == Format::MRec) (expanded ? MRec::OnAdExpandedEvent : MRec::OnAdCollapsedEvent).raise(u, i);
}

// Without a current engine there are no settings to read, and the answer is offline.
bool Online() {
    auto* e = engine::Engine::currentOrNull();
    return e && e->settings().internetReachability != 0;
}

// The format is part of the key, so the same id used for two formats gives two independent units:
// "banner|x" and "mrec|x".
std::string Key(Format f, const std::string& unit) { return std::string(FormatKey(f)) + "|" + unit; }
}  // namespace

const char* FormatKey(Format f) {
    switch (f) {
        case Format::Interstitial: return "inter";
        case Format::Rewarded: return "rewarded";
        case Format::AppOpen: return "appopen";
        case Format::Banner: return "banner";
        case Format::MRec: return "mrec";
    }
    // Reached only by a value outside the enum; it then shares the interstitial key.
    return "inter";
}

const char* FormatName(Format f) {
    switch (f) {
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
        case Format::AppOpen: return "APPOPEN";
        case Format::Banner: return "BANNER";
        case Format::MRec: return "MREC";
    }
    return "INTER";
}

MediationService* MediationService::Get() { return sdkcommon::ServiceOrNull<MediationService>(); }

MediationService::MediationService() { rng_.SeedFor("mediation"); }

// Creates the unit on first use, so even a call for an unknown id leaves an entry behind. Entries
// are not erased and std::map keeps references valid on insertion, so a Unit& stays usable while
// an event handler touches other units.
MediationService::Unit& MediationService::UnitFor(Format f, const std::string& unit) {
    Unit& u = units_[Key(f, unit)];
    u.format = f;
    u.id = unit;
    return u;
}

// Lookup for the const queries: an unknown unit gives nullptr and is not created by asking.
const MediationService::Unit* MediationService::FindUnit(Format f, const std::string& unit) const {
    auto it = units_.find(Key(f, unit));
    return it == units_.end() ? nullptr : &it->second;
}

void MediationService::Record(const char* name, const std::string& unit) { calls_.push_back({name, unit}); }

int MediationService::CountCalls(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls_) n += c.name == name;
    return n;
}

// ---- initialisation ----

void MediationService::Initialize() {
    Record("InitializeSdk", {});
    // A repeat while the first initialisation is pending is recorded but gets no event of its own.
    // Once initialised, a further call raises the event again after 0.05 s. initializing_ stays
    // true from then on, which is why both flags are tested.
    if (initializing_ && !initialized_) return;
    // A set delay of 0 is honoured; only a negative one leads to the random draw.
    const double delay = initialized_ ? kFailLatency : (initDelay_ >= 0 ? initDelay_ : rng_.Range(0.3, 0.8));
    initializing_ = true;
    dispatcher_.Schedule(delay, [this] {
        initialized_ = true;
        SdkConfiguration config;
        // The key and the consent are read when the callback runs, so values set after Initialize
        // but before the delay ends still count. With an empty key initialized_ becomes true all
        // the same, and loads then fail with InvalidConfiguration instead of NotInitialized.
        config.isSuccessfullyInitialized = !sdkKey_.empty();
        config.hasUserConsent = consent_;
        SdkEvents::OnSdkInitializedEvent.raise(config);
    });
}

// ---- full-screen formats ----

void MediationService::ApplyLoadGates(LoadScript& s, const std::string& unit) const {
    auto fail = [&](ErrorCode code, double delay) {
        s.result = LoadResult::Failed;
        s.errorCode = static_cast<int>(code);
        // Clearing the scripted text lets MakeError supply the default message for the gate's
        // code.
        s.errorMessage.clear();
        s.delay = delay;
    };
    // The first matching gate wins, and it is judged when the load is requested, not when it
    // finishes: a load made just before initialisation completes still fails with NotInitialized.
    // The gates also override a silent script, so such a load does get an answer.
    if (!initialized_) fail(ErrorCode::NotInitialized, kFailLatency);
    else if (sdkKey_.empty()) fail(ErrorCode::InvalidConfiguration, kFailLatency);
    else if (unit.empty()) fail(ErrorCode::InvalidAdUnit, kFailLatency);
    else if (!Online()) fail(ErrorCode::NoNetwork, std::min(s.delay, kOfflineLatency));
}

// An absent code means NoFill, whereas a scripted code of 0 is kept as Unspecified. A scripted
// message takes precedence over the default one.
ErrorInfo MediationService::MakeError(const LoadScript& s) const {
    ErrorInfo e;
    e.code = s.errorCode ? static_cast<ErrorCode>(*s.errorCode) : ErrorCode::NoFill;
    e.message = s.errorMessage.empty() ? DefaultErrorMessage(e.code) : s.errorMessage;
    return e;
}

void MediationService::Load(Format f, const std::string& unit) {
    Record(f == Format::Interstitial ? "LoadInterstitial" : f == Format::Rewarded ? "LoadRewardedAd" : "LoadAppOpenAd",
           unit);
    // Counted before the in-flight check, so two quick loads of one unit give two requests but a
    // single result.
    ++counters_.loadRequests;
    Unit& u = UnitFor(f, unit);
    if (u.loading) return;  // one load per unit in flight; the SDK ignores the repeat
    u.loading = true;
    const uint64_t gen = ++u.generation;
    // scripts_ is asked for an outcome even if a gate then replaces it, but not for a repeat that
    // was ignored above.
    LoadScript s = scripts_.NextLoad(unit, FormatKey(f), rng_);
    ApplyLoadGates(s, unit);
    dispatcher_.Schedule(s.delay, [this, f, unit, gen, s] { FinishLoad(f, unit, gen, s); });
}

void MediationService::FinishLoad(Format f, const std::string& unit, uint64_t gen, const LoadScript& s) {
    Unit& u = UnitFor(f, unit);
    if (u.generation != gen) return;
    // Cleared before any event is raised, so a handler can call Load again at once, for instance
    // to retry after a failure. A silent result clears it too, leaving the unit free for another
    // load.
    u.loading = false;
    switch (s.result) {
        case LoadResult::Loaded:
            u.ready = true;
            u.info = AdInfo{};
            u.info.adUnitIdentifier = unit;
            u.info.adFormat = FormatName(f);
            u.info.networkName = scripts_.DrawNetwork(rng_);
            // The number comes from the service-wide count of loaded ads, banners included, so it
            // can skip values within one unit; the first ad loaded is creative-1.
            u.info.creativeIdentifier = fmt::format("creative-{}", counters_.loaded + 1);
            ++counters_.loaded;
            // Raised once ready and info are set, so a handler may show the ad straight away.
            RaiseLoaded(f, unit, u.info);
            break;
        case LoadResult::Failed:
            // ready is left alone: if the unit still held an ad from an earlier load, that ad can
            // be shown despite this failure.
            ++counters_.loadFailures;
            RaiseLoadFailed(f, unit, MakeError(s));
            break;
        case LoadResult::Neither:
        case LoadResult::Silent: break;  // the SDK never answers this load
    }
}

bool MediationService::IsReady(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u && u->ready;
}

bool MediationService::IsLoading(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u && u->loading;
}

// The failure is counted at once, but its event arrives 0.05 s later, so the caller of Show does
// not get it from inside the call. info is a copy and is unaffected by later loads of the unit.
void MediationService::FailDisplay(Format f, const std::string& unit, ErrorCode code, const std::string& message,
                                   AdInfo info) {
    ++counters_.displayFailures;
    ErrorInfo e{code, message.empty() ? DefaultErrorMessage(code) : message, 0, {}};
    dispatcher_.Schedule(kFailLatency, [f, unit, e, info] { RaiseDisplayFailed(f, unit, e, info); });
}

void MediationService::Show(Format f, const std::string& unit) {
    Record(f == Format::Interstitial ? "ShowInterstitial" : f == Format::Rewarded ? "ShowRewardedAd" : "ShowAppOpenAd",
           unit);
    ++counters_.shows;
    Unit& u = UnitFor(f, unit);
    // A copy, filled in with the id and format because a unit that has never loaded has an empty
    // info, and the failure events below need both.
    AdInfo info = u.info;
    info.adUnitIdentifier = unit;
    info.adFormat = FormatName(f);
    // Readiness is tested first, so a unit without an ad reports AdNotReady even while another ad
    // is up. A refusal with AlreadyShowing leaves ready set, and the ad can be shown later.
    if (!u.ready) return FailDisplay(f, unit, ErrorCode::AdNotReady, {}, info);
    if (fullScreenUp_) return FailDisplay(f, unit, ErrorCode::AlreadyShowing, {}, info);
    u.ready = false;  // the loaded ad is used up by this show
    sdkcommon::ShowScript s = scripts_.NextShow(unit, FormatKey(f), rng_);
    // ready is already false here, so an ad that fails to display is used up and the unit needs a
    // new load.
    if (s.displayFails) {
        ErrorCode code = s.errorCode ? static_cast<ErrorCode>(*s.errorCode) : ErrorCode::DisplayFailed;
        return FailDisplay(f, unit, code, s.errorMessage, info);
    }
    if (!s.network.empty()) info.networkName = s.network;
    info.revenue = s.revenue.value_or(0);
    info.revenuePrecision = "estimated";
    // Set now rather than when the ad appears 0.15 s later, so a second Show in that gap is
    // refused.
    fullScreenUp_ = true;
    dispatcher_.Schedule(kShowLatency, [this, f, unit, info] {
        sdkcommon::FocusHolder::Take();
        ++counters_.impressions;
        counters_.revenue += info.revenue;
        RaiseDisplayed(f, unit, info);
        RaiseRevenue(f, unit, info);
    });
    // The steps are timed from the Show call. A duration of 5 s displays at 0.15, clicks at 2.65,
    // rewards at 5.10 and closes at 5.15. The 0.1 s minimum keeps the reward after the display: a
    // duration of 0 closes at 0.25 and rewards at 0.20.
    const double end = kShowLatency + std::max(0.1, s.duration);
    if (s.click) {
        dispatcher_.Schedule(kShowLatency + (end - kShowLatency) * 0.5, [this, f, unit, info] {
            ++counters_.clicks;
            RaiseClicked(f, unit, info);
        });
    }
    if (f == Format::Rewarded && s.reward) {
        dispatcher_.Schedule(end - 0.05, [this, unit, info] {
            ++counters_.rewards;
            Rewarded::OnAdReceivedRewardEvent.raise(unit, Reward{}, info);
        });
    }
    dispatcher_.Schedule(end, [this, f, unit, info] { CloseFullScreen(f, unit, info); });
}

void MediationService::CloseFullScreen(Format f, const std::string& unit, const AdInfo& info) {
    // Cleared before the hidden event in both orders, so its handler can show the next ad without
    // being refused as AlreadyShowing.
    fullScreenUp_ = false;
    // The order is read at closing time, so a change made while an ad is up applies to that ad.
    if (closeOrder_ == sdkcommon::CloseOrder::HiddenThenFocus) {
        RaiseHidden(f, unit, info);
        sdkcommon::FocusHolder::Release();
        return;
    }
    // The focus comes back at the start of the next frame; the hidden event follows in that frame.
    sdkcommon::FocusHolder::Release();
    dispatcher_.Schedule(0, [f, unit, info] { RaiseHidden(f, unit, info); });
}

// ---- ad views ----

void MediationService::CreateView(Format f, const std::string& unit, AdViewPosition pos) {
    Record(f == Format::Banner ? "CreateBanner" : "CreateMRec", unit);
    Unit& u = UnitFor(f, unit);
    // A new view starts hidden but loads at once. Creating an existing view again resets its load
    // state and position, while width, background and extra parameters set earlier are kept.
    u.created = true;
    u.visible = false;
    u.viewLoaded = false;
    u.refreshDue = false;
    u.loading = false;
    u.position = pos;
    ++u.generation;
    StartViewLoad(f, unit);
}

void MediationService::StartViewLoad(Format f, const std::string& unit) {
    ++counters_.loadRequests;
    Unit& u = UnitFor(f, unit);
    u.loading = true;
    u.refreshDue = false;
    // There is no in-flight check as in Load: the newest load takes over, because the new
    // generation makes an older result or refresh timer return without effect.
    const uint64_t gen = ++u.generation;
    LoadScript s = scripts_.NextLoad(unit, FormatKey(f), rng_);
    if (s.result == LoadResult::Neither) s.result = LoadResult::Silent;
    ApplyLoadGates(s, unit);
    dispatcher_.Schedule(s.delay, [this, f, unit, gen, s] { FinishViewLoad(f, unit, gen, s); });
}

void MediationService::FinishViewLoad(Format f, const std::string& unit, uint64_t gen, const LoadScript& s) {
    Unit& u = UnitFor(f, unit);
    // Drops the result of a view that was destroyed, recreated or reloaded since this load began.
    if (u.generation != gen || !u.created) return;
    u.loading = false;
    if (s.result == LoadResult::Loaded) {
        // Only success changes viewLoaded and info, so after a failed refresh the view keeps its
        // previous ad.
        u.viewLoaded = true;
        u.info = AdInfo{};
        u.info.adUnitIdentifier = unit;
        u.info.adFormat = FormatName(f);
        u.info.networkName = scripts_.DrawNetwork(rng_);
        ++counters_.loaded;
        RaiseLoaded(f, unit, u.info);
        // The generation is tested again because a handler of the loaded event may have destroyed
        // or recreated the view. A view that is still hidden gets no impression here; ShowView
        // takes care of that.
        if (u.visible && u.generation == gen) ViewImpression(f, unit);
    } else if (s.result == LoadResult::Failed) {
        ++counters_.loadFailures;
        RaiseLoadFailed(f, unit, MakeError(s));
    }
    // Failed and silent loads get a refresh timer too, so a view keeps trying. If a handler has
    // started a newer load, that load sets its own timer.
    if (u.generation == gen) ScheduleRefresh(f, unit, gen);
}

// Visible views reload every refresh period; a hidden view that holds an ad reloads when it is
// shown again, while one that has never loaded an ad keeps trying every period.
void MediationService::ScheduleRefresh(Format f, const std::string& unit, uint64_t gen) {
    const double period = scripts_.defaults.bannerRefreshSeconds;
    // A period of zero or less turns automatic refresh off.
    if (period <= 0) return;
    // The period runs from the end of a load: with 30 s and a load that takes 1 s, the next load
    // starts at 31 s. StartViewLoad then moves to a new generation, so one chain of timers stays
    // live per view. Setting refreshDue ends the chain until ShowView starts a load.
    dispatcher_.Schedule(period, [this, f, unit, gen] {
        Unit& u = UnitFor(f, unit);
        if (u.generation != gen || !u.created) return;
        if (u.visible || !u.viewLoaded) StartViewLoad(f, unit);
        else u.refreshDue = true;
    });
}

void MediationService::ViewImpression(Format f, const std::string& unit) {
    Unit& u = UnitFor(f, unit);
    sdkcommon::ShowScript s = scripts_.NextShow(unit, FormatKey(f), rng_);
    // The network and revenue go into a copy, so the unit's own info keeps the network drawn at
    // load time and a revenue of 0. Without a scripted revenue the event is still raised, with 0.
    AdInfo info = u.info;
    if (!s.network.empty()) info.networkName = s.network;
    info.revenue = s.revenue.value_or(0);
    info.revenuePrecision = "estimated";
    ++counters_.impressions;
    counters_.revenue += info.revenue;
    RaiseRevenue(f, unit, info);
}

void MediationService::ShowView(Format f, const std::string& unit) {
    Record(f == Format::Banner ? "ShowBanner" : "ShowMRec", unit);
    // Counts each call, including those for a view that is missing or already visible.
    ++counters_.shows;
    Unit& u = UnitFor(f, unit);
    if (!u.created) {
        engine::LogWarning("mediation: show of an ad view that was never created");
        return;
    }
    if (u.visible) return;
    u.visible = true;
    // A refresh that fell due while hidden loads a new ad first; the impression then comes from
    // FinishViewLoad, and only if that load succeeds.
    if (u.refreshDue && !u.loading) {
        StartViewLoad(f, unit);
        return;
    }
    // Nothing to display yet; visible is set, so FinishViewLoad makes the impression when the ad
    // arrives.
    if (!u.viewLoaded) return;
    const uint64_t gen = u.generation;
    dispatcher_.Schedule(kShowLatency, [this, f, unit, gen] {
        Unit& v = UnitFor(f, unit);
        // Hiding, destroying or reloading the view within the 0.15 s cancels this impression.
        if (v.generation == gen && v.visible) ViewImpression(f, unit);
    });
}

void MediationService::HideView(Format f, const std::string& unit) {
    Record(f == Format::Banner ? "HideBanner" : "HideMRec", unit);
    // The generation is unchanged, so a load in flight still finishes and raises its event while
    // the view is hidden.
    UnitFor(f, unit).visible = false;
}

void MediationService::MoveView(Format f, const std::string& unit, AdViewPosition pos) {
    Record(f == Format::Banner ? "UpdateBannerPosition" : "UpdateMRecPosition", unit);
    // Moving a view before it is created has no lasting effect, since CreateView sets the position
    // again.
    UnitFor(f, unit).position = pos;
}

void MediationService::DestroyView(Format f, const std::string& unit) {
    Record(f == Format::Banner ? "DestroyBanner" : "DestroyMRec", unit);
    Unit& u = UnitFor(f, unit);
    u.created = u.visible = u.viewLoaded = u.loading = u.refreshDue = false;
    // The unit stays in the map so that its generation keeps rising. A first create loads as
    // generation 2, destroy makes it 3 and the next create loads as 5; erasing the entry would
    // restart at 2 and let the old load's result match.
    ++u.generation;
}

void MediationService::SetViewExtra(const std::string& unit, const std::string& key, const std::string& value) {
    Record("SetBannerExtraParameter", unit);
    // Extras, background and width go to the banner unit only; a medium rectangle with the same id
    // is untouched. They can be set before CreateView, which does not clear them.
    UnitFor(Format::Banner, unit).extras[key] = value;
}

void MediationService::SetViewBackground(const std::string& unit, engine::Color c) {
    Record("SetBannerBackgroundColor", unit);
    UnitFor(Format::Banner, unit).background = c;
}

void MediationService::SetViewWidth(const std::string& unit, float w) {
    Record("SetBannerWidth", unit);
    UnitFor(Format::Banner, unit).width = w;
}

int MediationService::ClickAdViews(const std::string& key) {
    int n = 0;
    for (auto& [k, u] : units_) {
        if (u.format != Format::Banner && u.format != Format::MRec) continue;
        bool match = key == "*" || key == u.id || key == std::string("@") + FormatKey(u.format);
        // Hidden, destroyed or still empty views cannot be clicked and are left out of the
        // returned count.
        if (!match || !u.created || !u.visible || !u.viewLoaded) continue;
        ++n;
        const Format f = u.format;
        const std::string unit = u.id;
        // Copied because the click is delivered 0.05 s later; it is raised even if the view has
        // been hidden or destroyed by then.
        const AdInfo info = u.info;
        dispatcher_.Schedule(kFailLatency, [this, f, unit, info] {
            ++counters_.clicks;
            RaiseClicked(f, unit, info);
            // The click-through opens over the app and takes its focus for a while.
            sdkcommon::FocusHolder::Take();
            RaiseViewExpanded(f, unit, info, true);
            // Gives back the focus taken above and raises the collapsed event, so each click has
            // one Take and one Release.
            dispatcher_.Schedule(scripts_.defaults.clickAwaySeconds, [f, unit, info] {
                sdkcommon::FocusHolder::Release();
                RaiseViewExpanded(f, unit, info, false);
            });
        });
    }
    return n;
}

bool MediationService::IsViewCreated(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u && u->created;
}
bool MediationService::IsViewVisible(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u && u->created && u->visible;
}
AdViewPosition MediationService::ViewPosition(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    // An unknown unit gives the same answer as a new Unit's default, so use IsViewCreated to tell
    // them apart. The position, like width and background, also remains readable after
    // DestroyView.
    return u ? u->position : AdViewPosition::TopCenter;
}
float MediationService::ViewWidth(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u ? u->width : 0.0f;
}
engine::Color MediationService::ViewBackground(Format f, const std::string& unit) const {
    const Unit* u = FindUnit(f, unit);
    return u ? u->background : engine::Color::Clear();
}
std::string MediationService::ViewExtraParameter(Format f, const std::string& unit, const std::string& key) const {
    const Unit* u = FindUnit(f, unit);
    if (!u) return {};
    auto it = u->extras.find(key);
    // An unknown unit, a missing parameter and one stored as empty text all give an empty string.
    return it == u->extras.end() ? std::string() : it->second;
}

void MediationService::Summarize(std::vector<std::string>& lines) {
    const Counters& c = counters_;
    // Loaded and failed need not add up to the requests: ignored repeats, silent loads and dropped
    // results are in neither. Revenue is rounded to four decimals, so 0.00314 prints as 0.0031.
    lines.push_back(fmt::format("mediation   {} load requests ({} loaded, {} failed), {} shows, {} display failures, "
                                "{} impressions, {} clicks, {} rewards, {:.4f} USD",
                                c.loadRequests, c.loaded, c.loadFailures, c.shows, c.displayFailures, c.impressions,
                                c.clicks, c.rewards, c.revenue));
}

}  // namespace mediation
