// CarUIController: the car HUD's pedals and steering buttons as one input source. It reads its
// held touch buttons (throttle, brake/reverse, left, right, handbrake); a missing button counts as
// not held. The gameplay controller reads `handbrakeHeld()` for the brake particles. No events.
#pragma once

#include "engine/core/behaviour.h"
#include "packages/touch_controls/touch_button.h"

namespace carphysics {

class CarUIController : public engine::Behaviour {
public:
    engine::Ref<touchcontrols::TouchButton> throttleButton;
    engine::Ref<touchcontrols::TouchButton> brakeButton;  // brakes, then reverses once stopped
    engine::Ref<touchcontrols::TouchButton> leftButton;
    engine::Ref<touchcontrols::TouchButton> rightButton;
    engine::Ref<touchcontrols::TouchButton> handbrakeButton;

    // +1 throttle, -1 brake/reverse, 0 neither or both.
    float throttle() const;
    // -1 left, +1 right, 0 neither or both.
    float steering() const;
    bool handbrakeHeld() const;
    // Handbrake held and the component enabled: the brake particles' condition.
    bool handbrake() const { return enabled() && handbrakeHeld(); }
};

}  // namespace carphysics
