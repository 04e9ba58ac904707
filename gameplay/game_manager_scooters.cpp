// GameManager: scooters and the phone. Mounting a world scooter and leaving it (the rider dummy of
// the saved gender takes the player's place), the delayed hide of a scooter left, the phone panel
// and its two summons behind the fade (a drivable car, left through the car exit, and the phone
// scooter with a skin), the current scooter's camera anchor, and the vehicle events of all three.
// Every road checks what it needs before it changes anything and obeys the car roads' guard: one
// vehicle at a time, nothing while a vehicle sequence runs.
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "gameplay/game_manager.h"
#include "gameplay/pet_follower.h"
#include "gameplay/scene_refs.h"
#include "packages/motorbike/motorbike_camera.h"
#include "packages/motorbike/motorbike_controller.h"
#include "packages/third_person/third_person_camera.h"
#include "vehicles/scooty_controller.h"
#include "vehicles/scooty_skin_controller.h"

using engine::LogInfo;
using engine::LogWarning;

namespace {

using gameplay::SetActiveIf;
using gameplay::SetObjectActiveIf;
using gameplay::StopBody;
using ObjectRef = GameManager::ObjectRef;

constexpr float kScootyHideDelay = 5.0f;  // s after an exit until the scooter left disappears
constexpr float kExitSide = 2.0f;         // m to the scooter's right

// The scooter's child layout.
constexpr int kRiders = 0;           // holds the rider dummies
constexpr int kFemaleRider = 0;      // child of kRiders
constexpr int kMaleRider = 1;        // child of kRiders
constexpr int kMaleRiderHidden = 2;  // child of the male dummy, hidden on every mount
constexpr int kHiddenOnMount = 3;
constexpr int kCameraAnchor = 6;

// Child `index` of `t`, or nullptr without a warning when there is none.
engine::Transform* ChildAt(engine::Transform* t, int index) {
    if (!t || index < 0 || index >= t->childCount()) return nullptr;
    return t->GetChild(index);
}

engine::Object* ObjectOf(engine::Transform* t) { return t ? &t->object() : nullptr; }

motorbike::MotorbikeController* Bike(engine::Object& scooter) {
    return scooter.GetComponent<motorbike::MotorbikeController>();
}

void SetKinematic(engine::Object& scooter, bool value) {
    if (auto* body = scooter.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(value);
}

void SetScootyControllerEnabled(engine::Object& scooter, bool value) {
    if (auto* controller = scooter.GetComponent<ScootyController>()) controller->SetEnabled(value);
}

// Everything a ride needs, checked before anything changes: the motorbike controller on the root,
// the rider dummies under child 0 with the male dummy's child 2, child 3 and the anchor child 6.
bool ScootyRidable(engine::Object& scooter, const char* what) {
    if (!Bike(scooter)) {
        LogWarning("{} refused: '{}' has no MotorbikeController", what, scooter.name);
        return false;
    }
    engine::Transform& t = scooter.transform();
    engine::Transform* riders = ChildAt(&t, kRiders);
    engine::Transform* male = ChildAt(riders, kMaleRider);
    if (!ChildAt(&t, kCameraAnchor) || !ChildAt(&t, kHiddenOnMount) || !ChildAt(riders, kFemaleRider) ||
        !ChildAt(male, kMaleRiderHidden)) {
        LogWarning("{} refused: '{}' is not laid out as a scooter (rider dummies under child 0, children 3 and 6)",
                   what, scooter.name);
        return false;
    }
    return true;
}

void FadeOut(const engine::Ref<engine::Image>& fadeImage, float duration) {
    if (!fadeImage) return;
    engine::tween::Kill(*fadeImage, false);
    engine::tween::DOFade(*fadeImage, 1.0f, duration).SetEase(engine::Ease::Linear);
}

}  // namespace

void GameManager::ScooterMethods(engine::MethodTable& m) {
    m.add("EnterPlayerInScooty", &GameManager::EnterPlayerInScooty);
    m.add("ExitScooty", &GameManager::ExitScooty);
    m.add("OnPlayerSit", &GameManager::OnPlayerSit);
    m.add("onplayerStand", &GameManager::onplayerStand);
    m.add("_togglePhone", &GameManager::_togglePhone);
    m.add("_selectCarPhone", &GameManager::_selectCarPhone);
    m.add("_selectScootyPhone", &GameManager::_selectScootyPhone);
}

// ---- the world scooter mount ----

void GameManager::EnterPlayerInScooty() { EnterScooty(scooty); }

void GameManager::EnterScooty(ObjectRef index) {
    ObjectRef trigger = index;
    if (!trigger) return;
    if (RefuseEnter("Scooty enter")) return;
    // A scooter hidden after an exit raises no trigger exit, so its button may still show.
    if (!trigger->activeInHierarchy()) {
        LogInfo("Scooty enter ignored: '{}' is not active", trigger->name);
        return;
    }
    engine::Object* root = ObjectOf(trigger->transform().parent());
    if (!root) {
        LogWarning("Scooty enter refused: '{}' is not on a scooter", trigger->name);
        return;
    }
    if (!ScootyRidable(*root, "Scooty enter")) return;
    ObjectRef scooter = *root;
    ClearSeatsForVehicle();

    OnEnterVehicleAction.raise(trigger->transform());
    // The listeners may have destroyed the scooter.
    if (!scooter || !trigger) {
        LogWarning("Scooty enter aborted: the scooter is gone");
        OnExitVehicleAction.raise();
        return;
    }
    if (PetFollower* pet = PetFollower::instance.get()) pet->DeactivatePet();
    OnEnterVehicle();
    SetActiveIf(cursor, false);
    currentScooty = scooter;
    LogInfo("this gameobejct scooty");
    MountScooty(*scooter, true);
}

// The ride on the current scooter, laid out as ScootyRidable checks: the body dynamic, the follow
// camera on it, the rider dummy of the saved gender in the player's place, the scooter HUD, and
// the motorbike controller (with its sound) and a ScootyController on, also at a later summon of
// a scooter whose exit switched them off. `requestAd`: an interstitial unless the scooter is the
// first one.
void GameManager::MountScooty(engine::Object& scooter, bool requestAd) {
    SetKinematic(scooter, false);
    SetActiveIf(scootyCamera, true);
    engine::Transform* riders = ChildAt(&scooter.transform(), kRiders);
    maleBenchDummy = ObjectOf(ChildAt(riders, kMaleRider));
    femaleBenchDummy = ObjectOf(ChildAt(riders, kFemaleRider));
    motorbike::MotorbikeController& bike = *Bike(scooter);
    bike.SetEnabled(true);
    if (requestAd && !bike.isFirstScooty) {
        LogInfo("*********i am hsowing ad");
        _showInterAd();
    }
    bike.SetBikeSound(true);
    LogInfo("++++++++++++++ {}", bike.ToString());
    if (auto* follow = scootyCamera ? scootyCamera->GetComponent<motorbike::MotorbikeCamera>() : nullptr) {
        follow->bike = bike;
        follow->target = GetCurrentScooty();
    }
    SetActiveIf(ObjectOf(ChildAt(ChildAt(riders, kMaleRider), kMaleRiderHidden)), false);
    OnPlayerSit();  // shows the dummy of the saved gender with its material
    SetActiveIf(ObjectOf(ChildAt(&scooter.transform(), kHiddenOnMount)), false);
    SetActiveIf(playerskin, false);
    SetActiveIf(playercanvas, false);
    SetActiveIf(playercamera, false);
    SetActiveIf(scootyCanvas, true);
    SetActiveIf(exitScootyButton, true);
    SetActiveIf(enterScootyButton, false);
    SetScootyControllerEnabled(scooter, true);
}

// ---- the scooter exit, world and phone ----

void GameManager::ExitScooty() {
    if (vehicleSequence.running()) {
        LogInfo("Scooty exit ignored: a vehicle sequence runs");
        return;
    }
    OnExitVehicleAction.raise();
    ObjectRef scooter = currentScooty;
    if (!scooter) return;
    SetScootyControllerEnabled(*scooter, false);
    SetKinematic(*scooter, true);
    engine::Transform& st = scooter->transform();
    if (player) player->SetPosition(st.position() + st.right() * kExitSide);
    SetActiveIf(playercanvas, true);
    ShowSavedGenderCamera();
    motorbike::MotorbikeController* bike = Bike(*scooter);
    if (bike) bike->SetEnabled(false);
    StartCoroutine(HideScootyAfterDelay(scooter, kScootyHideDelay));
    if (auto* follow = scootyCamera ? scootyCamera->GetComponent<motorbike::MotorbikeCamera>() : nullptr) {
        follow->target.reset();
    }
    if (bike) bike->SetBikeSound(false);
    currentScooty.reset();
    scootySelected = -1;
    SetActiveIf(scootyCanvas, false);
    SetActiveIf(exitScootyButton, false);
    SetActiveIf(scootyCamera, false);
    SetActiveIf(enterScootyButton, false);
    onplayerStand();
    OnExitVehicle();
}

engine::Routine GameManager::HideScootyAfterDelay(ObjectRef scooty, float delay) {
    co_await engine::WaitSeconds{delay};
    // Riding (this scooter again or another) keeps it; so does a summon behind the fade, which may
    // be bringing this very scooter back.
    if (!scooty || currentScooty || vehicleSequence.running()) co_return;
    scooty->SetActive(false);
}

engine::Transform* GameManager::GetCurrentScooty() {
    engine::Object* current = currentScooty.get();
    if (!current) return nullptr;
    LogInfo("current scooty name {}", current->name);
    return ChildAt(&current->transform(), kCameraAnchor);
}

void GameManager::OnPlayerSit() {
    SetObjectActiveIf(player, false);
    ConfigureDummy(maleBenchDummy, femaleBenchDummy);
}

void GameManager::onplayerStand() {
    SetObjectActiveIf(player, true);
    SetActiveIf(maleBenchDummy, false);
    SetActiveIf(femaleBenchDummy, false);
}

// ---- the phone panel ----

void GameManager::_togglePhone() {
    if (!_phoneui) return;
    _phoneui->SetActive(!_phoneui->activeInHierarchy());
}

void GameManager::_selectCarPhone(int index) {
    if (RefuseEnter("Phone car")) return;
    if (index < 0 || index >= static_cast<int>(driveCarList.size())) {
        LogWarning("Phone car refused: no drivable car {} ({} cars)", index, driveCarList.size());
        return;
    }
    if (!driveCarList[static_cast<size_t>(index)]) {
        LogWarning("Phone car refused: drivable car {} is missing", index);
        return;
    }
    if (!trycarphonepos) {
        LogWarning("Phone car refused: no trycarphonepos spot");
        return;
    }
    ClearSeatsForVehicle();
    for (const ObjectRef& car : driveCarList) SetActiveIf(car, false);
    vehicleSequence = StartCoroutine(SwapRoutinePhone(index));
}

engine::Routine GameManager::SwapRoutinePhone(int trafficCarindex) {
    if (trafficCarindex < 0 || trafficCarindex >= static_cast<int>(driveCarList.size())) co_return;
    ObjectRef car = driveCarList[static_cast<size_t>(trafficCarindex)];
    if (!car) co_return;
    OnEnterVehicle();
    currentCarr = car;
    OnEnterVehicleAction.raise(car->transform());
    if (!car) {
        co_await AbortPhoneCar(true, false);
        co_return;
    }
    FadeOut(fadeImage, fadeDuration);
    co_await engine::WaitSeconds{fadeDuration * 0.5f};
    co_await engine::WaitSeconds{fadeDuration * 0.5f};

    if (!car) {
        co_await AbortPhoneCar(true, true);
        co_return;
    }
    // The screen is covered: the car waits at the phone spot.
    if (trycarphonepos) {
        trycarphonepos->SetActive(false);
        engine::Transform& spot = trycarphonepos->transform();
        car->transform().SetPositionAndRotation(spot.position(), spot.rotation());
    }
    ShowCarControls();
    isDrivingPhoneCar = true;
    SetActiveIf(phoneBtn, false);
    car->SetActive(true);
    StopBody(*car);
    co_await Fade(false);
}

// A phone car that cannot arrive: the player stays on foot and a covered screen is cleared.
engine::Routine GameManager::AbortPhoneCar(bool entered, bool faded) {
    LogWarning("Phone car aborted: the car is gone");
    currentCarr.reset();
    if (entered) OnExitVehicleAction.raise();
    OnExitVehicle();
    if (faded) co_await Fade(false);
}

// ---- the phone scooter ----

engine::Object* GameManager::PhoneScooty() const {
    return scooties_phone ? ObjectOf(ChildAt(&scooties_phone->transform(), 0)) : nullptr;
}

void GameManager::_selectScootyPhone(int index) {
    if (RefuseEnter("Phone scooty")) return;
    if (index < 0) {
        LogWarning("Phone scooty refused: skin index {} is negative", index);
        return;
    }
    engine::Object* scooter = PhoneScooty();
    if (!scooter) {
        LogWarning("Phone scooty refused: scooties_phone holds no scooter");
        return;
    }
    if (!ScootyRidable(*scooter, "Phone scooty")) return;
    if (!scootytryphone) {
        LogWarning("Phone scooty refused: no scootytryphone spot");
        return;
    }
    ClearSeatsForVehicle();
    vehicleSequence = StartCoroutine(SwapRoutinePhoneScooties(index));
}

engine::Routine GameManager::SwapRoutinePhoneScooties(int trafficCarindex) {
    const int skin = trafficCarindex;
    if (skin < 0) co_return;
    ObjectRef holder = scooties_phone;
    ObjectRef scooter = PhoneScooty();
    if (!holder || !scooter || !ScootyRidable(*scooter, "Phone scooty")) co_return;
    OnEnterVehicle();
    holder->SetActive(true);
    scooter->SetActive(true);
    FadeOut(fadeImage, fadeDuration);
    co_await engine::WaitSeconds{fadeDuration * 0.5f};
    co_await engine::WaitSeconds{fadeDuration * 0.5f};

    if (!holder || !scooter || !ScootyRidable(*scooter, "Phone scooty")) {
        co_await AbortPhoneScooty(false, true);
        co_return;
    }
    // The screen is covered: the scooter waits at the phone spot, where a ride left it or not.
    if (scootytryphone) {
        scootytryphone->SetActive(false);
        engine::Transform& spot = scootytryphone->transform();
        holder->transform().SetPositionAndRotation(spot.position(), spot.rotation());
    }
    scooter->transform().SetLocalPosition(engine::Vector3(0.0f));
    scooter->transform().SetLocalRotation(engine::math::Identity());
    SetActiveIf(cursor, false);
    currentScooty = scooter;
    LogInfo("this gameobejct scooty");
    OnEnterVehicleAction.raise(scooter->transform());
    if (!scooter) {
        co_await AbortPhoneScooty(true, true);
        co_return;
    }
    MountScooty(*scooter, false);
    if (auto* skins = GetComponent<ScootySkinController>()) skins->ApplySkin(skin);
    StopBody(*scooter);  // the body is on the scooter, not on its holder
    co_await Fade(false);
}

// A phone scooter that cannot arrive: the player stays on foot and the screen is cleared.
engine::Routine GameManager::AbortPhoneScooty(bool entered, bool faded) {
    LogWarning("Phone scooty aborted: the scooter is gone");
    currentScooty.reset();
    if (entered) OnExitVehicleAction.raise();
    OnExitVehicle();
    if (faded) co_await Fade(false);
}
