/*
 * Plays one tween on this object, of the kind that `animation` selects. Play deals with a tween
 * already running, has Build make a new one, then adds delay, ease, loops and the completion event
 * before starting it. The builders apply startValue at once where it counts, so the object jumps
 * there even before the delay has passed. They return an empty tween when a needed component is
 * missing, and Play then starts nothing.
 */
#include "frontend/ui_panel_tween.h"

#include "engine/core/log.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"

namespace {

// Compares the squared length, so vectors shorter than about 0.00001 count as zero. The builders
// take a zero vector as "not set".
bool IsZero(const engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 9.99999944e-11f; }

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

}  // namespace

void UIPanelTween::Methods(engine::MethodTable& m) {
    m.add("Play", &UIPanelTween::Play);
    m.add("PlayBackwards", &UIPanelTween::PlayBackwards);
    m.add("Stop", &UIPanelTween::Stop);
    m.add("Restart", &UIPanelTween::Restart);
}

void UIPanelTween::Awake() {
    rt = GetComponent<engine::RectTransform>();
    graphic = GetComponent<engine::Graphic>();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!playOnButtonClick) return;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { Play(); }, this);
}

void UIPanelTween::OnEnable() {
    if (playOnEnable) Play();
}

void UIPanelTween::OnDisable() { KillRunning(); }

void UIPanelTween::KillRunning() {
    if (currentTween.IsActive()) currentTween.Kill(false);
}

void UIPanelTween::Play() {
    if (currentTween.IsActive()) {
        // Without restartOnPlay, a call during an active tween is ignored and that tween carries
        // on.
        if (!restartOnPlay) return;
        currentTween.Kill(false);
    }
    engine::Tween t = Build();
    if (!t) return;
    t.SetDelay(delay).SetEase(ease).SetLink(*this);
    currentTween = t;
    // infiniteLoop wins over `loops`; a `loops` of 0 leaves the tween's own default.
    if (infiniteLoop) t.SetLoops(-1, loopType);
    else if (loops != 0) t.SetLoops(loops, loopType);
    t.OnComplete([this] { onComplete.Invoke(); });
    t.Play();
}

void UIPanelTween::PlayBackwards() {
    // Reversing needs an existing tween, so one is started first. The second check covers a Play
    // that built nothing.
    if (!currentTween.IsActive()) {
        Play();
        if (!currentTween.IsActive()) return;
    }
    currentTween.PlayBackwards();
}

void UIPanelTween::Stop() {
    KillRunning();
    // Unlike KillRunning, this also lets go of the handle.
    currentTween.reset();
}

void UIPanelTween::Restart() {
    Stop();
    Play();
}

engine::Tween UIPanelTween::Build() {
    switch (animation) {
        case MoveAnchored: return BuildMove();
        case Scale: return BuildScale();
        case RotateLocal: return BuildRotate();
        case Fade: return BuildFade();
        case PunchScale: return BuildPunch();
        case ShakePosition: return BuildShake();
        case SizeDelta: return BuildSizeDelta();
        default: break;
    }
    engine::LogWarning("UIPanelTween: Unsupported animation type.");
    return {};
}

engine::Tween UIPanelTween::BuildMove() {
    if (!rt) return {};
    if (useFrom && !IsZero(startValue)) rt->SetAnchoredPosition(XY(startValue));
    // endValue is an offset only when isRelative is set and useFrom is not. From x = 100 with an
    // endValue x of 50, a relative move ends at 150, any other at 50.
    return engine::tween::DOAnchorPos(*rt, XY(endValue), duration, false).SetRelative(isRelative && !useFrom);
}

engine::Tween UIPanelTween::BuildScale() {
    engine::Transform& tr = transform();
    if (useFrom && !IsZero(startValue)) tr.SetLocalScale(startValue);
    return engine::tween::DOScale(tr, endValue, duration).SetRelative(isRelative && !useFrom);
}

engine::Tween UIPanelTween::BuildRotate() {
    engine::Transform& tr = transform();
    if (useFrom && !IsZero(startValue)) tr.SetLocalEulerAngles(startValue);
    return engine::tween::DOLocalRotate(tr, endValue, duration, engine::RotateMode::Fast)
        .SetRelative(isRelative && !useFrom);
}

engine::Tween UIPanelTween::BuildFade() {
    // Alpha travels in z, but the test covers the whole vector: (0, 0, 0) leaves the current
    // alpha, while (1, 0, 0) sets it to 0.
    const bool from = useFrom && !IsZero(startValue);
    if (graphic) {
        if (from) graphic->SetAlpha(startValue.z);
        return engine::tween::DOFade(*graphic, endValue.z, duration).SetRelative(isRelative && !useFrom);
    }
    // Without a graphic the fade needs a canvas group; one added here is kept for later plays.
    if (!canvasGroup) canvasGroup = object().AddComponent<engine::CanvasGroup>();
    if (!canvasGroup) return {};
    if (from) canvasGroup->SetAlpha(startValue.z);
    return engine::tween::DOFade(*canvasGroup, endValue.z, duration).SetRelative(isRelative && !useFrom);
}

engine::Tween UIPanelTween::BuildPunch() {
    // A zero punch would move nothing, so it is replaced by 0.25 on each axis.
    const engine::Vector3 punch = IsZero(endValue) ? engine::Vector3(0.25f, 0.25f, 0.25f) : endValue;
    return engine::tween::DOPunchScale(transform(), punch, duration, 10, 1.0f);
}

engine::Tween UIPanelTween::BuildShake() {
    if (!rt) return {};
    // A zero endValue likewise falls back to a strength of 10 on both axes.
    const engine::Vector2 strength = IsZero(endValue) ? engine::Vector2(10.0f, 10.0f) : XY(endValue);
    return engine::tween::DOShakeAnchorPos(*rt, duration, strength, 10, 90.0f, false, true);
}

engine::Tween UIPanelTween::BuildSizeDelta() {
    if (!rt) return {};
    if (useFrom && !IsZero(startValue)) rt->SetSizeDelta(XY(startValue));
    return engine::tween::DOSizeDelta(*rt, XY(endValue), duration, false).SetRelative(isRelative && !useFrom);
}
