/*
 * Both callbacks resolve the prop through the subclass's FindProp, then reach GameManager through
 * the member pointers in its SeatRow, so one body serves each kind of seat.
 */
#include "gameplay/seat_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/game_manager.h"
#include "gameplay/scene_refs.h"

void SeatTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Component* prop = FindProp(other.object());
    if (!prop) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::LogWarning("{}: no GameManager, the seat '{}' is not offered", typeName(),
                           prop->object().name);
        return;
    }
    // Set after the manager check, so a seat that is not offered is not remembered either.
    if (remembersProp()) currentBench = prop;
    gameplay::SetActiveIf(gm->ebutton, true);
    const SeatRow& r = row();
    (gm->*r.set)(prop->object());
    if (r.enterLog) engine::LogInfo("{}{}", r.enterLog, currentBenchId);
}

void SeatTrigger::OnTriggerExit(engine::Collider& other) {
    engine::Component* prop = FindProp(other.object());
    if (!prop) return;
    const SeatRow& r = row();
    engine::LogInfo("{}{}", r.exitLog, currentBenchId);
    // Cleared before the manager check, so the trigger forgets its prop even when no GameManager
    // lives.
    currentBench.reset();
    currentBenchId.clear();
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Another prop of this kind touched meanwhile keeps its field.
    if (gm->*r.field == prop->object()) (gm->*r.clear)(prop->object());
    // Seats can overlap: leaving one while another kind's field is still set keeps the button
    // shown.
    if (!gm->AnySeatFieldSet()) gameplay::SetActiveIf(gm->ebutton, false);
}
