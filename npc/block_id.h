// BlockId: the id of a city-block trigger volume (tagged "block").
#pragma once

#include "engine/core/behaviour.h"

class BlockId : public engine::Behaviour {
public:
    int id = 0;
};
