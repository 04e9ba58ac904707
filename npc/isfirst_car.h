// IsfirstCar: flags an enterable traffic car whose take-over requests no interstitial while
// `isfirstcar_` is set (read by the car entry of GameManager). No behaviour of its own.
#pragma once

#include "engine/core/behaviour.h"

class IsfirstCar : public engine::Behaviour {
public:
    bool isfirstcar_ = false;
};
