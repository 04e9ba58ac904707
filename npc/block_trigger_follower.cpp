/*
 * Each physics step picks the first shown candidate in a fixed order and copies its position, not
 * its rotation, to the carrier.
 */
#include "npc/block_trigger_follower.h"

#include "gameplay/game_manager.h"
#include "packages/car_physics/car_physics_controller.h"

namespace {
// A reference may still be set while its object is hidden; testing the whole hierarchy lets the
// search fall through to the next candidate.
engine::Transform* IfShown(engine::Object* o) { return o && o->activeInHierarchy() ? &o->transform() : nullptr; }
}  // namespace

engine::Transform* BlockTriggerFollower::Followed() const {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    if (engine::Transform* car = IfShown(gm->currentCarr.get())) return car;
    // The spawned car counts only while this flag is set, even if currentDriveCar still names one.
    if (gm->isEnteredInNewTraffic) {
        const carphysics::CarPhysicsController* spawned = gm->currentDriveCar.get();
        if (engine::Transform* t = IfShown(spawned ? &spawned->object() : nullptr)) return t;
    }
    if (engine::Transform* scooter = IfShown(gm->currentScooty.get())) return scooter;
    const engine::Transform* player = gm->player.get();
    return IfShown(player ? &player->object() : nullptr);
}

void BlockTriggerFollower::Start() { Follow(); }

void BlockTriggerFollower::FixedUpdate() { Follow(); }

void BlockTriggerFollower::Follow() {
    const engine::Transform* t = Followed();
    if (t) transform().SetPosition(t->position());
}
