/*
 * Runs SeatBase's shared sit and stand steps against the player's JhullaPeengInteraction trigger.
 */
#include "gameplay/enable_julla_dummy.h"

#include "gameplay/jhulla_peeng_interaction.h"

void enableJullaDummy::OnPlayerSit() {
    SitStep(PlayerTrigger<JhullaPeengInteraction>(), "JhullaPeengInteraction");
}

void enableJullaDummy::onplayerStand() {
    StandStep(PlayerTrigger<JhullaPeengInteraction>(), "JhullaPeengInteraction");
}
