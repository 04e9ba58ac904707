// The ad placements of the gameplay scene: a banner trigger that shows the banners when the scene
// starts, a shop panel whose opening shows the medium rectangle (hidden again when it closes) and
// requests interstitial slot 4, an offers panel that requests slot 2, the timed ad break with its
// countdown popup and panel, and the developer test panel of the ads.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

class CashSpawner;
class DemoUi;

namespace content {

// A button target that opens or closes one panel: what a scene binds to "set active".
class DemoPanelSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;

    void Open();
    void Close();

    static void Methods(engine::MethodTable& m);
};

struct AdPlacementsDemo {
    engine::Object* shopPanel = nullptr;    // "AdsCanvas/AdsShopPanel"
    engine::Object* offersPanel = nullptr;  // "AdsCanvas/AdsOffersPanel"
    CashSpawner* adBreak = nullptr;         // on "AdBreakCanvas"
    DemoUi* testPanel = nullptr;            // on "DemoUi"
};

// Adds the canvas "AdsCanvas" (the banner trigger "AdsBannerStrip", the buttons "openAdsShop" and
// "openAdsOffers" and their panels, closed by "closeAdsShop" and "closeAdsOffers"), the canvas
// "AdBreakCanvas" (CashSpawner counting `adBreakSeconds`; its "panel" with the buttons "LikeAds",
// "RestartTimer" and "closeAdBreak", the popup "poptextbox" with "popuptext", and "textPanel"
// with "countdownText") and the object "DemoUi".
AdPlacementsDemo AddAdPlacementsDemo(engine::Scene& scene, float adBreakSeconds = 20.0f);

}  // namespace content
