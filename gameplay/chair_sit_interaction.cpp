/*
 * Gives SeatTrigger the chair lookup and the matching GameManager members.
 */
#include "gameplay/chair_sit_interaction.h"

#include "gameplay/enable_chair_dummy.h"
#include "gameplay/game_manager.h"

engine::Component* ChairSitInteraction::FindProp(engine::Object& other) const {
    // The search includes parents, so touching a child object of the prop also finds it.
    return other.GetComponentInParent<enableChairDummy>();
}

const SeatRow& ChairSitInteraction::row() const {
    static const SeatRow kRow{&GameManager::currentchair, &GameManager::setCurrentChair,
                              &GameManager::setchaironull, nullptr, "🔴 Exit chair ID: "};
    return kRow;
}
