#include "player/punch_controller.h"

#include "engine/anim/animator.h"
#include "packages/third_person/third_person_controller.h"

void PunchController::Awake() {
    if (!controller) controller = GetComponent<thirdperson::ThirdPersonController>();
    if (!animator) animator = GetComponent<engine::Animator>();
}

void PunchController::Start() {
    if (announced_) return;
    announced_ = true;
    if (OnPlayerEnable.hasListeners()) OnPlayerEnable.raise(transform(), genderIndex);
}
