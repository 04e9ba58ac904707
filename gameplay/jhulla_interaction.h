// JhullaInteraction: the trigger on each player model for the pendulum swing: despite its name it finds a
// `JhullaPeeng` prop and offers it through GameManager::currentSwing; its isSitting is the
// swing's seated flag.
// Entry, exit and the seated flag are SeatTrigger's. No events, routines or named calls.
#pragma once

#include "gameplay/seat_trigger.h"

class JhullaInteraction final : public SeatTrigger {
public:
    engine::Component* FindProp(engine::Object& other) const override;
    const SeatRow& row() const override;
};
