// InteractableProp: a data record naming how a prop is used and where. The seat logic reads none
// of it.
#pragma once

#include "engine/core/behaviour.h"

#include <string>

class InteractableProp final : public engine::Behaviour {
public:
    std::string interactionType = "sit";
    engine::Ref<engine::Transform> interactPoint;
};
