/*
 * Gives SeatTrigger its bench-specific parts: the prop lookup and a row of GameManager members and
 * log texts.
 */
#include "gameplay/bench_sit_interaction.h"

#include "gameplay/enable_bench_dummy.h"
#include "gameplay/game_manager.h"

engine::Component* BenchSitInteraction::FindProp(engine::Object& other) const {
    return other.GetComponentInParent<enableBenchDummy>();
}

const SeatRow& BenchSitInteraction::row() const {
    // Static because row returns a reference that must outlive the call.
    static const SeatRow kRow{&GameManager::currentBench, &GameManager::setCurrentBench,
                              &GameManager::setbenchtonull, "🟢 Enter Bench ID: ", "🔴 Exit Bench ID: "};
    return kRow;
}
