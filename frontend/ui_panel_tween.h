// UIPanelTween: a configurable one-shot or looping tween of its own UI object (anchored position,
// scale, local rotation, alpha, punch scale, anchored shake or size delta). Owns currentTween,
// killed when disabled. Plays when enabled (playOnEnable), on its button's click
// (playOnButtonClick) or by the bindable calls Play, PlayBackwards, Stop and Restart; fires
// onComplete when a tween completes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/tween/tweening.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_event.h"

class UIPanelTween : public engine::Behaviour {
public:
    enum AnimationType : int {
        MoveAnchored = 0,
        Scale = 1,
        RotateLocal = 2,
        Fade = 3,
        Color = 4,
        PunchScale = 5,
        ShakePosition = 6,
        SizeDelta = 7,
    };

    AnimationType animation = Scale;
    bool playOnEnable = false;
    bool useFrom = false;
    float delay = 0.0f;
    float duration = 0.5f;
    bool restartOnPlay = true;
    engine::Vector3 endValue{1.0f, 1.0f, 1.0f};
    engine::Vector3 startValue{0.0f, 0.0f, 0.0f};  // zero: the current value
    int loops = 0;
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Ease ease = engine::Ease::OutQuad;
    bool infiniteLoop = false;
    bool isRelative = false;
    engine::SceneEvent onComplete;
    bool playOnButtonClick = false;

    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Tween currentTween;

    void Play();
    void PlayBackwards();
    void Stop();
    void Restart();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween Build();
    engine::Tween BuildMove();
    engine::Tween BuildScale();
    engine::Tween BuildRotate();
    engine::Tween BuildFade();
    engine::Tween BuildPunch();
    engine::Tween BuildShake();
    engine::Tween BuildSizeDelta();
    void KillRunning();
};
