// BenchSitInteraction: the bench trigger on each player model: finds an `enableBenchDummy` prop, keeps it in
// its own currentBench and offers it through GameManager::currentBench. Entry, exit and the seated flag are
// SeatTrigger's. No events, routines or named calls.
#pragma once

#include "gameplay/seat_trigger.h"

class BenchSitInteraction final : public SeatTrigger {
public:
    engine::Component* FindProp(engine::Object& other) const override;
    const SeatRow& row() const override;

protected:
    bool remembersProp() const override { return true; }
};
