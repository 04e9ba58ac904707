// PunchController: sits on each player model. On its first frame it announces the model as the
// live player through the static event OnPlayerEnable (transform, genderIndex: 1 male, 0 female),
// once per component life and only when someone listens. The punch itself uses controller,
// animator and prevspeed.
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
    int genderIndex = 0;
    engine::Ref<thirdperson::ThirdPersonController> controller;
    engine::Ref<engine::Animator> animator;
    float prevspeed = 0.0f;
    static inline engine::Event<engine::Transform&, int> OnPlayerEnable;

    bool announced() const { return announced_; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool announced_ = false;
};
