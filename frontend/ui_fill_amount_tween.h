// UIFillAmountTween: tweens its own image's fill to 1 over `duration` after `delay` with `ease`.
// Plays on its first frame (playOnStart), whenever enabled (playOnEnable) and by the bindable
// Play; Stop kills the running tween. Owns `tween`, which outlives a disabling.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/tween/tweening.h"
#include "engine/ui/image.h"

class UIFillAmountTween : public engine::Behaviour {
public:
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::OutQuad;
    float delay = 0.0f;
    bool playOnStart = true;
    bool playOnEnable = true;
    bool resetOnPlay = true;

    void Play();
    void Stop();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    engine::Ref<engine::Image> img;
    engine::Tween tween;
};
