// BrakeParticles: the two brake particle systems of a drivable car. GameManager plays them every
// frame while the driven car's handbrake is held and stops them otherwise. Missing systems are
// skipped. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
}

class BrakeParticles : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> leftpartical;
    engine::Ref<engine::ParticleSystem> rightpartical;

    void particalebrakeON();
    void particalebrakeOFF();
};
