/*
 * Gives the shared seat trigger the rotating ride as its prop. The row is static because callers
 * get a reference that must outlive the call.
 */
#include "gameplay/jhulla_peeng_interaction.h"

#include "gameplay/game_manager.h"
#include "gameplay/jhulla.h"

engine::Component* JhullaPeengInteraction::FindProp(engine::Object& other) const {
    return other.GetComponentInParent<Jhulla>();
}

const SeatRow& JhullaPeengInteraction::row() const {
    static const SeatRow kRow{&GameManager::currentJulla, &GameManager::setcurrentjulla,
                              &GameManager::setjullaonull, "🟢 Enter julla ID: ", "🔴 Exit julla ID: "};
    return kRow;
}
