// BulletLife: removes its bullet object 7 s of game time after the bullet's first frame.
#pragma once

#include "engine/core/behaviour.h"

class BulletLife : public engine::Behaviour {
protected:
    void Start() override;
};
