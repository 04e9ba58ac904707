/*
 * Implements the state changes behind UI controls. Pointer clicks on buttons and toggles pass
 * through AcceptsClicks first, while the value setters can be called directly, whatever the
 * interactable state. Setters that notify store the new value before invoking listeners and stay
 * silent when nothing changed.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <cmath>

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Object* o = &object(); o; o = o->parentObject()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group neither blocks clicks nor stops the climb.
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // The break waits until all groups on this object are checked, since a later one may
            // still block.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// ---- Button ----

void Button::OnPointerClick(const PointerEventData&) { Press(); }

bool Button::Press() {
    if (!AcceptsClicks()) {
        ++refused_;
        return false;
    }
    ++clicks_;
    onClick.Invoke();
    return true;
}

// ---- Toggle ----

void Toggle::Apply(bool value) {
    on_ = value;
    if (Graphic* g = graphic.get()) g->object().SetActive(value);
}

void Toggle::SetIsOn(bool value) {
    if (value == on_) return;
    // Stored before the event, so a listener that sets the same value again returns early instead
    // of recursing.
    Apply(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (AcceptsClicks()) SetIsOn(!on_);
}

// ---- Slider ----

float Slider::Fit(float v) const {
    // The bounds are ordered here, so a reversed range such as 10 to 0 still clamps properly.
    v = math::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) return;
    float next = Fit(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isfinite(v)) value_ = Fit(v);
}

float Slider::normalizedValue() const { return max_ != min_ ? math::InverseLerp(min_, max_, value_) : 0.0f; }

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = min;
    max_ = max;
    // Refits the current value: 8 under a new range of 0 to 5 becomes 5 and raises the event.
    SetValue(value_);
}

// ---- ScrollRect ----

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    Vector2 next(math::Clamp01(p.x), math::Clamp01(p.y));
    if (next == position_) return;
    position_ = next;
    onValueChanged.Invoke(position_);
}

}  // namespace engine
