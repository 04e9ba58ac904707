/*
 * Binds the shared seat trigger to the seesaw through its component type and its GameManager
 * members.
 */
#include "gameplay/seesaw_interaction.h"

#include "gameplay/game_manager.h"
#include "gameplay/seesaw.h"

engine::Component* SeesawInteraction::FindProp(engine::Object& other) const {
    return other.GetComponentInParent<Seesaw>();
}

const SeatRow& SeesawInteraction::row() const {
    // Static, because row() returns a reference that must outlive the call.
    static const SeatRow kRow{&GameManager::seesawjulla, &GameManager::setcurrentjulla_seesaw,
                              &GameManager::setjullaonull_seesaw,
                              "🟢 Enter seesaw ID: ", "🔴 Exit seesaw ID: "};
    return kRow;
}
