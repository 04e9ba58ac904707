// SeesawInteraction: the seesaw trigger on each player model: finds a `Seesaw` prop and offers it through
// GameManager::seesawjulla.
// Entry, exit and the seated flag are SeatTrigger's. No events, routines or named calls.
#pragma once

#include "gameplay/seat_trigger.h"

class SeesawInteraction final : public SeatTrigger {
public:
    engine::Component* FindProp(engine::Object& other) const override;
    const SeatRow& row() const override;
};
