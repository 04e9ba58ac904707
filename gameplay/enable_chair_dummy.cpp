/*
 * Hands sitting and standing to SeatBase's shared steps, tied to the player's ChairSitInteraction
 * trigger.
 */
#include "gameplay/enable_chair_dummy.h"

#include "gameplay/chair_sit_interaction.h"

void enableChairDummy::OnPlayerSit() {
    SitStep(PlayerTrigger<ChairSitInteraction>(), "ChairSitInteraction");
}

void enableChairDummy::onplayerStand() {
    StandStep(PlayerTrigger<ChairSitInteraction>(), "ChairSitInteraction");
}
