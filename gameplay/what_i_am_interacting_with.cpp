#include "gameplay/what_i_am_interacting_with.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/game_manager.h"

void What_I_am_interacting_with::OnTriggerEnter(engine::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Keep the name now: the rules may hide or destroy the touched object.
    const std::string name = other.object().name;
    gm->PlayerEnteredTrigger(other);
    engine::LogInfo("player enter {}", name);
}

void What_I_am_interacting_with::OnTriggerExit(engine::Collider& other) {
    if (GameManager* gm = GameManager::instance.get()) gm->PlayerExitedTrigger(other);
}
