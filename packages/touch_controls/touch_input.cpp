/*
 * Forwards named axes and buttons to the engine's input after checking on each call that an input
 * service exists; without one, reads give 0 or false and writes are dropped.
 */
#include "packages/touch_controls/touch_input.h"

#include "engine/input/input.h"

namespace touchcontrols {

float TouchInput::GetAxis(std::string_view name) {
    return engine::InputService::Current() ? engine::Input::GetAxis(name) : 0.0f;
}

void TouchInput::SetAxis(std::string_view name, float value) {
    if (engine::InputService::Current()) engine::Input::SetAxis(name, value);
}

bool TouchInput::GetButton(std::string_view name) {
    return engine::InputService::Current() && engine::Input::GetButton(name);
}

void TouchInput::SetButton(std::string_view name, bool held) {
    if (engine::InputService::Current()) engine::Input::SetButton(name, held);
}

}  // namespace touchcontrols
