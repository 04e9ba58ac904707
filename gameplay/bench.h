// Bench: a data record a bench prop may carry (its id and sitting point). The seat logic reads
// none of it: the seated figure is the dummy placed in the scene.
#pragma once

#include "engine/core/behaviour.h"

#include <string>

class Bench final : public engine::Behaviour {
public:
    std::string benchId;
    engine::Ref<engine::Transform> sitPoint;
};
