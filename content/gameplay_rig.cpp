/*
 * Builds the controller half of the gameplay scene in code and returns references to its main
 * objects. BuildGameplayRig makes the GameManager first, then the two player models, then a follow
 * camera aimed at each, and then the HUD panels under one canvas, storing each piece in a
 * GameManager field as it goes. The models and cameras are left inactive, so nothing here decides
 * which player is live. The player proxy comes last. EnemyBulletPrefab stands apart: it only
 * describes how a bullet is assembled, and its function runs on the object it is given.
 */
#include "content/gameplay_rig.h"

#include "content/scooters_phone.h"
#include "content/ui_helpers.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/game_manager.h"
#include "packages/third_person/third_person_camera.h"
#include "packages/third_person/third_person_controller.h"
#include "player/bullet_damage.h"
#include "player/bullet_life.h"
#include "player/player_detector_.h"
#include "player/punch_controller.h"

namespace content {

namespace {

// Makes one inactive player model as a root object standing at the spawn point. Its animator
// parameters and layers are registered here by name, so a renamed one must also be renamed
// wherever it is looked up. genderIndex is 0 for the female and 1 for the male model, matching
// their order in gm.players.
engine::Object& MakePlayerModel(engine::Scene& scene, const std::string& name, int genderIndex,
                                const engine::Vector3& spawn) {
    engine::Object& o = scene.CreateObject(name);
    o.tag = "Player";
    o.transform().SetPosition(spawn);
    auto& anim = o.AddComponent<engine::Animator>();
    anim.controllerName = "PlayerController";
    anim.AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
    anim.AddParameter("Die", engine::AnimatorControllerParameterType::Trigger);
    anim.AddParameter("Punch", engine::AnimatorControllerParameterType::Trigger);
    anim.AddLayer("Base Layer", 1.0f);
    // The two extra layers start at weight 0, so only the base layer shows until something raises
    // them.
    anim.AddLayer("playeraiming", 0.0f);
    anim.AddLayer("interaction", 0.0f);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    // The centre is half the height: 0.9 m up with a height of 1.8 m, the capsule spans 0 to 1.8
    // m, so the object's origin is at the feet. Change the two together or the model sinks or
    // floats.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    auto& body = o.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity: the body takes part in collision and trigger checks, but
    // physics forces do not move it.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    o.AddComponent<thirdperson::ThirdPersonController>();
    auto& punch = o.AddComponent<PunchController>();
    punch.genderIndex = genderIndex;
    // The skin is a child named after the model, for example "FemalePlayerBody", so it follows the
    // root that holds the collider and scripts.
    engine::Object& skin = engine::CreateObject(name + "Body", &o.transform());
    skin.AddComponent<engine::SkinnedMeshRenderer>();
    o.SetActive(false);  // the gameplay controller shows the live one
    return o;
}

// The model must exist first, because the camera keeps its transform as the target. Both follow
// cameras carry the MainCamera tag, so a lookup by that tag is only unambiguous while one of them
// is active.
engine::Object& MakeFollowCamera(engine::Scene& scene, const std::string& name, engine::Object& model) {
    engine::Object& o = scene.CreateObject(name);
    o.tag = "MainCamera";
    o.AddComponent<engine::Camera>();
    auto& follow = o.AddComponent<thirdperson::ThirdPersonCamera>();
    follow.target = model.transform();
    o.SetActive(false);
    return o;
}

}  // namespace

engine::Prefab EnemyBulletPrefab(float damage, bool enemy) {
    // Damage and side are captured by value, since the function runs after EnemyBulletPrefab has
    // returned. Each prefab thus keeps its own pair of values.
    return {"EnemyBullet", [damage, enemy](engine::Object& o) {
                auto& sphere = o.AddComponent<engine::SphereCollider>();
                sphere.SetRadius(0.1f);
                // A trigger reports overlaps without pushing what it touches, and gravity is off
                // below, so the bullet does not drop on its way.
                sphere.SetIsTrigger(true);
                auto& body = o.AddComponent<engine::Rigidbody>();
                body.SetUseGravity(false);
                auto& d = o.AddComponent<BulletDamage>();
                d.damage = damage;
                d.isEnemyBullet = enemy;
                o.AddComponent<BulletLife>();
            }};
}

// The steps depend on one another: cameras need the models, panels need the canvas, and
// AddScooterAndPhoneRig is handed the GameManager and canvas once the on-foot, car, pause and fail
// panels are in place.
GameplayRig BuildGameplayRig(engine::Scene& scene, const RigOptions& opt) {
    GameplayRig rig;
    if (opt.ground) {
        engine::Object& ground = scene.CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize({100.0f, 1.0f, 100.0f});
        // Half the 1 m thickness below zero puts the top face at y = 0. The box is centred on the
        // world origin, not on opt.spawn, so it reaches 50 m from the origin along x and z.
        box.SetCenter({0.0f, -0.5f, 0.0f});
        box.navArea = 0;
    }
    engine::Object& gmObj = scene.CreateObject("GameManager");
    auto& gm = gmObj.AddComponent<GameManager>();
    rig.gm = gm;

    engine::Object& female = MakePlayerModel(scene, "FemalePlayer", 0, opt.spawn);
    engine::Object& male = MakePlayerModel(scene, "MalePlayer", 1, opt.spawn);
    engine::Object& boyCam = MakeFollowCamera(scene, "boyCam", male);
    engine::Object& girlCam = MakeFollowCamera(scene, "girlCam", female);
    rig.male = male;
    rig.female = female;
    rig.boyCam = boyCam;
    rig.girlCam = girlCam;
    // Female first, then male: the index in this list equals the genderIndex given to each model
    // above.
    gm.players = {female, male};
    gm.malePlayer = male;
    gm.femalePlayer = female;
    gm.boyCam = boyCam;
    gm.girlCam = girlCam;
    gm.thirdPersonCameraBoy = boyCam.GetComponent<thirdperson::ThirdPersonCamera>();
    gm.thirdPersonCameraGril = girlCam.GetComponent<thirdperson::ThirdPersonCamera>();
    gm.maleMaterials = {engine::Material::Create("MaleSkin0"), engine::Material::Create("MaleSkin1")};
    gm.femaleMaterials = {engine::Material::Create("FemaleSkin0"), engine::Material::Create("FemaleSkin1")};
    gm.acidEffect = {"acidEffect", [](engine::Object& o) { o.AddComponent<engine::ParticleSystem>(); }};

    // HUD.
    engine::Object& canvas = MakeCanvas(scene, "Canvas");
    rig.canvas = canvas;
    engine::Transform& ct = canvas.transform();
    engine::Object& onFoot = MakePanel(ct, "playercanvas");
    gm.playercanvas = onFoot;
    // The button's object takes the method's name, and FillSeatHud later finds it under this panel
    // as "_pauseScreen".
    MakeButton(onFoot.transform(), &gm, "_pauseScreen");
    gm.healthFillImage = MakeImage(onFoot.transform(), "healthFillImage");
    gm.healthFillImage->type = engine::ImageType::Filled;
    // Buttons made with a null target get no handler here and need an explicit object name
    // instead. The ebutton below, for one, is bound to its handler in AddSeatTriggers.
    gm.riflegunbutton = MakeButton(onFoot.transform(), nullptr, "", {}, "riflegunbutton").object();
    gm.picktherifle = MakePanel(onFoot.transform(), "picktherifle", false);
    gm.aimbutton = MakeButton(onFoot.transform(), nullptr, "", {}, "aimbutton").object();
    gm.aimbutton->SetActive(false);
    gm.punchBtn = MakeButton(onFoot.transform(), nullptr, "", {}, "punchBtn").object();
    // Two fields differ only in case: punchBtn is the button's object, punchbtn is the Button
    // component on it.
    gm.punchbtn = gm.punchBtn->GetComponent<engine::Button>();
    gm.cursor = MakeImage(onFoot.transform(), "cursor").object();
    gm.cursor->SetActive(false);
    gm.phoneBtn = MakeButton(onFoot.transform(), nullptr, "", {}, "phoneBtn").object();
    gm.carEnterbutton = MakeButton(onFoot.transform(), nullptr, "", {}, "carEnterbutton").object();
    gm.carEnterbutton->SetActive(false);
    gm.ebutton = MakeButton(onFoot.transform(), nullptr, "", {}, "ebutton").object();
    gm.ebutton->SetActive(false);

    engine::Object& carHud = MakePanel(ct, "carcanvas", false);
    gm.carcanvas = carHud;
    // The car HUD is the car control panel itself: its buttons and its own pause button, so a pause
    // while driving hides it and the resume brings it back.
    gm.carcontrolsPanel = carHud;
    // A second pause button is needed because the on-foot one belongs to playercanvas and
    // disappears whenever that panel is hidden.
    MakeButton(carHud.transform(), &gm, "_pauseScreen");
    gm.exitcarbutton = MakeButton(carHud.transform(), nullptr, "", {}, "exitcarbutton").object();
    gm.carSpeedText = MakeText(carHud.transform(), "carSpeedText", "0");
    engine::Object& scooterHud = MakePanel(ct, "scootyCanvas", false);
    gm.scootyCanvas = scooterHud;
    gm.scootycontrols = scooterHud;  // likewise the scooter HUD

    engine::Object& pause = MakePanel(ct, "pauseScreen", false);
    gm.pauseScreen = pause;
    MakeButton(pause.transform(), &gm, "_resume");
    MakeButton(pause.transform(), &gm, "_restart");
    MakeButton(pause.transform(), &gm, "_home");
    engine::Object& fail = MakePanel(ct, "failscreen", false);
    gm.failscreen = fail;
    MakeButton(fail.transform(), &gm, "_restart");
    MakeButton(fail.transform(), &gm, "_home");
    AddScooterAndPhoneRig(scene, gm, ct, opt.spawn);
    gm.fadeImage = MakeImage(ct, "fadeImage", 0.0f);

    // The proxy NPC brains and the guide arrow follow; enemy bullets ignore its collider.
    engine::Object& proxy = scene.CreateObject("PlayerDetector_");
    // The proxy starts 1 m above the spawn point, about the middle of the 1.8 m capsule. With the
    // 0.5 m radius below, its sphere spans 0.5 to 1.5 m above the feet.
    proxy.transform().SetPosition(opt.spawn + engine::Vector3(0.0f, 1.0f, 0.0f));
    proxy.AddComponent<PlayerDetector_>();
    auto& sense = proxy.AddComponent<engine::SphereCollider>();
    sense.SetRadius(0.5f);
    sense.SetIsTrigger(true);
    rig.proxy = proxy;
    return rig;
}

}  // namespace content
