/*
 * Runs the emote panel around a preview model that exists only between opening and closing. The
 * player announcement stores which character is live, and opening the panel uses that to hide the
 * live model and pick the prefab and camera. Emote buttons then fire triggers on the preview's
 * animator, directly when unlocked or from the ad's reward callback when not.
 */
#include "player/animation_manager.h"

#include "AdsScipts/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "frontend/sfx_manager.h"
#include "player/punch_controller.h"

#include <algorithm>
#include <string>

void AnimationManager::Methods(engine::MethodTable& m) {
    m.add("OpenPanel", &AnimationManager::OpenPanel);
    m.add("ClosePanel", &AnimationManager::ClosePanel);
    m.add("PlayAnim", &AnimationManager::PlayAnim);
}

void AnimationManager::Start() {
    PunchController::OnPlayerEnable.add(this, &AnimationManager::PunchController_OnPlayerEnable);
    // The lock icons' visibility at scene start is scene data: they are not refreshed here.
    animUnlocked.assign(btnLockVisuals.size(), false);
    std::fill_n(animUnlocked.begin(), std::min<size_t>(kFreeEmotes, animUnlocked.size()), true);
}

void AnimationManager::OnDestroy() {
    PunchController::OnPlayerEnable.remove(this, &AnimationManager::PunchController_OnPlayerEnable);
}

void AnimationManager::PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex) {
    // Only stored: a preview already standing stays as it is until the next OpenPanel.
    player = character;
    currentPlayer = genderIndex;
}

void AnimationManager::PlayClick() {
    if (SFX_Manager::Instance) SFX_Manager::Instance->PlayClickSound();
}

void AnimationManager::OpenPanel() {
    PlayClick();
    if (animationPanel) animationPanel->SetActive(true);
    hidden_.Hide(player);
    CreatePreview();
}

void AnimationManager::ClosePanel() {
    PlayClick();
    if (animationPanel) animationPanel->SetActive(false);
    hidden_.Show();
    DestroyPreview();
}

void AnimationManager::CreatePreview() {
    // Opening twice without closing must not leave two previews. It also leaves the animator empty
    // if the check below returns early, so PlayAnim then warns and stops.
    DestroyPreview();
    const bool boy = currentPlayer != 0;
    const engine::Ref<engine::Transform>& cam = boy ? boyCamTransform : girlCamTransform;
    const engine::Prefab& prefab = boy ? boyPrefab : girlPrefab;
    if (!cam || !prefab) {
        engine::Log::Warning("Prefab or Camera Transform missing!");
        return;
    }
    engine::Object& preview = preview_stage::SpawnPreview(prefab, *cam, spawnOffset);
    currentInstance = preview;
    currentAnimator = preview.GetComponent<engine::Animator>();
    if (!currentAnimator) engine::Log::Warning("Animator not found on spawned character!");
}

void AnimationManager::DestroyPreview() {
    if (currentInstance) engine::Destroy(*currentInstance);
    // Both refs are cleared at once so that no later trigger goes to the removed preview.
    currentInstance.reset();
    currentAnimator.reset();
}

void AnimationManager::FireTrigger(int index) {
    if (currentAnimator) currentAnimator->SetTrigger(std::to_string(index));
}

void AnimationManager::PlayAnim(int index) {
    if (!currentAnimator) {
        engine::Log::Warning("Animator is null!");
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= animUnlocked.size()) return;
    const auto i = static_cast<size_t>(index);
    if (animUnlocked[i]) {
        FireTrigger(index);
        return;
    }
    if (!AdsManager::instance) return;
    // The reward runs later, when this component may be gone, so the callback holds a Ref and
    // tests it before touching any member.
    engine::Ref<AnimationManager> self(this);
    AdsManager::instance->ShowInterstitial(AdsManager::BindReward(*this, [self, i, index] {
        if (!self) return;
        if (i < self->animUnlocked.size()) self->animUnlocked[i] = true;
        if (i < self->btnLockVisuals.size() && self->btnLockVisuals[i]) self->btnLockVisuals[i]->SetActive(false);
        // Whichever preview stands when the ad closes; with none the emote is unlocked all the same.
        self->FireTrigger(index);
    }));
}
