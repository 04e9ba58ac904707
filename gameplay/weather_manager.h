// TovrenaSystem::WeatherManager: rain that comes and goes. On its first frame and then every
// `weatherChangeInterval` seconds of game time it starts `rainParticleSystem` with a chance of 1
// in 5 and stops it otherwise. No events, no routines; named call "ChangeWeather".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/particle_system.h"

namespace TovrenaSystem {

class WeatherManager : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> rainParticleSystem;
    float weatherChangeInterval = 100.0f;  // s

    // One rain decision.
    void ChangeWeather();
    float timeToNextChange() const { return weatherChangeTimer; }
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void Update() override;

private:
    float weatherChangeTimer = 0.0f;
};

}  // namespace TovrenaSystem
