/*
 * Routes every start through StartFill, which resets the shared timer and launches the routine
 * that advances it.
 */
#include "frontend/smooth_image_fill.h"

#include "frontend/smoothstep.h"

#include "engine/core/time.h"

void SmoothImageFill::Methods(engine::MethodTable& m) { m.add("StartFill", &SmoothImageFill::StartFill); }

void SmoothImageFill::Awake() { img = GetComponent<engine::Image>(); }

void SmoothImageFill::OnEnable() {
    if (playOnEnable) StartFill();
}

void SmoothImageFill::Start() {
    // Start runs once, so in this mode later enablings do not refill the image.
    if (!playOnEnable) StartFill();
}

void SmoothImageFill::OnDisable() { StopCoroutine(routine_); }

void SmoothImageFill::StartFill() {
    if (!img) return;
    // Two routines would both advance `timer` and fill too fast.
    StopCoroutine(routine_);
    timer = 0.0f;
    img->SetFillAmount(0.0f);
    routine_ = StartCoroutine(Fill());
}

engine::Routine SmoothImageFill::Fill() {
    while (timer < fillDuration) {
        timer += engine::Time::deltaTime();
        if (img) img->SetFillAmount(Smoothstep(timer / fillDuration));
        co_await engine::NextFrame();
    }
    // Also completes the fill when fillDuration is 0 and the loop never runs.
    if (img) img->SetFillAmount(1.0f);
}
