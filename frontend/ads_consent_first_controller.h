// AdsConsentFirstController: runs the start screen (scene 0). Loops the splash pictures in a fade
// sequence while enabled (killed when disabled); on its first frame resets the time scale and
// shows the consent panel until "ConsentAd" is stored, or the splash, and loads the main menu
// 10 s after the splash begins. Named calls: "MAinMENU" (the menu load), "MainMenu" (a 2 s load).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <string>
#include <vector>

class AdsConsentFirstController : public engine::Behaviour {
public:
    engine::Ref<engine::Object> userSplash;      // scene
    engine::Ref<engine::Object> consentadPanel;  // scene
    std::string PrivacyLink;                     // scene
    engine::Ref<engine::Image> splashImage;      // scene
    std::vector<engine::SpritePtr> sprites;      // scene, in the order shown
    float totalDuration = 10.0f;                 // one pass through all sprites, seconds
    engine::Sequence seq;

    // The consent panel's OK: stores consent, then shows the splash and schedules the menu.
    void Okbutton();
    void On_consentokMainbutton();
    void On_withdraw();
    // Opens PrivacyLink when a network is reachable.
    void PrivacyOpen();

    static void Methods(engine::MethodTable& m);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void UserSplashScreen();
    void LoadConsent();
    void MainMenu();
    void MAinMENU();
    void PlaySplashSequence();
};
