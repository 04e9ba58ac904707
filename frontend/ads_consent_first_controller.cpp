/*
 * Runs a consent screen and a looping picture splash, then loads scene 1. Enabling starts the fade
 * loop, and the first frame picks the panel or the splash from the stored consent value. Both menu
 * paths end in a delayed call by name, which disabling cancels together with the fade loop.
 */
#include "frontend/ads_consent_first_controller.h"

#include "engine/app/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/ui_tweens.h"

namespace {
constexpr const char* kConsentKey = "ConsentAd";

void Show(const engine::Ref<engine::Object>& obj, bool visible) {
    if (obj) obj->SetActive(visible);
}
}  // namespace

// Invoke finds its target by these strings, so "MAinMENU" must match the calls below exactly.
// "MainMenu" differs from it only in letter case and is a separate method.
void AdsConsentFirstController::Methods(engine::MethodTable& m) {
    m.add("Okbutton", &AdsConsentFirstController::Okbutton);
    m.add("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
    m.add("On_withdraw", &AdsConsentFirstController::On_withdraw);
    m.add("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen);
    m.add("MainMenu", &AdsConsentFirstController::MainMenu);
    m.add("MAinMENU", &AdsConsentFirstController::MAinMENU);
}

void AdsConsentFirstController::OnEnable() { PlaySplashSequence(); }

void AdsConsentFirstController::Start() {
    // Reached from a paused gameplay scene the scale may be 0; the timers below need it at 1.
    engine::Time::timeScale(1.0f);
    // Any stored value other than 0 counts as consent; a missing key reads as 0 and shows the
    // panel.
    if (engine::PlayerPrefs::GetInt(kConsentKey, 0) != 0) UserSplashScreen();
    else LoadConsent();
}

void AdsConsentFirstController::OnDisable() {
    if (seq.IsActive()) seq.Kill(false);
    seq = {};
    // Without a name this drops the pending 2 s and 10 s calls alike, so a disabled screen does
    // not load the menu later.
    CancelInvoke();
}

void AdsConsentFirstController::Okbutton() {
    engine::PlayerPrefs::SetInt(kConsentKey, 1);
    UserSplashScreen();
}

// Stores consent without touching the panels or scheduling the menu, unlike Okbutton.
void AdsConsentFirstController::On_consentokMainbutton() { engine::PlayerPrefs::SetInt(kConsentKey, 1); }

// The panel returns the next time Start runs; the current screen stays as it is.
void AdsConsentFirstController::On_withdraw() { engine::PlayerPrefs::SetInt(kConsentKey, 0); }

void AdsConsentFirstController::PrivacyOpen() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    engine::Application::OpenURL(PrivacyLink);
}

void AdsConsentFirstController::UserSplashScreen() {
    Show(userSplash, true);
    Show(consentadPanel, false);
    Invoke("MAinMENU", 10.0f);
}

void AdsConsentFirstController::LoadConsent() {
    Show(userSplash, false);
    Show(consentadPanel, true);
}

void AdsConsentFirstController::MainMenu() { Invoke("MAinMENU", 2.0f); }

void AdsConsentFirstController::MAinMENU() { engine::SceneManager::LoadScene(1); }

void AdsConsentFirstController::PlaySplashSequence() {
    // The empty check also protects the division below.
    if (sprites.empty() || !splashImage) return;
    const float slot = totalDuration / static_cast<float>(sprites.size());
    const float fade = 0.3f * slot;
    // Two fades of 30% leave 40% for the hold. With 4 sprites over 10 s, a slot is 2.5 s: 0.75 s
    // in, 1 s held, 0.75 s out.
    const float hold = slot - 2.0f * fade;

    if (seq.IsActive()) seq.Kill(false);
    seq = engine::Sequence::Create();
    engine::Image& image = *splashImage;
    for (const auto& sprite : sprites) {
        engine::Ref<engine::Image> target = splashImage;
        // Captures copies because the callback runs long after this loop has ended. The picture is
        // swapped at alpha 0, so the change is not seen.
        seq.AppendCallback([target, sprite] {
            if (!target) return;
            target->SetSprite(sprite);
            target->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        });
        seq.Append(engine::tween::DOFade(image, 1.0f, fade));
        seq.AppendInterval(hold);
        seq.Append(engine::tween::DOFade(image, 0.0f, fade));
    }
    // Repeats without end; the link ties the sequence to this component as well as to the kill in
    // OnDisable.
    seq.SetLoops(-1, engine::LoopType::Restart).SetLink(*this);
}
