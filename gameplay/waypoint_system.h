// WaypointSystem: an empty marker behaviour (its first-frame and per-frame steps do nothing).
#pragma once

#include "engine/core/behaviour.h"

class WaypointSystem : public engine::Behaviour {};
