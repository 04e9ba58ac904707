/*
 * Passes the bench's sit and stand calls to SitStep and StandStep with the player's
 * BenchSitInteraction.
 */
#include "gameplay/enable_bench_dummy.h"

#include "gameplay/bench_sit_interaction.h"

void enableBenchDummy::OnPlayerSit() {
    SitStep(PlayerTrigger<BenchSitInteraction>(), "BenchSitInteraction");
}

void enableBenchDummy::onplayerStand() {
    StandStep(PlayerTrigger<BenchSitInteraction>(), "BenchSitInteraction");
}
