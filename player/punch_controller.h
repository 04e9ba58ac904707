// PunchController: sits on each player model. On its first frame it announces the model as the
// live player through the static event OnPlayerEnable (transform, genderIndex: 1 male, 0 female),
// once per component life and only when someone listens. Punch plays a punch animation, locks
// GameManager::punchbtn and runs the freeze routine (running speed 0 for 1.5 s, after staggering
// a touched pedestrian for 0.5 s); a deactivation mid-punch restores what the routine would have.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
}
namespace thirdperson {
class ThirdPersonController;
}

class PunchController : public engine::Behaviour {
public:
    static constexpr float kStaggerSeconds = 0.5f;  // the pedestrian stands still
    static constexpr float kFreezeSeconds = 1.5f;   // the player stands still
    static constexpr float kPedSpeedAfterHit = 1.5f;  // m/s

    int genderIndex = 0;
    engine::Ref<thirdperson::ThirdPersonController> controller;
    engine::Ref<engine::Animator> animator;
    float prevspeed = 0.0f;
    static inline engine::Event<engine::Transform&, int> OnPlayerEnable;

    bool announced() const { return announced_; }
    bool punching() const { return punching_; }

    // One punch; ignored while a punch runs.
    void Punch();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Freeze();
    void EndPunch();
    static void ReleasePedestrian(const engine::Ref<engine::Object>& ped);

    bool announced_ = false;
    bool punching_ = false;
    engine::Ref<engine::Object> staggered_;  // the pedestrian held still, until its speed is restored
    engine::RoutineHandle freeze_;
};
