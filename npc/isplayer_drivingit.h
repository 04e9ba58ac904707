// ISplayerDrivingit: marks a drivable car of GameManager::driveCarList as the one the player
// drives. The car entry sets and clears the flag; the idle drivable cars (flag clear) are hidden.
#pragma once

#include "engine/core/behaviour.h"

class ISplayerDrivingit : public engine::Behaviour {
public:
    bool isplayerisDrivingThisCar = false;
};
