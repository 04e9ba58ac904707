// TouchInput: a held-state touch button of the car controller (throttle, reverse, left, right,
// handbrake). `buttonPressed` is true from pointer down to pointer up; disabling the component or
// hiding its button releases it. Named calls: "OnPointerDown", "OnPointerUp".
#pragma once

#include "engine/core/behaviour.h"

namespace carcontroller {

class TouchInput : public engine::Behaviour {
public:
    bool buttonPressed = false;

    void OnPointerDown() { buttonPressed = true; }
    void OnPointerUp() { buttonPressed = false; }

    void OnDisable() override { buttonPressed = false; }

    static void Methods(engine::MethodTable& m);
};

}  // namespace carcontroller
