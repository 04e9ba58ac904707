// CarIndex: marks an enterable traffic car with its place in GameManager::cars (written at scene
// start) and the drivable car of GameManager::driveCarList that replaces it.
#pragma once

#include "engine/core/behaviour.h"

class CarIndex : public engine::Behaviour {
public:
    int carIndex = 0;
    int driveCarIndex = 0;
};
