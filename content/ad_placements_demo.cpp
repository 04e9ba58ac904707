/*
 * Builds a scene's ad objects in code: one canvas with a banner strip and two panels opened and
 * closed by buttons, a second canvas for the timed ad break, and a separate test object.
 * DemoPanelSwitch links buttons to panels: a button calls it by method name and it sets its target
 * active or inactive. The helpers return references into the scene, and AddAdPlacementsDemo keeps
 * their addresses in the struct it returns. Those are plain pointers that own nothing, so they are
 * good only while the scene's objects exist.
 */
#include "content/ad_placements_demo.h"

#include "AdsScipts/cash_spawner.h"
#include "AdsScipts/demo_ui.h"
#include "AdsScipts/show_2nd_inter.h"
#include "AdsScipts/show_banner_ads.h"
#include "AdsScipts/show_interstitial_ads_scipt.h"
#include "AdsScipts/show_medium_banner_ads.h"
#include "content/ui_helpers.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace content {

// The buttons below bind by these strings, so renaming one here means changing the matching
// listener name too.
void DemoPanelSwitch::Methods(engine::MethodTable& m) {
    m.add("Open", &DemoPanelSwitch::Open);
    m.add("Close", &DemoPanelSwitch::Close);
}

void DemoPanelSwitch::Open() {
    if (target) target->SetActive(true);
}

void DemoPanelSwitch::Close() {
    if (target) target->SetActive(false);
}

namespace {

// A closed panel with an open button beside it and a close button inside it.
engine::Object& SwitchedPanel(engine::Transform& canvas, const std::string& name, const std::string& openName,
                              const std::string& closeName) {
    engine::Object& panel = MakePanel(canvas, name, false);
    engine::Button& open = MakeButton(canvas, nullptr, {}, {}, openName);
    // The switch sits on the open button, outside the panel, so closing the panel does not
    // deactivate the object that must open it again.
    auto& toggle = open.object().AddComponent<DemoPanelSwitch>();
    toggle.target = &panel;
    open.onClick.AddPersistentListener(toggle, "Open");
    MakeButton(panel.transform(), &toggle, "Close", {}, closeName);
    return panel;
}

CashSpawner& AdBreak(engine::Scene& scene, float seconds) {
    engine::Object& canvas = MakeCanvas(scene, "AdBreakCanvas");
    engine::Transform& ct = canvas.transform();
    auto& spawner = canvas.AddComponent<CashSpawner>();
    spawner.showInterval = seconds;

    engine::Object& panel = MakePanel(ct, "panel", false);
    spawner.panel = &panel;
    MakeText(panel.transform(), "adBreakText", "Ad break! Watch an ad to support the game.");
    MakeButton(panel.transform(), &spawner, "LikeAds");
    MakeButton(panel.transform(), &spawner, "RestartTimer");
    // This panel has no open button, so it carries its own switch, of which only Close is bound.
    auto& closer = panel.AddComponent<DemoPanelSwitch>();
    closer.target = &panel;
    MakeButton(panel.transform(), &closer, "Close", {}, "closeAdBreak");

    engine::Object& popup = MakePanel(ct, "poptextbox", false);
    spawner.poptextbox = &popup;
    spawner.popuptext = &MakeText(popup.transform(), "popuptext");

    engine::Object& strip = MakePanel(ct, "textPanel", false);
    spawner.textPanel = &strip;
    spawner.countdownText = &MakeText(strip.transform(), "countdownText");
    return spawner;
}

}  // namespace

AdPlacementsDemo AddAdPlacementsDemo(engine::Scene& scene, float adBreakSeconds) {
    AdPlacementsDemo demo;
    engine::Object& canvas = MakeCanvas(scene, "AdsCanvas");
    engine::Transform& ct = canvas.transform();
    MakePanel(ct, "AdsBannerStrip").AddComponent<ShowBannerAds>();

    demo.shopPanel = &SwitchedPanel(ct, "AdsShopPanel", "openAdsShop", "closeAdsShop");
    demo.shopPanel->AddComponent<ShowMediumBannerAds>();
    // The flag is set while the panel is still closed, before its first opening.
    demo.shopPanel->AddComponent<ShowInterstitialAdsScipt>().IsMainMenuFourAds = true;

    demo.offersPanel = &SwitchedPanel(ct, "AdsOffersPanel", "openAdsOffers", "closeAdsOffers");
    demo.offersPanel->AddComponent<Show2ndInter>();

    demo.adBreak = &AdBreak(scene, adBreakSeconds);
    demo.testPanel = &scene.CreateObject("DemoUi").AddComponent<DemoUi>();
    return demo;
}

}  // namespace content
