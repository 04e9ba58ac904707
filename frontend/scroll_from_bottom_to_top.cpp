/*
 * Drives the scroll position from a routine that starts anew on each enabling and skips its writes
 * when no scroll view was found.
 */
#include "frontend/scroll_from_bottom_to_top.h"

#include "frontend/smoothstep.h"

#include "engine/core/time.h"

void ScrollFromBottomToTop::OnEnable() {
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    routine_ = StartCoroutine(Scroll());
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0.0f);
}

void ScrollFromBottomToTop::OnDisable() { StopCoroutine(routine_); }

engine::Routine ScrollFromBottomToTop::Scroll() {
    co_await engine::NextFrame();
    co_await engine::WaitSeconds(0.7f);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0.0f);
    float t = 0.0f;
    // A duration of 0 or less skips the loop, and its division, and jumps straight to the top.
    while (t < duration) {
        t += engine::Time::deltaTime();
        if (scrollRect) scrollRect->SetVerticalNormalizedPosition(Smoothstep(t / duration));
        // Leaves without another wait, so the final position is set in the same frame.
        if (t >= duration) break;
        co_await engine::NextFrame();
    }
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}
