/*
 * Keeps the occupied flag and its holder in step, changing both together.
 */
#include "npc/car_occupy.h"

#include "engine/core/log.h"

bool CarOccupy::TryReserve(engine::Object& user) {
    if (isOccupied) return false;
    isOccupied = true;
    currentUser = user;
    engine::Log::Info("🚗 " + object().name + " RESERVED by " + user.name);
    return true;
}

void CarOccupy::EnterCar(engine::Object& user) {
    isOccupied = true;
    currentUser = user;
    engine::Log::Info("🚗 " + object().name + " ENTERED by " + user.name);
}

// Does not check who calls, so the caller has to be the holder; on a free car only the log line
// results.
void CarOccupy::Release() {
    engine::Log::Info("🚗 " + object().name + " RELEASED");
    currentUser.reset();
    isOccupied = false;
}
