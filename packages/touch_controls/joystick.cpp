/*
 * Drags and releases all go through SetValue, which keeps value_ and the two published axes in
 * step.
 */
#include "packages/touch_controls/joystick.h"

#include "packages/touch_controls/touch_input.h"

#include <cmath>

namespace touchcontrols {

void Joystick::SetValue(const engine::Vector2& v) {
    engine::Vector2 clamped = v;
    // NaN would slip past the length test below.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) clamped = engine::Vector2(0.0f);
    const float len = std::sqrt(clamped.x * clamped.x + clamped.y * clamped.y);
    // With radius 75, a drag of (150, 0) arrives as (2, 0) and is published as (1, 0).
    if (len > 1.0f) clamped /= len;
    value_ = clamped;
    TouchInput::SetAxis(horizontalAxis, value_.x);
    TouchInput::SetAxis(verticalAxis, value_.y);
}

void Joystick::OnDrag(const engine::Vector2& offset) {
    if (radius <= 0.0f) return;
    SetValue(offset / radius);
}

void Joystick::OnPointerUp() { SetValue(engine::Vector2(0.0f)); }

void Joystick::OnDisable() {
    // A centred stick publishes nothing, leaving the axes untouched.
    if (value_.x != 0.0f || value_.y != 0.0f) SetValue(engine::Vector2(0.0f));
}

void Joystick::Methods(engine::MethodTable& m) {
    using Plain = void (Joystick::*)();
    m.add("OnPointerUp", static_cast<Plain>(&Joystick::OnPointerUp));
}

}  // namespace touchcontrols
