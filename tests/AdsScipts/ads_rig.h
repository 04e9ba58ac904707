// A small world for the ads tests: the demo's ads root (manager and remote switches on one
// surviving object) over the real SDK stand-ins, with deterministic outcomes: every load succeeds
// after 0.2 s and every full-screen ad stays up 1 s, unless a test scripts otherwise.
#pragma once

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/remote_configuration_setting.h"
#include "content/ads_root.h"

#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "packages/ads_admob/admob_service.h"
#include "packages/ads_mediation/mediation_service.h"
#include "packages/remote_config/remote_config_backend.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace adstest {

// Every remote switch off, then the given ones on.
inline nlohmann::json Switches(std::initializer_list<const char*> on) {
    nlohmann::json values = nlohmann::json::object();
    for (const char* key : on) values[key] = true;
    return values;
}

inline sdkcommon::LoadScript Loads(sdkcommon::LoadResult result, double delay = 0.2) {
    sdkcommon::LoadScript s;
    s.result = result;
    s.delay = delay;
    return s;
}

inline sdkcommon::ShowScript Shows(double duration = 1.0) {
    sdkcommon::ShowScript s;
    s.duration = duration;
    s.click = false;
    s.reward = true;
    s.revenue = 0.001;
    return s;
}

struct RigOptions {
    int memoryMB = 4096;
    int reachability = 2;
    bool boot = true;  // build the root and step until both networks have started
};

class AdsRig {
public:
    explicit AdsRig(nlohmann::json remoteValues, RigOptions o = {}) {
        w.settings().systemMemoryMB = o.memoryMB;
        w.settings().internetReachability = o.reachability;
        remote().SetRemoteValues(std::move(remoteValues));
        max().SetInitDelay(0.1);
        admob().SetInitDelay(0.1);
        max().scripts().SetLoadRule("*", Loads(sdkcommon::LoadResult::Loaded));
        admob().scripts().SetLoadRule("*", Loads(sdkcommon::LoadResult::Loaded));
        max().scripts().SetShowRule("*", Shows());
        admob().scripts().SetShowRule("*", Shows());
        if (o.boot) Boot();
    }

    // Builds the ads root as scene data does and steps past the fetch and both networks' starts.
    void Boot(double seconds = 2.0) {
        w.Build([this](engine::Scene& s) { root = &content::BuildAdsRoot(s); });
        manager = root->GetComponent<AdsManager>();
        settings = root->GetComponent<RemoteConfigurationSetting>();
        Step(seconds);
    }

    void Step(double seconds, float dt = 0.05f) { w.StepSeconds(static_cast<float>(seconds), dt); }

    // Loses and regains the app's focus (delivered at the next frame).
    void FocusRegain() {
        w.engine().SetApplicationFocus(false);
        w.StepFrames(1);
        w.engine().SetApplicationFocus(true);
        w.StepFrames(1);
    }

    int Logged(const std::string& text) { return w.log().Count(text); }

    mediation::MediationService& max() { return *mediation::MediationService::Get(); }
    admob::AdmobService& admob() { return *admob::AdmobService::Get(); }
    remoteconfig::RemoteConfigBackend& remote() { return *remoteconfig::RemoteConfigBackend::Get(); }

    const std::string& maxInter() const { return manager->MAX_ID.LovinInterstitial; }
    const std::string& maxRewarded() const { return manager->MAX_ID.LovinRewarded; }

    engine::testing::World w;
    engine::Object* root = nullptr;
    AdsManager* manager = nullptr;
    RemoteConfigurationSetting* settings = nullptr;
};

}  // namespace adstest
