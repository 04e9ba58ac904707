// CarOccupy: the reservation of one car by one NPC driver. Sits on every car NPCs may take (the
// entries of GameManager::cars). A plain flag with its holder: only the holder releases it.
// No events, routines or named calls; every change is logged with the car's name.
#pragma once

#include "engine/core/behaviour.h"

class CarOccupy : public engine::Behaviour {
public:
    bool isOccupied = false;
    engine::Ref<engine::Object> currentUser;  // the NPC object that holds the car

    // Marks the car as held by `user` when it is free; false (and no change) when it is taken.
    bool TryReserve(engine::Object& user);
    // Marks the car as held by `user` whatever its state (the holder boarding it).
    void EnterCar(engine::Object& user);
    void Release();
    bool IsFree() const { return !isOccupied; }
    // True when `user` holds this car.
    bool IsHeldBy(const engine::Object& user) const { return isOccupied && currentUser == user; }
};
