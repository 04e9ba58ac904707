/*
 * Gives each player model of the gameplay rig its guns and punch parts, wires the HUD buttons to
 * them, and can place two targets to try them on. EquipPlayerWeapons runs EquipModel for a model
 * that has its camera, then binds the buttons. The rig's own buttons call GameManager methods by
 * name, while the two gun buttons look up the live player at the moment of the press. kPlayerLayer
 * ties models and aiming together: EquipModel puts a whole model on it and the rifle's raycastMask
 * leaves it out. Refs for parts that could not be built stay empty.
 */
#include "content/player_weapons.h"

#include "content/ui_helpers.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "gameplay/game_manager.h"
#include "npc/npc_ai.h"
#include "player/bullet_life.h"
#include "player/gun_mine.h"
#include "player/player_gun_controller.h"
#include "player/player_shooter.h"
#include "player/punch_detector.h"

#include <functional>

namespace content {

namespace {

// Walks the tree as it stands now, so a child attached after the call is not moved to the layer.
void SetLayerRecursive(engine::Object& o, int layer) {
    o.layer = layer;
    for (const auto& child : o.children()) SetLayerRecursive(*child, layer);
}

// A parameter the model already has is left as it is, so models that come with their own punch
// parameters can be equipped too.
void AddParameterIfMissing(engine::Animator& anim, const char* name, engine::AnimatorControllerParameterType type) {
    if (!anim.HasParameter(name)) anim.AddParameter(name, type);
}

// A muzzle child `forward` m ahead of the gun, with its flash.
engine::Object& MakeMuzzle(engine::Object& gun, float forward) {
    // The name is built from the gun's: "Rifle" gets "RifleMuzzle". As a child with a local
    // offset, the muzzle follows the gun when it moves or turns.
    engine::Object& muzzle = engine::CreateObject(gun.name + "Muzzle", &gun.transform());
    muzzle.transform().SetLocalPosition({0.0f, 0.0f, forward});
    auto& flash = muzzle.AddComponent<engine::ParticleSystem>();
    flash.main().playOnAwake = false;  // only the shots play it
    flash.main().loop = false;
    // Emission lasts 0.05 s and a particle lives 0.05 s, so without looping a flash is over about
    // 0.1 s after it starts.
    flash.main().duration = 0.05f;
    flash.main().startLifetime = 0.05f;
    return muzzle;
}

engine::Object& MakeRifle(engine::Object& model, engine::Camera& camera) {
    engine::Object& rifle = engine::CreateObject("Rifle", &model.transform());
    // The offset is local to the model. With the muzzle 0.6 m further on, shots leave 0.4 + 0.6 =
    // 1.0 m ahead of the model's origin and 1.3 m above it.
    rifle.transform().SetLocalPosition({0.25f, 1.3f, 0.4f});
    // The mesh is the rifle's first child: the skin controller paints it.
    engine::Object& mesh = engine::CreateObject("RifleMesh", &rifle.transform());
    auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create("RifleMaterial"));
    // Made after the mesh because child order counts: created earlier, the muzzle would take the
    // first place that the mesh needs.
    engine::Object& muzzle = MakeMuzzle(rifle, 0.6f);
    auto& shooter = rifle.AddComponent<PlayerShooter>();
    shooter.aimCamera = camera;
    shooter.firePoint = muzzle.transform();
    shooter.bulletPrefab = PlayerBulletPrefab();
    // The two layers are joined and then inverted, so the mask holds what the rays may hit:
    // everything but the player models and the ignore-raycast layer, where EquipPlayerWeapons puts
    // the rig's proxy.
    shooter.raycastMask = ~(engine::LayerMask::Of(kPlayerLayer) | engine::LayerMask::Of(engine::Physics::kIgnoreRaycastLayer));
    shooter.muzzleFlash = muzzle.GetComponent<engine::ParticleSystem>();
    shooter.applyDamageOnHit = true;
    return rifle;
}

// Follows the rifle's pattern without a mesh child. The muzzle ends up 0.35 + 0.3 = 0.65 m ahead
// of the model's origin.
engine::Object& MakeGunMine(engine::Object& model, engine::Camera& camera) {
    engine::Object& gun = engine::CreateObject("GunMine", &model.transform());
    gun.transform().SetLocalPosition({0.25f, 1.2f, 0.35f});
    engine::Object& muzzle = MakeMuzzle(gun, 0.3f);
    auto& mine = gun.AddComponent<Gun_Mine>();
    mine.ownerIsPlayer = true;
    mine.bulletPrefab = PlayerBulletPrefab();
    mine.firePoint = muzzle.transform();
    mine.playerCamera = camera;
    mine.muzzleFlash = muzzle.GetComponent<engine::ParticleSystem>();
    return gun;
}

// Without a Camera on cameraObject the model still gets its punch parameters and punchDetector,
// but no guns, and the returned refs are all empty. Each call adds new components and guns, so
// equip a model only once.
ModelGuns EquipModel(engine::Object& model, engine::Object& cameraObject) {
    ModelGuns out;
    if (auto* anim = model.GetComponent<engine::Animator>()) {
        AddParameterIfMissing(*anim, "PunchIndex", engine::AnimatorControllerParameterType::Float);
        AddParameterIfMissing(*anim, "PunchTrigger", engine::AnimatorControllerParameterType::Trigger);
    }
    model.AddComponent<punchDetector>();
    auto* camera = cameraObject.GetComponent<engine::Camera>();
    if (!camera) return out;
    engine::Object& rifle = MakeRifle(model, *camera);
    engine::Object& mine = MakeGunMine(model, *camera);
    auto& holder = model.AddComponent<PlayerGunController>();
    // The order sets the gun numbers: the rifle is 0 and the second gun is 1, as ModelGuns states.
    holder.guns = {rifle, mine};
    // Has to come after both guns are attached, since the walk reaches only children that exist.
    // This way the guns, the rifle's mesh and the muzzles share the model's layer.
    SetLayerRecursive(model, kPlayerLayer);
    out.holder = holder;
    out.rifle = rifle;
    out.mine = mine;
    out.shooter = rifle.GetComponent<PlayerShooter>();
    out.gunMine = mine.GetComponent<Gun_Mine>();
    return out;
}

// A missing object, or one without a Button, is skipped without an error, so a rig may leave out
// some of these buttons. The method is given as text, so a rename in GameManager has to be
// repeated in the calls below.
void Bind(const GameManager::ObjectRef& buttonObject, GameManager& gm, const char* method) {
    if (!buttonObject) return;
    if (auto* button = buttonObject->GetComponent<engine::Button>()) button->onClick.AddPersistentListener(gm, method);
}

// A HUD button that acts on whichever model is live when it is pressed.
engine::Button& LiveModelButton(engine::Transform& parent, GameManager& gm, const std::string& name,
                                std::function<void(engine::Transform&)> action) {
    // With no target and an empty method MakeButton binds nothing and uses `name` for the object,
    // which leaves the press to the listener added next.
    engine::Button& button = MakeButton(parent, nullptr, "", {}, name);
    button.onClick.AddListener(
        [action = std::move(action)] {
            // The player is read on each press instead of being captured, so the button follows a
            // change from one model to the other. With no manager or no player the press does
            // nothing.
            if (GameManager::instance && GameManager::instance->player) action(*GameManager::instance->player);
        },
        &gm);
    return button;
}

}  // namespace

// The prefab is a name plus a function that fits out the object it is given. The function captures
// nothing, so the rifle and the second gun can each hold their own prefab.
engine::Prefab PlayerBulletPrefab() {
    return {"PlayerBullet", [](engine::Object& o) {
                auto& sphere = o.AddComponent<engine::SphereCollider>();
                sphere.SetRadius(0.05f);
                // As a trigger the bullet reports overlaps but does not push what it touches.
                sphere.SetIsTrigger(true);
                auto& body = o.AddComponent<engine::Rigidbody>();
                body.SetUseGravity(false);
                o.AddComponent<BulletLife>();
            }};
}

// Each stage copes with gaps. Without a GameManager nothing is done, a model lacking its camera
// gets no weapons, and without playercanvas the three added buttons stay empty although models and
// rig buttons are ready. A second call on the same rig would add guns and listeners again.
PlayerWeapons EquipPlayerWeapons(GameplayRig& rig) {
    PlayerWeapons out;
    if (!rig.gm) return out;
    GameManager& gm = *rig.gm;
    if (rig.male && rig.boyCam) out.male = EquipModel(*rig.male, *rig.boyCam);
    if (rig.female && rig.girlCam) out.female = EquipModel(*rig.female, *rig.girlCam);
    if (rig.proxy) rig.proxy->layer = engine::Physics::kIgnoreRaycastLayer;
    // The same two layers as in MakeRifle, but not inverted: this field lists the layers to leave
    // out, the rifle's mask those to hit. Change both together.
    gm.raycastIgnoreLayers = static_cast<int>(
        (engine::LayerMask::Of(kPlayerLayer) | engine::LayerMask::Of(engine::Physics::kIgnoreRaycastLayer)).value);

    Bind(gm.riflegunbutton, gm, "_weaponbuttonclicked");
    Bind(gm.aimbutton, gm, "_AimbuttonClicked");
    Bind(gm.punchBtn, gm, "_punchBtnClicked");
    if (!gm.playercanvas) return out;
    engine::Transform& hud = gm.playercanvas->transform();
    out.fireButton = MakeButton(hud, &gm, "Fire", {}, "fireBtn");
    out.nextGunButton = LiveModelButton(hud, gm, "nextGunBtn", [](engine::Transform& player) {
        if (auto* holder = player.GetComponent<PlayerGunController>()) holder->NextGun();
    });
    out.gunMineButton = LiveModelButton(hud, gm, "gunMineBtn", [](engine::Transform& player) {
        // Gun_Mine sits on a child of the model, so the search goes down the tree, whereas
        // PlayerGunController above is on the model itself. If none is found, the press does
        // nothing.
        if (auto* mine = player.GetComponentInChildren<Gun_Mine>()) mine->Fire();
    });
    return out;
}

// With `spawn` at the origin and the default distance, the NPC stands at (0, 0, 5), turned 180
// degrees to look back at the player, and the pedestrian at (-0.55, 0, 0).
WeaponTargets AddWeaponTargets(engine::Scene& scene, const engine::Vector3& spawn, float npcDistance) {
    WeaponTargets out;
    const engine::Vector3 npcAt = spawn + engine::Vector3(0.0f, 0.0f, npcDistance);
    engine::Object& spot = scene.CreateObject("WeaponTargetSpot");
    spot.transform().SetPosition(npcAt);
    engine::Object& npc = scene.CreateObject("WeaponTargetNPC");
    npc.transform().SetPositionAndRotation(npcAt, engine::math::Euler(0.0f, 180.0f, 0.0f));
    auto& anim = npc.AddComponent<engine::Animator>();
    anim.AddLayer("Base Layer", 1.0f);
    // At weight 0 the aiming layer has no effect on the pose until its weight is raised.
    anim.AddLayer("playeraiming", 0.0f);
    anim.AddParameter("hit", engine::AnimatorControllerParameterType::Trigger);
    anim.AddParameter("Die", engine::AnimatorControllerParameterType::Trigger);
    auto& body = npc.AddComponent<engine::CapsuleCollider>();
    // A 1.8 m capsule centred at 0.9 m reaches from the feet at 0 to 1.8 m; the pedestrian's
    // capsule is placed the same way.
    body.SetCenter({0.0f, 0.9f, 0.0f});
    body.SetRadius(0.4f);
    body.SetHeight(1.8f);
    auto& brain = npc.AddComponent<NPC_AI>();
    brain.canShoot = false;
    brain.canDriveCar = false;
    // The only waypoint is the NPC's own starting place. It is a separate object, so it stays put
    // if the NPC moves.
    brain.waypoints = {spot.transform()};
    out.npc = brain;

    engine::Object& ped = scene.CreateObject("PunchPed");
    ped.tag = "ped";
    // With a radius of 0.3 m the near side of the capsule is 0.55 - 0.3 = 0.25 m from the spawn
    // point, close enough to touch a player standing there.
    ped.transform().SetPosition(spawn + engine::Vector3(-0.55f, 0.0f, 0.0f));
    auto& pedAnim = ped.AddComponent<engine::Animator>();
    pedAnim.AddParameter("hit", engine::AnimatorControllerParameterType::Trigger);
    auto& pedBody = ped.AddComponent<engine::CapsuleCollider>();
    pedBody.SetCenter({0.0f, 0.9f, 0.0f});
    pedBody.SetRadius(0.3f);
    pedBody.SetHeight(1.8f);
    // A body keeps the pedestrian out of the navigation bake; the agent carries it and its collider.
    auto& pedRigidbody = ped.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is not moved by physics forces, so it does not work
    // against the agent.
    pedRigidbody.SetIsKinematic(true);
    pedRigidbody.SetUseGravity(false);
    auto& agent = ped.AddComponent<engine::NavMeshAgent>();
    agent.speed = 3.5f;
    agent.radius = 0.3f;
    out.ped = ped;
    return out;
}

}  // namespace content
