// waypointIndex: a number placed on a waypoint object in the scene. No behaviour.
#pragma once

#include "engine/core/behaviour.h"

class waypointIndex : public engine::Behaviour {
public:
    int index = 0;
};
