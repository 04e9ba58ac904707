/*
 * Swaps the live player for a seated dummy and back, and gives rides their camera switch and
 * motion check. SitStep makes its checks before its first change, so a refusal leaves the scene as
 * it was and callers can stop on false. StandStep undoes as much as it can reach.
 */
#include "gameplay/seat_base.h"

#include "engine/core/log.h"
#include "gameplay/scene_refs.h"
#include "gameplay/seat_trigger.h"

#include <cmath>

using gameplay::SetActiveIf;

bool SeatBase::SitStep(SeatTrigger* flag, const char* kind) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->player) {
        engine::LogWarning("{} '{}': no GameManager or live player, nobody sits", typeName(), object().name);
        return false;
    }
    if (!flag) {
        engine::LogWarning("{} '{}': the live player has no {}, nobody sits", typeName(), object().name,
                           kind);
        return false;
    }
    flag->isSitting = true;
    // Only the object is hidden; gm->player stays set, which lets the stand step find the same
    // model again.
    gm->player->object().SetActive(false);
    gm->SetObjectsActive(false);
    // No vehicle is entered from a seat.
    SetActiveIf(gm->carEnterbutton, false);
    SetActiveIf(gm->enterScootyButton, false);
    gm->ConfigureDummy(maleBenchDummy, femaleBenchDummy);
    return true;
}

void SeatBase::StandStep(SeatTrigger* flag, const char* kind) {
    // Standing goes on without the flag, since returning here would leave the player hidden and
    // the dummy visible.
    if (flag)
        flag->isSitting = false;
    else
        engine::LogWarning("{} '{}': the live player has no {}", typeName(), object().name, kind);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->SetObjectsActive(true);
        if (gm->player) gm->player->object().SetActive(true);
    }
    SetActiveIf(maleBenchDummy, false);
    SetActiveIf(femaleBenchDummy, false);
}

void SeatBase::SwitchToRideCamera(const engine::Ref<engine::Object>& rideCamera, bool riding) {
    if (GameManager* gm = GameManager::instance.get()) SetActiveIf(gm->playercamera, !riding);
    SetActiveIf(rideCamera, riding);
}

bool SeatBase::RideMotionValid(float seconds, const engine::Vector3& angles, const char* what) const {
    const bool finiteAngles = std::isfinite(angles.x) && std::isfinite(angles.y) && std::isfinite(angles.z);
    // NaN and infinity are tested apart from the sign because infinity would pass the
    // greater-than-zero test, as with a loop of 360 / 0.
    if (std::isfinite(seconds) && seconds > 0.0f && finiteAngles) return true;
    engine::LogWarning("{} '{}': {} gives no motion (loop {} s), the ride stands still", typeName(),
                       object().name, what, seconds);
    return false;
}
