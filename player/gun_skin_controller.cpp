/*
 * ApplySkin looks up the live player's rifle on each call, then sets the chosen texture on its
 * renderer's material. Each link from GameManager to the gun's child is checked, so a missing one
 * ends the call quietly.
 */
#include "player/gun_skin_controller.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "gameplay/game_manager.h"
#include "player/player_gun_controller.h"

void GunSkinController::Methods(engine::MethodTable& m) { m.add("ApplySkin", &GunSkinController::ApplySkin); }

namespace {

// The first child of the live model's gun 0, or nullptr when any link is missing.
engine::Transform* RifleFirstChild() {
    if (!GameManager::instance || !GameManager::instance->player) return nullptr;
    auto* holder = GameManager::instance->player->GetComponent<PlayerGunController>();
    if (!holder || holder->guns.empty() || !holder->guns[0]) return nullptr;
    engine::Transform& rifle = holder->guns[0]->transform();
    return rifle.childCount() > 0 ? rifle.GetChild(0) : nullptr;
}

}  // namespace

void GunSkinController::ApplySkin(int index) {
    // Set before the checks, so it holds even when no skin is applied.
    if (GameManager::instance) GameManager::instance->wasAimingBeforeVehicle = true;
    engine::Transform* child = RifleFirstChild();
    if (!child) return;
    gunRenderer = child->GetComponent<engine::MeshRenderer>();
    // gunRenderer has already been updated when a bad index returns here.
    if (gunTextures.empty() || index < 0 || index >= static_cast<int>(gunTextures.size())) return;
    // Reached only when the rifle has a child but that child has no MeshRenderer.
    if (!gunRenderer) gunRenderer = GetComponentInChildren<engine::Renderer>();
    if (gunRenderer) {
        if (auto material = gunRenderer->material()) material->SetTexture(textureProperty, gunTextures[static_cast<size_t>(index)]);
    }
    engine::LogInfo("Gun Skin Applied → Index: {}", index);
}
