// GameManager: the player's car roads. Taking a traffic car over (a drivable twin put in its place
// behind a fade) and leaving it; spawning a fresh car for a new-traffic vehicle and leaving it;
// the proximity rules of the player's trigger relay; the speed label; the brake particles; and
// the raising of both static vehicle events.
#include "AdsScipts/ads_manager.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/brake_particles.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "gameplay/scene_refs.h"
#include "gameplay/pet_follower.h"
#include "gameplay/traffic_vehicle_for_player.h"
#include "npc/isfirst_car.h"
#include "npc/isplayer_drivingit.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/car_physics/car_chase_camera.h"
#include "packages/car_physics/car_physics_controller.h"
#include "packages/car_physics/car_ui_controller.h"
#include "packages/third_person/third_person_camera.h"
#include "vehicles/drive_car_for_traffic.h"

#include <cmath>
#include <string>

using engine::LogInfo;
using engine::LogWarning;

namespace {

using gameplay::SetActiveIf;

constexpr float kSpeedLabelInterval = 0.1f;      // s
constexpr float kSpawnedCarExitDelay = 2.0f;     // s until the car button leaves a spawned car
constexpr float kSpawnedCarHideDelay = 2.0f;     // s until a left spawned car disappears
constexpr float kDrivableLift = 1.25f;           // m above the traffic car's place
constexpr float kExitSide = 2.0f;                // m to the car's right

void RequestInterstitial() {
    if (AdsManager::instance) AdsManager::instance->ShowMaxInterstitial();
}

// The flag lives on the car itself and spares it from setAllDriveCarsFalse. A car without the
// component stays unmarked and Driven reports false for it.
void SetDriving(engine::Object& car, bool driving) {
    if (auto* flag = car.GetComponent<ISplayerDrivingit>()) flag->isplayerisDrivingThisCar = driving;
}

bool Driven(const engine::Object& car) {
    const auto* flag = car.GetComponent<ISplayerDrivingit>();
    return flag && flag->isplayerisDrivingThisCar;
}

}  // namespace

// ---- per frame: brake particles of the driven car ----

void GameManager::Update() {
    // A spawned new-traffic car is held in spawnedCar, not in currentCarr, so this per-frame work
    // covers the cars taken from driveCarList.
    engine::Object* car = currentCarr.get();
    if (!car) return;
    // The component lookup runs when the current car changes, not on each frame. brakesCar
    // remembers which car the cached brakes belong to, even when that car has none.
    if (!(brakesCar == car)) {
        brakesCar = car;
        brakes = car->GetComponent<BrakeParticles>();
    }
    BrakeParticles* bp = brakes.get();
    if (!bp) return;
    if (handbrakebtn && handbrakebtn->handbrake()) bp->particalebrakeON();
    else bp->particalebrakeOFF();
}

// ---- proximity: what the player's trigger relay reports ----

void GameManager::PlayerEnteredTrigger(engine::Collider& other) {
    engine::Object& obj = other.object();
    if (other.CompareTag("car")) {
        // The tagged collider may sit below the vehicle's root, hence the search through the
        // parents. What is stored here is what EnterInNewCar later needs: the paint, the vehicle
        // to hide and the place to spawn. The early return leaves the scooty button as it was.
        if (auto* vehicle = obj.GetComponentInParent<TrafficVehicleForPlayer>(true)) {
            isNewTrafficCar = true;
            interactedCarMaterial = vehicle->carMaterial;
            currentTrafficCar = vehicle->transform();
            positionToSpawn = vehicle->positionToSpawn;
            SetActiveIf(carEnterbutton, true);
            return;
        }
        // Clearing the flag sends the next tap of the car button to EnterCar with carselected
        // instead of to the spawning road.
        isNewTrafficCar = false;
        if (auto* index = obj.GetComponentInParent<CarIndex>(true)) {
            carselected = index->carIndex;
            LogInfo("Car Index Detected: {}", carselected);
        }
        SetActiveIf(carEnterbutton, true);
    } else {
        SetActiveIf(carEnterbutton, false);
    }
    if (other.CompareTag("scooty")) {
        scooty = obj;
        LogInfo("player enter scooty {}", enterScootyButton ? enterScootyButton->name : std::string());
        SetActiveIf(enterScootyButton, true);
    } else {
        SetActiveIf(enterScootyButton, false);
    }
}

// Leaving a trigger hides the button but keeps the remembered car and spawn place, so these can be
// out of date at a later tap. That is why the entry methods check them again.
void GameManager::PlayerExitedTrigger(engine::Collider& other) {
    LogInfo("Player exited trigger with tag: {}", other.object().tag);
    if (other.CompareTag("car")) SetActiveIf(carEnterbutton, false);
    if (other.CompareTag("scooty")) SetActiveIf(enterScootyButton, false);
}

// ---- entry ----

bool GameManager::VehicleBusy() const {
    // Four states count as busy: a running swap or exit routine, a car in currentCarr, a spawned
    // car and a scooty. The routine is tested by itself because currentCarr is still empty at the
    // start of a swap and already reset during the last fade of an exit.
    return vehicleSequence.running() || currentCarr || isEnteredInNewTraffic || currentScooty;
}

// One vehicle at a time: a double tap makes one swap, one interstitial and one enter event.
bool GameManager::RefuseEnter(const char* what) const {
    // A seated player would keep its dummy, hidden HUD and seated state through the ride.
    if (IsSeated()) {
        LogInfo("{} ignored: the player is seated", what);
        return true;
    }
    if (!VehicleBusy()) return false;
    LogInfo("{} ignored: a vehicle sequence runs or a vehicle is current", what);
    return true;
}

// Everything the swap needs, checked before anything changes.
bool GameManager::TrafficCarEnterable(engine::Object& car) const {
    // EnterCar asks this before it touches the aim, and SwapRoutine asks again because
    // SwapTrafficCarToPlayer can hand it a car directly.
    if (!car.GetComponent<KinematicTrafficCar>()) {
        LogWarning("Car enter refused: '{}' has no KinematicTrafficCar", car.name);
        return false;
    }
    const auto* index = car.GetComponent<CarIndex>();
    if (!index) {
        LogWarning("Car enter refused: '{}' has no CarIndex", car.name);
        return false;
    }
    const int k = index->driveCarIndex;
    // The signed test comes before the cast to size_t, where a negative index would turn into a
    // huge one. With 3 drivable cars, 0 to 2 pass while -1 and 3 are refused.
    if (k < 0 || k >= static_cast<int>(driveCarList.size())) {
        LogWarning("Car enter refused: drivable car {} of '{}' is not in driveCarList ({} cars)", k, car.name,
                   driveCarList.size());
        return false;
    }
    if (!driveCarList[static_cast<size_t>(k)]) {
        LogWarning("Car enter refused: drivable car {} of '{}' is missing", k, car.name);
        return false;
    }
    return true;
}

// EnterPlayerInCar runs this before it requests the interstitial, so a refused tap shows no ad.
// EnterInNewCar repeats it for callers that come straight to it.
bool GameManager::NewTrafficEnterable() const {
    if (!currentTrafficCar || !currentTrafficCar->object().activeInHierarchy()) {
        LogInfo("New car ignored: the touched vehicle is gone or hidden");
        return false;
    }
    if (!newTrafficDriveCar) {
        LogWarning("New car refused: no newTrafficDriveCar template");
        return false;
    }
    if (!positionToSpawn) {
        LogWarning("New car refused: '{}' has no spawn position", currentTrafficCar->object().name);
        return false;
    }
    return true;
}

// One button serves three roads: leaving a spawned car, spawning a new one, or swapping a traffic
// car. The exit must be tested first, because a driven spawned car makes VehicleBusy true and
// RefuseEnter would swallow the tap.
void GameManager::EnterPlayerInCar() {
    // While a spawned car is driven the car button is its exit.
    if (isEnteredInNewTraffic) {
        ExitCar();
        return;
    }
    if (RefuseEnter("Car enter")) return;
    if (isNewTrafficCar) {
        if (!NewTrafficEnterable()) return;
        RequestInterstitial();
        EnterInNewCar();
        return;
    }
    LogInfo("player clicked car enter button++++++++++++++++++++++++++++++++++++");
    EnterCar(carselected);
}

void GameManager::EnterCar(int index) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    if (RefuseEnter("Car enter")) return;
    engine::Object* car = cars[static_cast<size_t>(index)].get();
    if (!car) {
        LogWarning("Car enter refused: car {} is missing", index);
        return;
    }
    if (!car->activeInHierarchy()) {
        LogInfo("Car enter ignored: '{}' is not active", car->name);
        return;
    }
    if (!TrafficCarEnterable(*car)) return;

    OnEnterVehicle();
    ClearSeatsForVehicle();
    SetActiveIf(cursor, false);
    currentCarKinematic = car->GetComponent<KinematicTrafficCar>();
    if (currentCarKinematic) currentCarKinematic->EnterCar(1);  // runs the swap's first step now
    carselected = index;
    currentcarcamerapos = index;
    CancelInvoke("showCurrentCarSpeed");
    InvokeRepeating("showCurrentCarSpeed", 0.0f, kSpeedLabelInterval);
}

void GameManager::SwapTrafficCarToPlayer(KinematicTrafficCar& car) {
    if (VehicleBusy()) {
        LogWarning("Car swap to '{}' refused: a vehicle sequence runs or a vehicle is current", car.object().name);
        // A refused car is sent back to its route, unless it is the very car being taken: a
        // repeated request from that one must not undo its own swap.
        if (!(currentCarKinematic == car)) car.ExitCar();
        return;
    }
    vehicleSequence = StartCoroutine(SwapRoutine(car));
}

engine::Routine GameManager::SwapRoutine(engine::Ref<KinematicTrafficCar> car) {
    if (!car || !TrafficCarEnterable(car->object())) {
        co_await AbortSwap(car, {}, replacedTrafficCar, false, false);
        co_return;
    }
    const auto* first = car->GetComponent<IsfirstCar>();
    if (!first || !first->isfirstcar_) {
        LogInfo("i am showing ads car ");
        _showInterAd();
    }
    setAllDriveCarsFalse();
    SetActiveIf(phoneBtn, false);
    const int k = car->GetComponent<CarIndex>()->driveCarIndex;
    ObjectRef drivable = driveCarList[static_cast<size_t>(k)];
    const engine::Ref<KinematicTrafficCar> previousReplaced = replacedTrafficCar;

    OnEnterVehicleAction.raise(drivable->transform());
    // The listeners may have destroyed either car.
    if (!car || !drivable) {
        co_await AbortSwap(car, drivable, previousReplaced, true, false);
        co_return;
    }
    if (PetFollower* pet = PetFollower::instance.get()) pet->DeactivatePet();
    replacedTrafficCar = car;
    currentCarr = drivable;
    if (fadeImage) {
        engine::tween::Kill(*fadeImage, false);
        engine::tween::DOFade(*fadeImage, 1.0f, fadeDuration).SetEase(engine::Ease::Linear);
    }
    co_await engine::WaitSeconds{fadeDuration * 0.5f};

    if (!car || !drivable) {
        co_await AbortSwap(car, drivable, previousReplaced, true, true);
        co_return;
    }
    SetDriving(*drivable, true);
    co_await engine::WaitSeconds{fadeDuration * 0.5f};

    if (!car || !drivable) {
        co_await AbortSwap(car, drivable, previousReplaced, true, true);
        co_return;
    }
    // The screen is covered: the twin takes the traffic car's place.
    engine::Transform& traffic = car->transform();
    car->object().SetActive(false);
    drivable->transform().SetPositionAndRotation(traffic.position() + engine::Vector3(0.0f, kDrivableLift, 0.0f),
                                                 traffic.rotation());
    ShowCarControls();
    drivable->SetActive(true);
    gameplay::StopBody(*drivable);
    // The exit button shows from here on: a tap during this fade is kept and run when it ends.
    swapFadingIn_ = true;
    exitAfterSwap_ = false;
    co_await Fade(false);
    swapFadingIn_ = false;
    if (!exitAfterSwap_) co_return;
    exitAfterSwap_ = false;
    LogInfo("Car exit: the tap made during the entry's fade runs now");
    OnExitVehicleAction.raise();
    co_await ExitRoutine();
}

// Undoes a swap that cannot finish: the traffic car goes back to its route, the twin is idle
// again, the phone button and the aim come back and a covered screen is cleared.
engine::Routine GameManager::AbortSwap(engine::Ref<KinematicTrafficCar> car, ObjectRef drivable,
                                       engine::Ref<KinematicTrafficCar> previousReplaced, bool entered, bool faded) {
    LogWarning("Car swap aborted: the traffic car goes back to its route");
    if (drivable) SetDriving(*drivable, false);
    if (currentCarr == drivable) currentCarr.reset();
    currentCarKinematic.reset();
    replacedTrafficCar = previousReplaced;
    if (car) car->ExitCar();
    SetActiveIf(phoneBtn, true);
    // Raised just when the enter event went out before, so listeners get matching pairs.
    // OnExitVehicle below needs no such test, as it does nothing unless an aim was stored.
    if (entered) OnExitVehicleAction.raise();
    OnExitVehicle();
    if (faded) co_await Fade(false);
}

void GameManager::EnterInNewCar() {
    if (RefuseEnter("New car")) return;
    if (!NewTrafficEnterable()) return;
    ClearSeatsForVehicle();
    currentTrafficCar->object().SetActive(false);
    engine::Object& made =
        engine::Instantiate(newTrafficDriveCar, positionToSpawn->position(), positionToSpawn->rotation());
    ObjectRef car = made;
    if (player) player->object().SetActive(false);
    SetActiveIf(playercanvas, false);
    SetActiveIf(carcanvas, true);
    // The car button becomes this car's exit 2 s from now; until then a second tap does nothing.
    SetActiveIf(carEnterbutton, false);

    currentDriveCar = made.GetComponentInChildren<carphysics::CarPhysicsController>(true);
    if (!currentDriveCar) LogWarning("New car '{}' has no CarPhysicsController", made.name);
    engine::Transform& followed = currentDriveCar ? currentDriveCar->transform() : made.transform();
    if (auto* paint = made.GetComponentInChildren<DriveCarForTraffic>(true)) {
        paint->UpdateSecondIndexMaterial(interactedCarMaterial);
    }
    if (driveCarCam) {
        driveCarCam->object().SetActive(true);
        driveCarCam->distance = 10.0f;
        driveCarCam->height = 2.0f;
        driveCarCam->SetTarget(&followed);
    }
    isEnteredInNewTraffic = true;
    spawnedCar = car;
    OnEnterVehicleAction.raise(followed);
    if (PetFollower* pet = PetFollower::instance.get()) pet->DeactivatePet();
    Invoke("EnableCarExitButton", kSpawnedCarExitDelay);
    CancelInvoke("showCurrentCarSpeed");
    InvokeRepeating("showCurrentCarSpeed", 0.0f, kSpeedLabelInterval);
}

void GameManager::EnableCarExitButton() {
    // A car left within the delay keeps the button hidden.
    if (isEnteredInNewTraffic) SetActiveIf(carEnterbutton, true);
}

// ---- exit ----

void GameManager::ExitCar() {
    if (vehicleSequence.running()) {
        if (swapFadingIn_ && currentCarr) {
            exitAfterSwap_ = true;
            LogInfo("Car exit tapped during the entry's fade: it runs when the fade ends");
            return;
        }
        LogInfo("Car exit ignored: a vehicle sequence runs");
        return;
    }
    OnExitVehicleAction.raise();
    if (isEnteredInNewTraffic) {
        ExitNewTraffic();
        return;
    }
    vehicleSequence = StartCoroutine(ExitRoutine());
}

void GameManager::ExitNewTraffic() {
    if (driveCarCam) driveCarCam->object().SetActive(false);
    SetActiveIf(carcanvas, false);
    SetActiveIf(playercanvas, true);
    // The controller's object is preferred to the root. The same object gives the player's place
    // and is the one hidden later.
    ObjectRef left = currentDriveCar ? ObjectRef(currentDriveCar->object()) : spawnedCar;
    // The offset follows the world axes, not the car's heading: a car at (10, 0, 5) puts the
    // player at (12, 2, 5).
    if (player && left) player->SetPosition(left->transform().position() + engine::Vector3(2.0f, 2.0f, 0.0f));
    if (player) player->object().SetActive(true);
    isEnteredInNewTraffic = false;
    SetActiveIf(carEnterbutton, false);
    spawnedCar.reset();
    // DisableCar hides the cars in the order they were left, never the one driven later.
    if (left) leftSpawnedCars.push_back(left);
    Invoke("DisableCar", kSpawnedCarHideDelay);
}

engine::Routine GameManager::ExitRoutine() {
    swapFadingIn_ = false;  // also when a swap was cut short in its last fade
    co_await Fade(true);
    SetActiveIf(phoneBtn, true);
    ObjectRef car = currentCarr;
    if (!car) {
        co_await Fade(false);  // nothing to leave: clear the screen again
        co_return;
    }
    SetDriving(*car, false);
    engine::Transform& ct = car->transform();
    if (player) player->SetPosition(ct.position() + ct.right() * kExitSide);
    car->SetActive(false);
    // A phone car replaced no traffic car; the last one taken stays where it was left.
    if (!isDrivingPhoneCar && replacedTrafficCar) {
        replacedTrafficCar->transform().SetPositionAndRotation(ct.position(), ct.rotation());
        replacedTrafficCar->object().SetActive(true);
        replacedTrafficCar->ExitCar();
    }
    currentCarr.reset();
    currentCarKinematic.reset();
    if (player) player->object().SetActive(true);
    SetActiveIf(playercanvas, true);
    SetActiveIf(carcanvas, false);
    SetActiveIf(exitcarbutton, false);
    ShowSavedGenderCamera();
    SetActiveIf(carcamera, false);
    Invoke("hidetrfficcar", 0.0f);
    OnExitVehicle();
    Invoke("setAllDriveCarsFalse", 0.0f);
    isDrivingPhoneCar = false;
    co_await Fade(false);
}

// Each call takes one car from the front. If A is left at 0 s and B at 1 s, the call at 2 s hides
// A and the one at 3 s hides B.
void GameManager::DisableCar() {
    if (leftSpawnedCars.empty()) return;
    ObjectRef car = leftSpawnedCars.front();
    leftSpawnedCars.erase(leftSpawnedCars.begin());
    SetActiveIf(car, false);
}

void GameManager::hidetrfficcar() {
    if (!currentCarr && replacedTrafficCar) replacedTrafficCar->object().SetActive(false);
}

void GameManager::setAllDriveCarsFalse() {
    for (const ObjectRef& car : driveCarList)
        if (car && !Driven(*car)) car->SetActive(false);
}

// ---- aim, ads, anchors, label ----

void GameManager::OnEnterVehicle() {
    // The aim must be saved before it is cleared. A second call without an exit between would
    // store false and lose the rifle's return.
    wasAimingBeforeVehicle = isAiming;
    isAiming = false;
    SetActiveIf(cursor, false);
}

void GameManager::OnExitVehicle() {
    if (!wasAimingBeforeVehicle) return;
    equipWeaponAftercar();
    SetActiveIf(cursor, true);
    wasAimingBeforeVehicle = false;
}

void GameManager::_showInterAd() { RequestInterstitial(); }

engine::Object* GameManager::GetCurrentCar() {
    if (currentcarcamerapos < 0 || currentcarcamerapos >= static_cast<int>(cars_camera_pos.size())) return nullptr;
    return cars_camera_pos[static_cast<size_t>(currentcarcamerapos)].get();
}

// Both tests come after the wait, because the car may be gone or currentCar may be set by then.
engine::Routine GameManager::HideCarAfterDelay(ObjectRef car, float delay) {
    co_await engine::WaitSeconds{delay};
    if (car && !currentCar) {
        SetActiveIf(carEnterbutton, false);
        car->SetActive(false);
    }
}

// The speed of the car being driven, whole km/h; the label keeps its text while none is.
void GameManager::showCurrentCarSpeed() {
    const carphysics::CarPhysicsController* driven = nullptr;
    if (isEnteredInNewTraffic) driven = currentDriveCar.get();
    else if (engine::Object* car = currentCarr.get()) driven = car->GetComponent<carphysics::CarPhysicsController>();
    if (!driven || !carSpeedText) return;
    // The sign is dropped, so reversing at -42.6 km/h reads 43.
    carSpeedText->SetText(std::to_string(engine::math::RoundToInt(std::fabs(driven->speedKmh()))));
}
