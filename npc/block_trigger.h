// BlockTrigger: on the player's side, on an object with a collider (in the gameplay scene the
// always-active carrier that BlockTriggerFollower keeps at the player or its vehicle). Notices the
// city-block volumes (colliders tagged "block" carrying a BlockId) through its trigger contacts and
// tells GameManager::instance to add the block on entry and remove it on exit. No fields, no
// events, no routines.
#pragma once

#include "engine/core/behaviour.h"

class BlockTrigger : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
