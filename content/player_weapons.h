// The player's weapons for scene 2 and for tests: on each player model of the gameplay rig a gun
// holder with the rifle (PlayerShooter, muzzle flash, bullets) and the turn-and-shoot gun
// (Gun_Mine), the punchDetector and the punch parameters of the animator; the rig's weapon, aim
// and punch buttons bound to GameManager, plus a fire button, a next-gun button and the second
// gun's fire button. Also a demo target NPC and a pedestrian to punch.
#pragma once

#include "content/gameplay_rig.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {
class Button;
}
class Gun_Mine;
class NPC_AI;
class PlayerGunController;
class PlayerShooter;

namespace content {

// The player models' layer: the guns' aim rays leave it out, so they never hit the player.
constexpr int kPlayerLayer = 8;

struct ModelGuns {
    engine::Ref<PlayerGunController> holder;
    engine::Ref<engine::Object> rifle, mine;  // guns 0 and 1
    engine::Ref<PlayerShooter> shooter;
    engine::Ref<Gun_Mine> gunMine;
};

struct PlayerWeapons {
    ModelGuns male, female;
    // On the on-foot HUD: "fireBtn" (GameManager::Fire), "nextGunBtn" (the live model's
    // PlayerGunController::NextGun), "gunMineBtn" (the live model's shown Gun_Mine::Fire).
    engine::Ref<engine::Button> fireButton, nextGunButton, gunMineButton;
};

// The player's visual bullet: a small trigger sphere with a body without gravity, gone after 7 s.
engine::Prefab PlayerBulletPrefab();

// Equips both models of `rig` and binds the buttons. Call while the scene is being built.
PlayerWeapons EquipPlayerWeapons(GameplayRig& rig);

struct WeaponTargets {
    engine::Ref<NPC_AI> npc;            // "WeaponTargetNPC": unarmed, stands still, 100 health
    engine::Ref<engine::Object> ped;    // "PunchPed": tagged "ped", touching the player at spawn
};

// A target NPC `npcDistance` m north of `spawn` (in the centre of the follow camera's view) and a
// pedestrian standing against the player's left side.
WeaponTargets AddWeaponTargets(engine::Scene& scene, const engine::Vector3& spawn, float npcDistance = 5.0f);

}  // namespace content
