/*
 * Builds the scene in two stages: first the ads, wallet and watchdog roots, then one controller
 * object and the canvas it runs. The controller is created before the canvas because the panels
 * and the image are stored in its fields as they are made, and both buttons are bound to its
 * address.
 */
#include "content/start_scene.h"

#include "content/ads_root.h"
#include "content/ui_helpers.h"
#include "content/wallet_root.h"
#include "content/watchdog_demo.h"
#include "frontend/ads_consent_first_controller.h"

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <string>

namespace content {

namespace {
constexpr int kSplashPictures = 4;
constexpr const char* kPrivacyLink = "https://citygame.example/privacy-policy";
}  // namespace

void BuildStartScene(engine::Scene& scene) {
    BuildAdsRoot(scene);
    BuildWalletRoot(scene);
    AddWatchdogRoot(scene);

    engine::Object& flow = scene.CreateObject("StartScreen");
    auto& controller = flow.AddComponent<AdsConsentFirstController>();
    controller.PrivacyLink = kPrivacyLink;
    // Names count from 1 while the list counts from 0: sprites[0] is "splash_1" and sprites[3] is
    // "splash_4".
    for (int i = 1; i <= kSplashPictures; ++i)
        controller.sprites.push_back(engine::Sprite::Create("splash_" + std::to_string(i)));

    engine::Object& canvas = MakeCanvas(scene, "Canvas");
    engine::Transform& ct = canvas.transform();

    // Both views start hidden; the controller's first frame shows one of them.
    engine::Object& splash = MakePanel(ct, "userSplash", false);
    controller.userSplash = splash;
    // Alpha 0 keeps the picture invisible even once its panel is active, until the alpha is
    // raised.
    controller.splashImage = MakeImage(splash.transform(), "splashImage", 0.0f);

    engine::Object& consent = MakePanel(ct, "consentadPanel", false);
    controller.consentadPanel = consent;
    MakeText(consent.transform(), "consentText",
             "We use your data to show you personalised ads. Tap OK to agree.");
    // The string is both the object's name and the method looked up on the controller, so it must
    // match a method there.
    MakeButton(consent.transform(), &controller, "Okbutton");
    MakeButton(consent.transform(), &controller, "PrivacyOpen");
}

}  // namespace content
