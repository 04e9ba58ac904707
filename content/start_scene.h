// Scene 0, the start screen: the surviving ads and wallet roots, and the splash view and consent
// panel run by AdsConsentFirstController.
#pragma once

namespace engine {
class Scene;
}

namespace content {

// Object names (for play scripts): "Canvas/userSplash/splashImage", "Canvas/consentadPanel" with
// the buttons "Okbutton" and "PrivacyOpen"; the controller sits on the root "StartScreen".
void BuildStartScene(engine::Scene& scene);

}  // namespace content
