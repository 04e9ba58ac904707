// GameManager: the player's health, death and the impact of enemy bullets; the rifle hint.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "gameplay/game_manager.h"
#include "packages/third_person/third_person_controller.h"

void GameManager::PlayerTakeDamage(float damage) {
    if (currentHealth == 0.0f) return;
    currentHealth = std::max(0.0f, currentHealth - damage);
    UpdateHealthUI();
    if (currentHealth <= 0.0f) PlayerDie();
}

void GameManager::UpdateHealthUI() {
    if (!healthFillImage) return;
    // A non-positive full health shows an empty bar instead of dividing by zero.
    healthFillImage->SetFillAmount(maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f);
}

void GameManager::PlayerDie() {
    engine::Log::Info("PLAYER DEAD");
    if (!player) return;
    // Other components read the flag to stop firing, so it is set with or without an animator.
    isdeadPlayer = true;
    if (playercanvas) playercanvas->SetActive(false);
    engine::Object& body = player->object();
    if (auto* anim = body.GetComponent<engine::Animator>()) {
        int aiming = anim->GetLayerIndex("playeraiming");
        if (aiming >= 0) anim->SetLayerWeight(aiming, 0.0f);
        int interaction = anim->GetLayerIndex("interaction");
        if (interaction >= 0) anim->SetLayerWeight(interaction, 0.0f);
        anim->SetTrigger("Die");
    }
    if (auto* controller = body.GetComponent<thirdperson::ThirdPersonController>()) controller->SetEnabled(false);
    Invoke("failscreenon", 3.5f);
}

void GameManager::BulletDamage_OnBulletHitSomething(engine::Vector3 point, engine::Object& bullet) {
    engine::Log::Info("Hit Effect should Spawn");
    if (acidEffect) {
        engine::Object& effect = engine::Instantiate(acidEffect, point, engine::math::Identity());
        engine::Destroy(effect, 3.0f);
    }
    engine::Destroy(bullet);
}

void GameManager::ResetRifleUI() {
    if (riflegunbutton) {
        engine::tween::Kill(riflegunbutton->transform(), false);
        riflegunbutton->transform().SetLocalScale(engine::Vector3(1.0f));
    }
    if (picktherifle) picktherifle->SetActive(false);
}
