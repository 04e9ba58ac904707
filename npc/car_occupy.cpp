/*
 * Keeps the flag and the holder in step: each method here changes both together.
 */
#include "npc/car_occupy.h"

#include "engine/core/log.h"

bool CarOccupy::TryReserve(engine::Object& user) {
    // Refuses the present holder as well, so a second reservation by the same NPC returns false.
    if (isOccupied) return false;
    isOccupied = true;
    currentUser = user;
    engine::LogInfo("🚗 {} RESERVED by {}", object().name, user.name);
    return true;
}

void CarOccupy::EnterCar(engine::Object& user) {
    isOccupied = true;
    currentUser = user;
    engine::LogInfo("🚗 {} ENTERED by {}", object().name, user.name);
}

void CarOccupy::Release() {
    engine::LogInfo("🚗 {} RELEASED", object().name);
    currentUser.reset();
    isOccupied = false;
}
