// TrafficVehicleForPlayer: marks a new-traffic vehicle (on the vehicle or a parent of its "car"
// collider). Touching it lets the player spawn a fresh drivable car at `positionToSpawn`, painted
// with `carMaterial`, in its place (GameManager::EnterInNewCar). No behaviour of its own.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

class TrafficVehicleForPlayer : public engine::Behaviour {
public:
    engine::MaterialPtr carMaterial;
    engine::Ref<engine::Transform> positionToSpawn;
};
