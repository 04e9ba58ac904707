/*
 * Pointer events, scripts and disabling share SetHeld, so buttonPressed and the named virtual
 * button change together.
 */
#include "packages/touch_controls/touch_button.h"

#include "packages/touch_controls/touch_input.h"

namespace touchcontrols {

void TouchButton::OnPointerDown() { SetHeld(true); }

void TouchButton::OnPointerUp() { SetHeld(false); }

void TouchButton::SetHeld(bool held) {
    buttonPressed = held;
    if (!buttonName.empty()) TouchInput::SetButton(buttonName, held);
}

void TouchButton::OnDisable() {
    // A button that is not held publishes nothing here.
    if (buttonPressed) SetHeld(false);
}

void TouchButton::Methods(engine::MethodTable& m) {
    using Plain = void (TouchButton::*)();
    // The cast selects the overload without arguments.
    m.add("OnPointerDown", static_cast<Plain>(&TouchButton::OnPointerDown));
    m.add("OnPointerUp", static_cast<Plain>(&TouchButton::OnPointerUp));
}

}  // namespace touchcontrols
