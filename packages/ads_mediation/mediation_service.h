// MediationService: the per-engine state of the mediation SDK stand-in and its scripting surface
// for tests and the play script. It owns the units (load, ready, show and view state), the
// dispatcher that delivers every callback later on the main thread (optionally posted from a
// worker thread), the outcome scripts with their seeded default behaviour, a record of calls and
// the counters of the end-of-run summary. Created on first use of mediation::Sdk.
#pragma once

#include "packages/ads_mediation/mediation_sdk.h"
#include "packages/sdk_common/ad_script.h"
#include "packages/sdk_common/dispatcher.h"
#include "packages/sdk_common/focus_holder.h"
#include "packages/sdk_common/seeded_random.h"

#include "engine/core/engine.h"

#include <map>
#include <string>
#include <vector>

namespace mediation {

enum class Format { Interstitial, Rewarded, AppOpen, Banner, MRec };
// "inter", "rewarded", "appopen", "banner", "mrec": the keys of the outcome scripts.
const char* FormatKey(Format f);
// "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC": AdInfo::adFormat.
const char* FormatName(Format f);

class MediationService : public engine::Service {
public:
    // The current engine's service, created on first use; nullptr without an engine.
    static MediationService* Get();

    struct Counters {
        int loadRequests = 0, loaded = 0, loadFailures = 0;
        int shows = 0, displayFailures = 0, impressions = 0, clicks = 0, rewards = 0;
        double revenue = 0;  // USD paid over every impression
    };
    // One entry per SDK call: the call's name ("LoadInterstitial", "ShowBanner", ...) and unit.
    struct Call {
        std::string name;
        std::string unit;
    };

    // ---- scripting ----
    sdkcommon::AdScripts& scripts() { return scripts_; }
    void SetDeliveryMode(sdkcommon::DeliveryMode m) { dispatcher_.SetMode(m); }
    void SetCloseOrder(sdkcommon::CloseOrder o) { closeOrder_ = o; }
    void SetInitDelay(double seconds) { initDelay_ = seconds; }
    // The user clicks the visible, loaded banners or medium rectangles matching `key` (a unit, a
    // format key "@banner"/"@mrec", or "*"). Returns how many were clicked.
    int ClickAdViews(const std::string& key);

    // ---- what happened ----
    const Counters& counters() const { return counters_; }
    const std::vector<Call>& calls() const { return calls_; }
    int CountCalls(const std::string& name) const;
    const std::string& sdkKey() const { return sdkKey_; }
    bool hasUserConsent() const { return consent_; }
    bool initialized() const { return initialized_; }
    bool fullScreenShowing() const { return fullScreenUp_; }
    bool IsLoading(Format f, const std::string& unit) const;
    // Ad views.
    bool IsViewCreated(Format f, const std::string& unit) const;
    bool IsViewVisible(Format f, const std::string& unit) const;
    AdViewPosition ViewPosition(Format f, const std::string& unit) const;
    float ViewWidth(Format f, const std::string& unit) const;
    engine::Color ViewBackground(Format f, const std::string& unit) const;
    std::string ViewExtraParameter(Format f, const std::string& unit, const std::string& key) const;
    sdkcommon::Dispatcher& dispatcher() { return dispatcher_; }

    // ---- the SDK calls (mediation::Sdk forwards here) ----
    void SetConsent(bool c) { Record("SetHasUserConsent", {}); consent_ = c; }
    void SetKey(const std::string& key) { Record("SetSdkKey", {}); sdkKey_ = key; }
    void Initialize();
    void Load(Format f, const std::string& unit);
    bool IsReady(Format f, const std::string& unit) const;
    void Show(Format f, const std::string& unit);
    void CreateView(Format f, const std::string& unit, AdViewPosition pos);
    void ShowView(Format f, const std::string& unit);
    void HideView(Format f, const std::string& unit);
    void MoveView(Format f, const std::string& unit, AdViewPosition pos);
    void DestroyView(Format f, const std::string& unit);
    void SetViewExtra(const std::string& unit, const std::string& key, const std::string& value);
    void SetViewBackground(const std::string& unit, engine::Color c);
    void SetViewWidth(const std::string& unit, float w);

    MediationService();
    void OnEndGUI() override { dispatcher_.Pump(); }
    void OnShutdown() override { dispatcher_.Stop(); }
    void Summarize(std::vector<std::string>& lines) override;

private:
    struct Unit {
        Format format = Format::Interstitial;
        std::string id;
        bool loading = false, ready = false;
        uint64_t generation = 0;  // bumped by every load and by destroy: stale results are dropped
        AdInfo info;              // the loaded ad
        // Ad views.
        bool created = false, visible = false, viewLoaded = false, refreshDue = false;
        AdViewPosition position = AdViewPosition::TopCenter;
        float width = 0;
        engine::Color background = engine::Color::Clear();
        std::map<std::string, std::string> extras;
    };
    Unit& UnitFor(Format f, const std::string& unit);
    const Unit* FindUnit(Format f, const std::string& unit) const;
    void Record(const char* name, const std::string& unit);
    // Overrides a scripted load when the SDK cannot load at all (offline, not set up, no unit).
    void ApplyLoadGates(sdkcommon::LoadScript& s, const std::string& unit) const;
    void FinishLoad(Format f, const std::string& unit, uint64_t gen, const sdkcommon::LoadScript& s);
    void StartViewLoad(Format f, const std::string& unit);
    void FinishViewLoad(Format f, const std::string& unit, uint64_t gen, const sdkcommon::LoadScript& s);
    void ScheduleRefresh(Format f, const std::string& unit, uint64_t gen);
    void ViewImpression(Format f, const std::string& unit);
    void FailDisplay(Format f, const std::string& unit, ErrorCode code, const std::string& message, AdInfo info);
    void CloseFullScreen(Format f, const std::string& unit, const AdInfo& info);
    ErrorInfo MakeError(const sdkcommon::LoadScript& s) const;

    sdkcommon::Dispatcher dispatcher_;
    sdkcommon::AdScripts scripts_;
    sdkcommon::SeededRandom rng_;
    sdkcommon::CloseOrder closeOrder_ = sdkcommon::CloseOrder::FocusThenHidden;
    std::map<std::string, Unit> units_;  // by format key and unit id
    std::vector<Call> calls_;
    Counters counters_;
    std::string sdkKey_;
    bool consent_ = false, initializing_ = false, initialized_ = false;
    double initDelay_ = -1;  // < 0: drawn between 0.3 and 0.8 s
    bool fullScreenUp_ = false;
};

}  // namespace mediation
