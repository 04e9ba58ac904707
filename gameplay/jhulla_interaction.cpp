/*
 * Gives the shared seat trigger its prop type and its GameManager slot. The search climbs the
 * parents, so touching a child part still finds the swing.
 */
#include "gameplay/jhulla_interaction.h"

#include "gameplay/game_manager.h"
#include "gameplay/jhulla_peeng.h"

engine::Component* JhullaInteraction::FindProp(engine::Object& other) const {
    return other.GetComponentInParent<JhullaPeeng>();
}

const SeatRow& JhullaInteraction::row() const {
    static const SeatRow kRow{&GameManager::currentSwing, &GameManager::setcurrentjulla_swing,
                              &GameManager::setjullaonull_swing,
                              "🟢 Enter julla ID: ", "🔴 Exit julla ID: "};
    return kRow;
}
