// SwingSeat: a data record for the seat of a swing. The seat logic reads none of it.
#pragma once

#include "engine/core/behaviour.h"

class SwingSeat final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sitPoint;
};
