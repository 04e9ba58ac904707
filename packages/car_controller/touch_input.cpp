/*
 * Registers the two pointer handlers by name, with casts that pick the overloads without event
 * data.
 */
#include "packages/car_controller/touch_input.h"

namespace carcontroller {

void TouchInput::Methods(engine::MethodTable& m) {
    using Plain = void (TouchInput::*)();
    m.add("OnPointerDown", static_cast<Plain>(&TouchInput::OnPointerDown));
    m.add("OnPointerUp", static_cast<Plain>(&TouchInput::OnPointerUp));
}

}  // namespace carcontroller
