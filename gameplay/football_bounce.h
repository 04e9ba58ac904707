// FootballBounce: a ball that kicks itself. From its first frame it calls "AddRandomForce" by name
// every `interval` seconds (read once), an impulse up with a random push along x and z on its own
// rigid body. No events, no routines; named call "AddRandomForce".
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Rigidbody;
}

class FootballBounce : public engine::Behaviour {
public:
    float upwardForce = 5.0f;
    float sideForce = 3.0f;
    float interval = 5.0f;  // s, to the first kick and between kicks
    engine::Ref<engine::Rigidbody> rb;

    void AddRandomForce();
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
};
