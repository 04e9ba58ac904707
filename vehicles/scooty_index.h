// ScootyIndex: a tag on scooters with one scene-set number; nothing reads it.
#pragma once

#include "engine/core/behaviour.h"

class ScootyIndex : public engine::Behaviour {
public:
    int scootyIndex = 0;
};
