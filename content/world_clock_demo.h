// The world clock and weather of the gameplay scene: a sun light, a sky material, street lights
// (off by day), a clock canvas with the time and day labels and a "Sleep" button, and rain.
//
// Objects:
//   Directional Light      Light (the scene's sun)
//   DayNightManager        TovrenaSystem::DayNightManager
//   StreetLights/StreetLight<k>   point lights, at the city's block centres (four without a city)
//   ClockCanvas/TimeText, ClockCanvas/DayText, ClockCanvas/Sleep
//   WeatherManager/Rain    TovrenaSystem::WeatherManager with its rain ParticleSystem
#pragma once

#include "engine/core/scene.h"

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

namespace TovrenaSystem {
class DayNightManager;
class WeatherManager;
}  // namespace TovrenaSystem

namespace content {

struct City;

struct WorldClockDemo {
    TovrenaSystem::DayNightManager* clock = nullptr;
    TovrenaSystem::WeatherManager* weather = nullptr;
    engine::ParticleSystem* rain = nullptr;
    engine::Button* sleepButton = nullptr;
};

// Also makes the sky material the scene's active sky and the sun the scene's sun.
WorldClockDemo AddWorldClockDemo(engine::Scene& scene, const City* city = nullptr);

}  // namespace content
