// TouchButtonScooty: one on-screen pedal of the two-wheeler. Its pointer-down logs
// "pointer is down" and presses its ButtonType on the ScootyUIManager `manager`; its pointer-up
// releases it. A pedal hidden while held gets its pointer-up from the UI. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer.h"

class ScootyUIManager;

class TouchButtonScooty : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class ButtonType : int { Gas = 0, Reverse = 1, Left = 2, Right = 3, Brake = 4 };

    engine::Ref<ScootyUIManager> manager;
    ButtonType type = ButtonType::Gas;

    // The event data is not read.
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};
