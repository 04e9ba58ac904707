// SeatBase: what the six seat components on the props share: the two seated dummy figures and
// the sit and stand steps. Sitting sets the seated flag on the live player's trigger of the kind,
// hides the player and the on-foot HUD (and the car and scooter buttons) and shows the dummy of
// the saved gender; standing undoes it where the player was. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "gameplay/game_manager.h"

class SeatTrigger;

class SeatBase : public engine::Behaviour {
public:
    engine::Ref<engine::Object> maleBenchDummy, femaleBenchDummy;

    // The live player's trigger component of class T; nullptr without GameManager or player.
    template <class T>
    static T* PlayerTrigger() {
        GameManager* gm = GameManager::instance.get();
        engine::Transform* player = gm ? gm->player.get() : nullptr;
        return player ? player->GetComponent<T>() : nullptr;
    }

protected:
    // The sit step on the trigger `flag` of class `kind`; false (with a warning, nothing changed)
    // without GameManager, live player or that trigger.
    bool SitStep(SeatTrigger* flag, const char* kind);
    // The stand step; a missing trigger only loses the flag reset (with a warning).
    void StandStep(SeatTrigger* flag, const char* kind);
    // Rides: `riding` hides GameManager::playercamera and shows `rideCamera`, false the reverse.
    static void SwitchToRideCamera(const engine::Ref<engine::Object>& rideCamera, bool riding);
    // A ride's loop length and angles must be finite and the length positive; otherwise no
    // tween starts (a warning names `what`) and the player just sits.
    bool RideMotionValid(float seconds, const engine::Vector3& angles, const char* what) const;
};
