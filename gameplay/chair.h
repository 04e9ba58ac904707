// Chair: a data record a chair prop may carry (its id and sitting point). The seat logic reads
// none of it.
#pragma once

#include "engine/core/behaviour.h"

#include <string>

class Chair final : public engine::Behaviour {
public:
    std::string chairId;
    engine::Ref<engine::Transform> sitPoint;
};
