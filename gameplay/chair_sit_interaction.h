// ChairSitInteraction: the chair trigger on each player model: finds an `enableChairDummy` prop and offers it
// through GameManager::currentchair (its entry writes no log line).
// Entry, exit and the seated flag are SeatTrigger's. No events, routines or named calls.
#pragma once

#include "gameplay/seat_trigger.h"

class ChairSitInteraction final : public SeatTrigger {
public:
    engine::Component* FindProp(engine::Object& other) const override;
    const SeatRow& row() const override;
};
