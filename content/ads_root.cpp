/*
 * Builds the scene's ads object: one root carries the ads manager and the remote settings, and two
 * text objects under it serve as notices. BuildAdsRoot adds both components, links them to each
 * other, then gives the manager its unit ids and the two notices. Since the notices are children
 * of the root, they share its lifetime.
 */
#include "content/ads_root.h"

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/remote_configuration_setting.h"

#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace content {

namespace {

engine::Object& Notice(engine::Scene& scene, engine::Object& parent, const char* name, const char* label) {
    engine::Object& obj = scene.CreateObject(name, &parent.transform());
    auto& text = obj.AddComponent<engine::Text>();
    text.SetText(label);
    text.fontSize = 32;
    // A notice starts inactive, so it stays hidden until something activates it.
    obj.SetActive(false);
    return obj;
}

// The demo's mediation key and units; production values are set here in a real build.
MaxId DemoMaxUnits() {
    MaxId id;
    id.MaxKey = "demo-mediation-sdk-key";
    id.LovinBanner = "demo-max-banner";
    id.LovinBanner2 = "demo-max-banner-2";
    id.LovinMRec = "demo-max-mrec";
    id.LovinInterstitial = "demo-max-interstitial";
    id.LovinRewarded = "demo-max-rewarded";
    id.LovinAppOpen = "demo-max-appopen";
    return id;
}

}  // namespace

engine::Object& BuildAdsRoot(engine::Scene& scene) {
    engine::Object& root = scene.CreateObject("AdsManager");
    auto& manager = root.AddComponent<AdsManager>();
    auto& remote = root.AddComponent<RemoteConfigurationSetting>();
    // Each component refers to the other, so both must exist before either link is set.
    remote.adsManager = &manager;
    manager.remoteSetting = &remote;
    manager.MAX_ID = DemoMaxUnits();
    manager.NoAdLoaded = &Notice(scene, root, "NoAdLoaded", "No ad available right now");
    manager.ComingSoonPanel = &Notice(scene, root, "ComingSoonPanel", "Coming soon");
    return root;
}

}  // namespace content
