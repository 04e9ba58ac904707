// TouchInput: a held-state touch button of the car controller (throttle, reverse, left, right,
// handbrake). `buttonPressed` is true from pointer down to pointer up; disabling the component or
// hiding its button releases it. Named calls: "OnPointerDown", "OnPointerUp".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer.h"

namespace carcontroller {

class TouchInput : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    bool buttonPressed = false;

    void OnPointerDown() { buttonPressed = true; }
    void OnPointerUp() { buttonPressed = false; }
    void OnPointerDown(const engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(const engine::PointerEventData&) override { OnPointerUp(); }

    void OnDisable() override { buttonPressed = false; }

    static void Methods(engine::MethodTable& m);
};

}  // namespace carcontroller
