// Joystick: the on-screen stick. A drag gives a 2-D value inside the unit circle, published as
// the axes `horizontalAxis` and `verticalAxis` of TouchInput; releasing the stick (pointer up,
// disabling, hiding) centres it and publishes 0. Named calls: "OnPointerUp".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer.h"
#include "engine/math/math.h"

#include <string>

namespace touchcontrols {

class Joystick : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 75.0f;  // drag distance in UI units that gives full deflection

    engine::Vector2 value() const { return value_; }
    // The stick's deflection; clamped into the unit circle and published at once.
    void SetValue(const engine::Vector2& v);
    // A drag by `offset` UI units from the stick's centre.
    void OnDrag(const engine::Vector2& offset);
    void OnPointerUp();
    void OnPointerUp(const engine::PointerEventData&) override { OnPointerUp(); }

    void OnDisable() override;

    static void Methods(engine::MethodTable& m);

private:
    engine::Vector2 value_{0.0f};
};

}  // namespace touchcontrols
