// What_I_am_interacting_with: the trigger relay on each player model. Every trigger the model
// enters or leaves goes to GameManager::PlayerEnteredTrigger / PlayerExitedTrigger (the car,
// scooter and seat proximity rules); nothing happens while no GameManager lives. Logs
// "player enter <name>" on each entry. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

class What_I_am_interacting_with : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
