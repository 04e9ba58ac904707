// BenchSeat: a data record for one sitting place of a bench. The seat logic reads none of it.
#pragma once

#include "engine/core/behaviour.h"

class BenchSeat final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sitPoint;
};
