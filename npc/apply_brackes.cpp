/*
 * Sorts trigger contacts by tag and forwards them to the parent car.
 */
#include "npc/apply_brackes.h"

#include "engine/physics/collider.h"
#include "npc/kinematic_traffic_car.h"

// The search result replaces a car set in the scene.
void ApplyBrackes::Start() { parentCar = GetComponentInParent<KinematicTrafficCar>(true); }

void ApplyBrackes::OnTriggerEnter(engine::Collider& other) {
    KinematicTrafficCar* car = parentCar.get();
    if (!car) return;
    if (other.CompareTag("car") || other.CompareTag("scooty")) car->OnTrafficHit(other);
    else if (other.CompareTag("Player")) car->PlayerEnteredTrigger();
}

// Only the player's exit matters: a back-off ends by its timer, not when the other vehicle leaves.
void ApplyBrackes::OnTriggerExit(engine::Collider& other) {
    KinematicTrafficCar* car = parentCar.get();
    if (car && other.CompareTag("Player")) car->PlayerExitedTrigger();
}
