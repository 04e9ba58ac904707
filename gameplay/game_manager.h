// GameManager: the gameplay scene's controller. Holds the scene's references (player models and
// cameras, HUD panels and buttons, enterable and drivable cars, scooters, phone, fade image), the
// player's mode as fields and flags, and the two static vehicle events.
// Listens to PunchController::OnPlayerEnable and BulletDamage::OnBulletHitSomething; runs the
// Fade routine and the vehicle sequences; named calls: "failscreenon" (and the car-speed refresh).
// The header is the map: each group of methods names the source file that owns it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class Button;
class Animator;
class Collider;
}  // namespace engine
namespace thirdperson {
class ThirdPersonCamera;
}
namespace carphysics {
class CarUIController;
class CarPhysicsController;
class CarChaseCamera;
}  // namespace carphysics
namespace carcontroller {
class TouchInput;
}

class KinematicTrafficCar;
class BrakeParticles;

class GameManager : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    // ---- static members ----
    static inline engine::Ref<GameManager> instance;  // set on creation, never cleared
    static inline engine::Event<> OnExitVehicleAction;
    static inline engine::Event<engine::Transform&> OnEnterVehicleAction;
    static constexpr const char* GENDER_KEY = "SelectedGender";
    static constexpr const char* MATERIAL_KEY = "SelectedMaterialIndex";

    // ---- fields, in declaration order ----
    engine::Prefab acidEffect;
    engine::Ref<carphysics::CarUIController> handbrakebtn;
    engine::Ref<engine::Image> fadeImage;
    float fadeDuration = 0.5f;
    std::vector<ObjectRef> driveCarList;
    ObjectRef currentCarr;
    engine::Ref<carphysics::CarPhysicsController> currentDriveCar;
    engine::Ref<KinematicTrafficCar> replacedTrafficCar;
    engine::Color normalCursorColor = engine::Color::White();
    engine::Color pedCursorColor = engine::Color::Red();
    engine::Ref<carcontroller::TouchInput> throttleButton, reverseButton, turnLeftButton, turnRightButton,
        handbrakeButton;
    ObjectRef seesawjulla, currentSwing, currentJulla, currentBench, currentchair;
    engine::Ref<engine::Button> punchbtn;
    engine::Ref<thirdperson::ThirdPersonCamera> cameraofplayer;
    ObjectRef ebutton;
    int raycastIgnoreLayers = 0;  // layer mask
    std::vector<ObjectRef> cars;
    std::vector<ObjectRef> cars_camera_pos;
    engine::Ref<engine::Transform> player;
    ObjectRef carEnterbutton, playerskin, playercanvas, carcanvas, exitcarbutton, playercamera, girlCam, boyCam,
        carcamera;
    std::vector<ObjectRef> players;
    int currentPlayerIndex = 0;
    ObjectRef currentPlayer;
    ObjectRef currentCar;
    int carselected = -1;
    float currentcarspeed = 0.0f;
    ObjectRef enterScootyButton, scootyCanvas, exitScootyButton, scootydummycharacter, scootyCamera, currentScooty;
    int scootySelected = -1;
    engine::Ref<engine::Image> healthFillImage;
    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    ObjectRef phoneBtn, picktherifle, riflegunbutton;
    bool isdeadPlayer = false;
    ObjectRef failscreen;
    int currentcarcamerapos = 0;
    engine::Ref<KinematicTrafficCar> currentCarKinematic;
    bool isNewTrafficCar = false;
    bool isEnteredInNewTraffic = false;
    engine::Ref<engine::Transform> currentTrafficCar, positionToSpawn;
    engine::Prefab newTrafficDriveCar;
    engine::Ref<carphysics::CarChaseCamera> driveCarCam;
    bool isDrivingPhoneCar = false;
    engine::Ref<engine::Text> carSpeedText;
    engine::MaterialPtr interactedCarMaterial;
    ObjectRef scooty;
    bool isAiming = false;
    bool wasAimingBeforeVehicle = false;
    bool debug = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<thirdperson::ThirdPersonCamera> cam;
    ObjectRef aimbutton, punchBtn, cursor;
    ObjectRef maleBenchDummy, femaleBenchDummy;
    std::vector<int> activeBlockIDs;
    std::vector<ObjectRef> objectsToToggle;
    bool isinPED = false;
    ObjectRef whichpedhitting;
    ObjectRef pauseScreen, carcontrolsPanel, scootycontrols, lastActivePanel;
    ObjectRef malePlayer, femalePlayer;
    std::vector<engine::MaterialPtr> maleMaterials, femaleMaterials;
    engine::Ref<thirdperson::ThirdPersonCamera> thirdPersonCameraBoy, thirdPersonCameraGril;
    ObjectRef trycarphonepos, scootytryphone, scooties_phone, _phoneui;

    static void Methods(engine::MethodTable& m);

    // ---- game_manager.cpp: start-up, panels, fade, dummies, teardown ----
    void PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex);
    void ConfigurePlayer();
    // The follow camera of the saved gender on, the other off (every vehicle exit returns to it).
    void ShowSavedGenderCamera();
    // The player hidden and the car's HUD, exit button and camera on (every car entry).
    void ShowCarControls();
    void SetCarIndexes();
    void SetCarCameraPositions();
    void SetObjectsActive(bool state);
    void ConfigureDummy(const ObjectRef& maleDummy, const ObjectRef& femaleDummy);
    void ApplyMaterial(const ObjectRef& target, const std::vector<engine::MaterialPtr>& materials, int index);
    engine::Routine Fade(bool fadeIn);
    void _pauseScreen();
    void _resume();
    void _restart();
    void _home();
    void failscreenon();
    void TimeOne();
    void hidePlayer(bool val);

    // ---- game_manager_combat.cpp: health, death, enemy bullets, the rifle hint ----
    void PlayerTakeDamage(float damage);
    void UpdateHealthUI();
    void PlayerDie();
    void BulletDamage_OnBulletHitSomething(engine::Vector3 point, engine::Object& bullet);
    void ResetRifleUI();

    // ---- game_manager_weapons.cpp: rifle draw, aim, holster and fire, punch ----
    void _AimbuttonClicked();
    void _weaponbuttonclicked();
    void equipWeaponAftercar();
    void Fire();
    void _punchBtnClicked();
    void setisinped(bool value, const ObjectRef& ped);

    // ---- game_manager_cars.cpp: traffic-car swap, spawned cars, brake particles ----
    void EnterPlayerInCar();
    void EnterCar(int index);
    void EnterInNewCar();
    void EnableCarExitButton();
    void ExitCar();
    engine::Routine ExitRoutine();
    void DisableCar();
    void hidetrfficcar();
    void showCurrentCarSpeed();
    engine::Routine HideCarAfterDelay(ObjectRef car, float delay);
    engine::Object* GetCurrentCar();
    void PlayerEnteredTrigger(engine::Collider& other);
    void PlayerExitedTrigger(engine::Collider& other);
    void SwapTrafficCarToPlayer(KinematicTrafficCar& car);
    engine::Routine SwapRoutine(engine::Ref<KinematicTrafficCar> car);
    void setAllDriveCarsFalse();
    void OnEnterVehicle();
    void OnExitVehicle();
    void _showInterAd();
    // A vehicle sequence runs (vehicleSequence) or the player drives or rides something: enter
    // requests are ignored then.
    bool VehicleBusy() const;

    // ---- game_manager_npc.cpp: free cars for NPC drivers ----
    // A random entry of `cars` that is active, within `range` m of `pos` and carries a free
    // CarOccupy; nullptr when there is none.
    engine::Object* GetRandomFreeCar(const engine::Vector3& pos, float range);

    // ---- game_manager_scooters.cpp: scooters and the phone ----
    // The world scooter mount of the stored trigger object `scooty`.
    void EnterPlayerInScooty();
    // The world scooter mount; `index` is the touched "scooty" trigger, a child of the scooter.
    void EnterScooty(ObjectRef index);
    void ExitScooty();
    // Waits `delay` s, then hides `scooty` unless a scooter is ridden or a vehicle sequence runs.
    engine::Routine HideScootyAfterDelay(ObjectRef scooty, float delay);
    // Child 6 of currentScooty (its camera anchor); nullptr when there is none.
    engine::Transform* GetCurrentScooty();
    void OnPlayerSit();
    void onplayerStand();
    void _togglePhone();
    void _selectCarPhone(int index);
    void _selectScootyPhone(int index);
    engine::Routine SwapRoutinePhone(int trafficCarindex);
    engine::Routine SwapRoutinePhoneScooties(int trafficCarindex);

    // ---- game_manager_seats.cpp: benches, chairs and rides ----
    void _E_buttonClicked();
    // Each setter stores its argument (the clearing ones null) and does nothing else.
    void setCurrentBench(const ObjectRef& bench);
    void setbenchtonull(const ObjectRef& bench);
    void setCurrentChair(const ObjectRef& chair);
    void setchaironull(const ObjectRef& chair);
    void setcurrentjulla(const ObjectRef& julla);
    void setjullaonull(const ObjectRef& julla);
    void setcurrentjulla_swing(const ObjectRef& swing);
    void setjullaonull_swing(const ObjectRef& swing);
    void setcurrentjulla_seesaw(const ObjectRef& seesaw);
    void setjullaonull_seesaw(const ObjectRef& seesaw);
    // The live player sits on a seat of some kind (a seated flag of its five seat triggers).
    bool IsSeated() const;
    // Some touched-seat field is set.
    bool AnySeatFieldSet() const;
    // At a vehicle entry: forgets every touched seat that is not occupied and hides ebutton, so
    // no prop left behind is offered after the ride.
    void ClearSeatsForVehicle();

    // ---- game_manager_blocks.cpp: city-block activation ----
    void AddBlock(int id);
    void RemoveBlock(int id);
    void UpdateTraffic();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // ---- game_manager_cars.cpp state ----
    engine::RoutineHandle vehicleSequence;       // the running swap or exit sequence
    std::vector<ObjectRef> leftSpawnedCars;      // spawned cars left, hidden in turn by DisableCar
    ObjectRef spawnedCar;                        // the spawned car being driven
    bool swapFadingIn_ = false;                  // the swap's last fade runs (the exit button shows)
    bool exitAfterSwap_ = false;                 // an exit tapped then, run when the swap ends
    ObjectRef brakesCar;                         // the car whose BrakeParticles are cached
    engine::Ref<BrakeParticles> brakes;
    bool RefuseEnter(const char* what) const;
    bool TrafficCarEnterable(engine::Object& car) const;
    bool NewTrafficEnterable() const;
    void ExitNewTraffic();
    // ---- game_manager_scooters.cpp state ----
    static void ScooterMethods(engine::MethodTable& m);
    engine::Object* PhoneScooty() const;
    void MountScooty(engine::Object& scooter, bool requestAd);
    engine::Routine AbortPhoneCar(bool entered, bool faded);
    engine::Routine AbortPhoneScooty(bool entered, bool faded);
    engine::Routine AbortSwap(engine::Ref<KinematicTrafficCar> car, ObjectRef drivable,
                              engine::Ref<KinematicTrafficCar> previousReplaced, bool entered, bool faded);

    // ---- game_manager_seats.cpp state ----
    // The rifle and the cursor as they were before the press that seated the player.
    bool seatRifleShown_ = false;
    bool seatCursorShown_ = false;
};
