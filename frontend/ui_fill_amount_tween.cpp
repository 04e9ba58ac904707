/*
 * Animates the fill from its current value, replacing the running tween on each Play.
 */
#include "frontend/ui_fill_amount_tween.h"

void UIFillAmountTween::Methods(engine::MethodTable& m) {
    m.add("Play", &UIFillAmountTween::Play);
    m.add("Stop", &UIFillAmountTween::Stop);
}

void UIFillAmountTween::Awake() { img = GetComponent<engine::Image>(); }

void UIFillAmountTween::OnEnable() {
    if (playOnEnable) Play();
}

void UIFillAmountTween::Start() {
    if (playOnStart) Play();
}

void UIFillAmountTween::Play() {
    if (!img) return;
    // Keeps two tweens from writing the same fill. With both play flags set, the first enabling
    // plays twice and the second call starts over.
    Stop();
    if (resetOnPlay) img->SetFillAmount(0.0f);
    // The lambdas hold this reference instead of `this` and test it at each use.
    engine::Ref<engine::Image> image = img;
    tween = engine::Tween::Float(
                *img, [image] { return image ? image->fillAmount() : 0.0f; },
                [image](float v) {
                    if (image) image->SetFillAmount(v);
                },
                1.0f, duration)
                .SetDelay(delay)
                .SetEase(ease);
}

void UIFillAmountTween::Stop() {
    if (tween.IsActive()) tween.Kill(false);
}
