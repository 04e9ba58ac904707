// BlockTriggerFollower: keeps its object, the carrier of BlockTrigger (an always-active object with
// a kinematic body and a small trigger collider), at what the player moves with: the drivable car
// being driven, the spawned car, the scooter, else the live player model. While none of them is
// shown (the covered moments of a swap or an exit) it holds its place, so the block list never
// goes stale across a ride as it would on a player model hidden in a vehicle. Reads
// GameManager::instance every physics step; no events, no routines.
#pragma once

#include "engine/core/behaviour.h"

class BlockTriggerFollower : public engine::Behaviour {
public:
    // The transform followed now; nullptr when nothing is shown.
    engine::Transform* Followed() const;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Follow();
};
