// TouchButton: an on-screen button that is held while a finger is on it. Pointer down sets
// `buttonPressed` (and the virtual button `buttonName` of TouchInput, when named), pointer up
// clears both. Disabling the component or hiding its object releases it, so a hidden HUD never
// leaves a pedal stuck down. Named calls: "OnPointerDown", "OnPointerUp".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer.h"

#include <string>

namespace touchcontrols {

class TouchButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    std::string buttonName;      // virtual button published while held; empty: none
    bool buttonPressed = false;  // read by the controllers; written by the pointer events

    bool held() const { return buttonPressed; }
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerDown(const engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(const engine::PointerEventData&) override { OnPointerUp(); }
    // For scripts and tests that hold the button without the UI.
    void SetHeld(bool held);

    void OnDisable() override;

    static void Methods(engine::MethodTable& m);
};

}  // namespace touchcontrols
