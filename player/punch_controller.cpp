#include "player/punch_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/button.h"
#include "gameplay/game_manager.h"
#include "packages/third_person/third_person_controller.h"

namespace {

void SetPunchButton(bool interactable) {
    if (GameManager::instance && GameManager::instance->punchbtn)
        GameManager::instance->punchbtn->SetInteractable(interactable);
}

}  // namespace

void PunchController::Methods(engine::MethodTable& m) { m.add("Punch", &PunchController::Punch); }

void PunchController::Awake() {
    if (!controller) controller = GetComponent<thirdperson::ThirdPersonController>();
    if (!animator) animator = GetComponent<engine::Animator>();
}

void PunchController::Start() {
    if (announced_) return;
    announced_ = true;
    if (OnPlayerEnable.hasListeners()) OnPlayerEnable.raise(transform(), genderIndex);
}

void PunchController::Punch() {
    // A second punch would save the frozen speed 0 as the speed to restore.
    if (punching_) return;
    if (animator) {
        animator->SetFloat("PunchIndex", static_cast<float>(engine::Random::Range(0, 4)));
        animator->SetTrigger("PunchTrigger");
    }
    if (controller) prevspeed = controller->runningSpeed;
    SetPunchButton(false);
    punching_ = true;
    freeze_ = StartCoroutine(Freeze());
    // An inactive model starts no routine: do not leave the button locked.
    if (!freeze_.running() && punching_) EndPunch();
}

engine::Routine PunchController::Freeze() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->isinPED) {
        engine::Log::Info("player hitting PED");
        engine::Ref<engine::Object> ped = gm->whichpedhitting;
        if (ped) {
            if (auto* agent = ped->GetComponent<engine::NavMeshAgent>()) agent->speed = 0.0f;
            if (auto* pedAnimator = ped->GetComponent<engine::Animator>()) pedAnimator->SetTrigger("hit");
            staggered_ = ped;
        }
        co_await engine::WaitSeconds(kStaggerSeconds);
        ReleasePedestrian(staggered_);
        staggered_.reset();
    }
    if (controller) controller->runningSpeed = 0.0f;
    co_await engine::WaitSeconds(kFreezeSeconds);
    EndPunch();
}

void PunchController::ReleasePedestrian(const engine::Ref<engine::Object>& ped) {
    if (!ped) return;
    if (auto* agent = ped->GetComponent<engine::NavMeshAgent>()) agent->speed = kPedSpeedAfterHit;
}

void PunchController::EndPunch() {
    punching_ = false;
    if (controller) controller->runningSpeed = prevspeed;
    SetPunchButton(true);
}

void PunchController::OnDisable() {
    if (!punching_) return;
    // Sitting down, boarding a vehicle or a panel may switch the model off mid-punch; the routine
    // dies with it, so finish its work here instead of leaving the player frozen.
    freeze_.Stop();
    ReleasePedestrian(staggered_);
    staggered_.reset();
    EndPunch();
}
