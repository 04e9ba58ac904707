// JhullaPeengInteraction: the trigger on each player model for the rotating ride: despite its name it finds a
// `Jhulla` prop and offers it through GameManager::currentJulla; its isSitting is the rotating
// ride's seated flag.
// Entry, exit and the seated flag are SeatTrigger's. No events, routines or named calls.
#pragma once

#include "gameplay/seat_trigger.h"

class JhullaPeengInteraction final : public SeatTrigger {
public:
    engine::Component* FindProp(engine::Object& other) const override;
    const SeatRow& row() const override;
};
