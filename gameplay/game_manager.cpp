// GameManager: start-up, the pause, resume, fail, restart and home panels, the shared screen
// fade, the seated and riding dummies, and teardown.
#include "gameplay/game_manager.h"
#include "gameplay/scene_refs.h"

#include "AdsScipts/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "gameplay/car_index.h"
#include "packages/third_person/third_person_camera.h"
#include "player/bullet_damage.h"
#include "player/punch_controller.h"

using engine::LogInfo;
using engine::LogWarning;

namespace {

using gameplay::SetActiveIf;
using gameplay::SetObjectActiveIf;

// A null reference counts as inactive, so _pauseScreen can test panels the scene leaves unset.
bool SelfActive(const GameManager::ObjectRef& obj) { return obj && obj->activeSelf(); }

void RequestInterstitial() {
    if (AdsManager::instance) AdsManager::instance->ShowMaxInterstitial();
}
}  // namespace

// The strings are the contract: the car code passes "showCurrentCarSpeed", "EnableCarExitButton",
// "DisableCar", "hidetrfficcar" and "setAllDriveCarsFalse" to Invoke or InvokeRepeating, so a
// method renamed here must keep its string or those calls must change with it.
void GameManager::Methods(engine::MethodTable& m) {
    m.add("_pauseScreen", &GameManager::_pauseScreen);
    m.add("_resume", &GameManager::_resume);
    m.add("_restart", &GameManager::_restart);
    m.add("_home", &GameManager::_home);
    m.add("failscreenon", &GameManager::failscreenon);
    m.add("TimeOne", &GameManager::TimeOne);
    m.add("hidePlayer", &GameManager::hidePlayer);
    m.add("_AimbuttonClicked", &GameManager::_AimbuttonClicked);
    m.add("_weaponbuttonclicked", &GameManager::_weaponbuttonclicked);
    m.add("Fire", &GameManager::Fire);
    m.add("_punchBtnClicked", &GameManager::_punchBtnClicked);
    m.add("EnterPlayerInCar", &GameManager::EnterPlayerInCar);
    m.add("EnterCar", &GameManager::EnterCar);
    m.add("ExitCar", &GameManager::ExitCar);
    m.add("_showInterAd", &GameManager::_showInterAd);
    m.add("showCurrentCarSpeed", &GameManager::showCurrentCarSpeed);
    m.add("EnableCarExitButton", &GameManager::EnableCarExitButton);
    m.add("DisableCar", &GameManager::DisableCar);
    m.add("hidetrfficcar", &GameManager::hidetrfficcar);
    m.add("setAllDriveCarsFalse", &GameManager::setAllDriveCarsFalse);
    m.add("_E_buttonClicked", &GameManager::_E_buttonClicked);
    ScooterMethods(m);
}

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    // Both events are static and outlive this object, so each add needs the matching remove in
    // OnDestroy.
    PunchController::OnPlayerEnable.add(this, &GameManager::PunchController_OnPlayerEnable);
    BulletDamage::OnBulletHitSomething.add(this, &GameManager::BulletDamage_OnBulletHitSomething);
    // Pausing sets the time scale to 0, and _restart and _home load a scene without resetting it;
    // this line gets a restarted game moving again.
    engine::Time::timeScale(1.0f);
    // Must come before the model selection below, because it sets currentPlayerIndex from the
    // saved gender.
    ConfigurePlayer();

    if (players.size() < 2) {
        LogWarning("GameManager: players needs the female model at 0 and the male model at 1 ({} given)",
                   players.size());
    }
    for (auto& p : players) SetActiveIf(p, false);
    // The saved gender gives index 1 for male, 0 for female. With a single entry in players, index
    // 1 fails the bound, no listed model is switched on and player keeps its earlier value.
    if (currentPlayerIndex >= 0 && currentPlayerIndex < static_cast<int>(players.size()) &&
        players[static_cast<size_t>(currentPlayerIndex)]) {
        auto& live = players[static_cast<size_t>(currentPlayerIndex)];
        live->SetActive(true);
        player = live->transform();
    }

    SetCarIndexes();
    currentHealth = maxHealth;
    UpdateHealthUI();

    // A picked-up rifle ends Start here, so set-up that must run on every start belongs above this
    // check.
    if (engine::PlayerPrefs::GetInt("pickrifle", 0) != 0) {
        SetActiveIf(picktherifle, false);
        return;
    }
    SetActiveIf(picktherifle, true);
    if (riflegunbutton) {
        // Loops without end between the button's own scale and 1.15, half a second each way.
        engine::tween::DOScale(riflegunbutton->transform(), 1.15f, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
}

void GameManager::OnDestroy() {
    PunchController::OnPlayerEnable.remove(this, &GameManager::PunchController_OnPlayerEnable);
    BulletDamage::OnBulletHitSomething.remove(this, &GameManager::BulletDamage_OnBulletHitSomething);
}

// Keeps playercamera in step with the enabled character, since ShowCarControls hides the camera
// through that field.
void GameManager::PunchController_OnPlayerEnable(engine::Transform&, int genderIndex) {
    playercamera = genderIndex != 0 ? boyCam : girlCam;
}

// With nothing saved the player is male; a saved value other than "Male" selects the female side.
// The material index is just logged here, and ConfigureDummy reads it again to apply it.
void GameManager::ConfigurePlayer() {
    std::string gender = engine::PlayerPrefs::GetString(GENDER_KEY, "Male");
    int index = engine::PlayerPrefs::GetInt(MATERIAL_KEY, 0);
    bool male = gender == "Male";
    currentPlayerIndex = male ? 1 : 0;
    SetActiveIf(malePlayer, male);
    SetActiveIf(femalePlayer, !male);
    ShowSavedGenderCamera();
    LogInfo("Gameplay Loaded → Gender: {} | Material Index: {}", gender, index);
}

void GameManager::ShowSavedGenderCamera() {
    const bool male = engine::PlayerPrefs::GetString(GENDER_KEY, "Male") == "Male";
    SetObjectActiveIf(thirdPersonCameraBoy, male);
    SetObjectActiveIf(thirdPersonCameraGril, !male);
}

// SwapRoutine calls this while the fade covers the screen. ExitRoutine restores the player, HUD
// and camera, so a change here usually needs its reverse there.
void GameManager::ShowCarControls() {
    SetObjectActiveIf(player, false);
    SetActiveIf(playercanvas, false);
    SetActiveIf(carcanvas, true);
    SetActiveIf(exitcarbutton, true);
    SetActiveIf(playercamera, false);
    SetActiveIf(carcamera, true);
    SetActiveIf(carEnterbutton, false);
}

void GameManager::SetCarIndexes() {
    for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i]) continue;
        // The index is the car's slot in cars, which EnterCar later uses to look the car up. Empty
        // slots are skipped without shifting the rest: with slot 1 empty, the car in slot 2 still
        // gets 2.
        if (auto* ci = cars[i]->GetComponent<CarIndex>()) ci->carIndex = static_cast<int>(i);
        else LogWarning("CarIndex script missing on: {}", cars[i]->name);
    }
    SetCarCameraPositions();
}

void GameManager::SetCarCameraPositions() {
    // Kept parallel to cars, because GetCurrentCar indexes it by car number. When the sizes
    // already match, existing entries stay, so a car without the named child keeps the anchor it
    // had.
    if (cars_camera_pos.size() != cars.size()) cars_camera_pos.assign(cars.size(), ObjectRef{});
    for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i]) {
            LogWarning("Car at index {} is NULL", i);
            continue;
        }
        engine::Transform* anchor = cars[i]->transform().FindChild("GameObject");
        if (!anchor) {
            LogWarning("No child named 'GameObject' found in car: {}", cars[i]->name);
            continue;
        }
        cars_camera_pos[i] = anchor->object();
    }
}

void GameManager::SetObjectsActive(bool state) {
    for (size_t i = 0; i < objectsToToggle.size(); ++i) {
        auto& obj = objectsToToggle[i];
        if (!obj) continue;
        // Switching off covers the whole list, but switching on leaves out entries 5 to 7. With
        // ten entries, false hides 0 to 9 and true shows 0 to 4, 8 and 9.
        if (!state) obj->SetActive(false);
        else if (i < 5 || i > 7) obj->SetActive(true);
    }
}

void GameManager::ConfigureDummy(const ObjectRef& maleDummy, const ObjectRef& femaleDummy) {
    std::string gender = engine::PlayerPrefs::GetString(GENDER_KEY, "Male");
    int index = engine::PlayerPrefs::GetInt(MATERIAL_KEY, 0);
    bool male = gender == "Male";
    SetActiveIf(maleDummy, male);
    SetActiveIf(femaleDummy, !male);
    if (male) ApplyMaterial(maleDummy, maleMaterials, index);
    else ApplyMaterial(femaleDummy, femaleMaterials, index);
}

void GameManager::ApplyMaterial(const ObjectRef& target, const std::vector<engine::MaterialPtr>& materials,
                                int index) {
    // An index outside the list leaves the current material in place: with four materials, 0 to 3
    // apply and 4 returns here.
    if (materials.empty() || index < 0 || index >= static_cast<int>(materials.size()) || !target) return;
    auto* renderer = target->GetComponentInChildren<engine::Renderer>(true);
    if (!renderer) return;
    renderer->SetMaterial(materials[static_cast<size_t>(index)]);
}

engine::Routine GameManager::Fade(bool fadeIn) {
    if (fadeImage) {
        // Stops a fade still in progress without jumping to its end, so two tweens don't pull the
        // alpha in different directions.
        engine::tween::Kill(*fadeImage, false);
        engine::tween::DOFade(*fadeImage, fadeIn ? 1.0f : 0.0f, fadeDuration);
    }
    // Waits even without a fade image, so the vehicle sequences that await this keep the same
    // timing.
    co_await engine::WaitSeconds{fadeDuration};
}

void GameManager::_pauseScreen() {
    // The open panel must be noted before the hides below; after them none is active and the
    // choice would fall to playercanvas.
    if (SelfActive(carcontrolsPanel)) lastActivePanel = carcontrolsPanel;
    else if (SelfActive(scootycontrols)) lastActivePanel = scootycontrols;
    else lastActivePanel = playercanvas;
    SetActiveIf(playercanvas, false);
    SetActiveIf(carcontrolsPanel, false);
    SetActiveIf(scootycontrols, false);
    SetActiveIf(pauseScreen, true);
    RequestInterstitial();
    engine::Time::timeScale(0.0f);
}

void GameManager::_resume() {
    SetActiveIf(pauseScreen, false);
    engine::Time::timeScale(1.0f);
    // Clears all three control panels first, so the one noted at the pause is the one that
    // returns.
    SetActiveIf(playercanvas, false);
    SetActiveIf(carcontrolsPanel, false);
    SetActiveIf(scootycontrols, false);
    SetActiveIf(lastActivePanel, true);
}

void GameManager::_restart() { engine::SceneManager::LoadSceneAsync(engine::SceneManager::GetActiveScene().name()); }

void GameManager::_home() { engine::SceneManager::LoadSceneAsync(0); }

// Unlike _pauseScreen, this leaves time running and the control panels as they are.
void GameManager::failscreenon() {
    SetActiveIf(failscreen, true);
    RequestInterstitial();
}

void GameManager::TimeOne() { engine::Time::timeScale(1.0f); }

// The argument is the renderer's enabled state: true shows the skin, false hides it. The player
// object itself stays active.
void GameManager::hidePlayer(bool val) {
    if (!player) {
        LogWarning("hidePlayer: no live player");
        return;
    }
    // The skinned renderer has to sit on the model's first child; reordering the children ends in
    // the warning below.
    engine::Transform* first = player->childCount() > 0 ? player->GetChild(0) : nullptr;
    auto* skin = first ? first->object().GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!skin) {
        LogWarning("hidePlayer: no skinned renderer on the first child of {}", player->name());
        return;
    }
    skin->SetEnabled(val);
}
