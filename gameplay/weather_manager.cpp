/*
 * Counts game time down frame by frame and decides on rain when the timer runs out.
 */
#include "gameplay/weather_manager.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace TovrenaSystem {

// A call by name leaves the timer alone, so the scheduled decision still follows at its own time.
void WeatherManager::Methods(engine::MethodTable& m) { m.add("ChangeWeather", &WeatherManager::ChangeWeather); }

void WeatherManager::Start() {
    weatherChangeTimer = weatherChangeInterval;
    ChangeWeather();
}

void WeatherManager::Update() {
    weatherChangeTimer -= engine::Time::deltaTime();
    if (weatherChangeTimer > 0.0f) return;
    ChangeWeather();
    weatherChangeTimer = weatherChangeInterval;
}

void WeatherManager::ChangeWeather() {
    const bool rain = engine::Random::Range(0, 5) == 0;
    // Without a particle system the draw has no effect.
    if (!rainParticleSystem) return;
    if (rain) rainParticleSystem->Play();
    else rainParticleSystem->Stop();
}

}  // namespace TovrenaSystem
