// GameManager: the rifle's draw, aim, holster and fire buttons, the punch button and the
// pedestrian contact the punch reads.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweening.h"
#include "gameplay/game_manager.h"
#include "gameplay/scene_refs.h"
#include "packages/third_person/third_person_camera.h"
#include "player/player_gun_controller.h"
#include "player/punch_controller.h"

namespace {

using gameplay::SetActiveIf;

constexpr float kShoulderOffset = 0.25f;  // m: follow camera's right offset while aiming
constexpr float kOffsetSeconds = 0.3f;

thirdperson::ThirdPersonCamera* FollowCameraOf(const GameManager::ObjectRef& cameraObject) {
    return cameraObject ? cameraObject->GetComponent<thirdperson::ThirdPersonCamera>() : nullptr;
}

PlayerGunController* GunHolderOf(const engine::Ref<engine::Transform>& player) {
    return player ? player->GetComponent<PlayerGunController>() : nullptr;
}

// Tweens the follow camera's shoulder offset; nothing without a camera.
void TweenShoulder(const engine::Ref<thirdperson::ThirdPersonCamera>& cam, float to) {
    if (!cam) return;
    engine::Ref<thirdperson::ThirdPersonCamera> c = cam;
    engine::Tween::Float(
        c, [c] { return c ? c->rightOffset : 0.0f; },
        [c](float v) {
            if (c) c->rightOffset = v;
        },
        to, kOffsetSeconds);
}

// The draw: hint off, "pickrifle" stored, aiming, crosshair on, punch off, aim button on, rifle out.
void DrawRifle(GameManager& gm) {
    gm.ResetRifleUI();
    engine::PlayerPrefs::SetInt("pickrifle", 1);
    gm.isAiming = true;
    SetActiveIf(gm.cursor, true);
    SetActiveIf(gm.punchBtn, false);
    gm._AimbuttonClicked();
    SetActiveIf(gm.aimbutton, true);
    if (auto* holder = GunHolderOf(gm.player)) holder->EquipGun(0);
}

void HolsterRifle(GameManager& gm, PlayerGunController& holder) {
    gm.isAiming = false;
    SetActiveIf(gm.cursor, false);
    SetActiveIf(gm.punchBtn, true);
    SetActiveIf(gm.aimbutton, false);
    holder.UnequipGun();
    if (!gm.animator) return;
    const int layer = gm.animator->GetLayerIndex("playeraiming");
    if (layer < 0) {
        engine::Log::Warning("PlayerAiming layer not found!");
        return;
    }
    gm.animator->SetLayerWeight(layer, 0.0f);
    TweenShoulder(gm.cam, 0.0f);
}

}  // namespace

void GameManager::_AimbuttonClicked() {
    if (!player) return;
    cam = FollowCameraOf(playercamera);
    animator = player->GetComponent<engine::Animator>();
    if (!animator) return;
    const int layer = animator->GetLayerIndex("playeraiming");
    if (layer < 0) {
        engine::Log::Info("PlayerAiming layer not found!");
        return;
    }
    animator->SetLayerWeight(layer, 1.0f);
    TweenShoulder(cam, kShoulderOffset);
    isAiming = true;
    if (debug) engine::Log::Info("Player Just roatated toward aim");
}

void GameManager::_weaponbuttonclicked() {
    cam = FollowCameraOf(playercamera);
    PlayerGunController* holder = GunHolderOf(player);
    if (!holder) return;
    if (!holder->isquiped) {
        DrawRifle(*this);
    } else {
        HolsterRifle(*this, *holder);
    }
}

void GameManager::equipWeaponAftercar() { DrawRifle(*this); }

void GameManager::Fire() {
    if (!GunHolderOf(player)) return;
    if (!isAiming) _AimbuttonClicked();
    // The aim touches nothing but this controller's fields and the animator, so the holder stands.
    if (auto* holder = GunHolderOf(player)) holder->FireCurrentGun();
}

void GameManager::_punchBtnClicked() {
    if (!player) return;
    if (auto* punch = player->GetComponent<PunchController>()) punch->Punch();
}

void GameManager::setisinped(bool value, const ObjectRef& ped) {
    isinPED = value;
    whichpedhitting = ped;
}
