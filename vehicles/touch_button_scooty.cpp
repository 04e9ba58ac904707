/*
 * Turns a touch on one pedal into the matching press or release call on the manager, which holds
 * the pedal state; no record of the press is kept here.
 */
#include "vehicles/touch_button_scooty.h"

#include "engine/core/log.h"
#include "vehicles/scooty_ui_manager.h"

void TouchButtonScooty::OnPointerDown(const engine::PointerEventData&) {
    // Logged before the manager check, so a touch on a pedal without a manager still shows in the
    // log.
    engine::Log::Info("pointer is down");
    ScootyUIManager* m = manager.get();
    if (!m) return;
    switch (type) {
        case ButtonType::Gas:
            engine::Log::Info("pointer is gas");
            m->GasPressed();
            break;
        case ButtonType::Reverse: m->ReversePressed(); break;
        case ButtonType::Left: m->LeftPressed(); break;
        case ButtonType::Right: m->RightPressed(); break;
        case ButtonType::Brake: m->HandBrakePressed(); break;
        default: break;  // a type outside the five pedals presses nothing
    }
}

void TouchButtonScooty::OnPointerUp(const engine::PointerEventData&) {
    ScootyUIManager* m = manager.get();
    if (!m) return;
    // The type is read afresh here: if it changed from Gas to Left during the hold, this would
    // call LeftReleased, not GasReleased.
    switch (type) {
        case ButtonType::Gas: m->GasReleased(); break;
        case ButtonType::Reverse: m->ReverseReleased(); break;
        case ButtonType::Left: m->LeftReleased(); break;
        case ButtonType::Right: m->RightReleased(); break;
        case ButtonType::Brake: m->HandBrakeReleased(); break;
        default: break;
    }
}
