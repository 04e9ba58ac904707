/*
 * Sets up the day's light and the weather for a scene. AddWorldClockDemo makes the sun and the sky
 * first, then a DayNightManager that receives both, and the helpers go on to add street lamps and
 * clock labels to that manager. The weather gets its own object with the rain as a child. Pointers
 * to the parts a caller may need are returned in WorldClockDemo.
 */
#include "content/world_clock_demo.h"

#include "content/city.h"
#include "content/ui_helpers.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gameplay/day_night_manager.h"
#include "gameplay/weather_manager.h"

#include <string>
#include <vector>

namespace content {

namespace {

// One lamp per city block, 6 m above its centre: a block at (10, 0, 20) gives (10, 6, 20). With a
// null city or one without blocks, four fixed places around the origin are used, so the list is
// not empty.
std::vector<engine::Vector3> LampPlaces(const City* city) {
    std::vector<engine::Vector3> places;
    if (city)
        for (const CityBlock& block : city->blocks) places.push_back(block.center + engine::Vector3{0.0f, 6.0f, 0.0f});
    if (places.empty()) places = {{-30, 6, -30}, {30, 6, -30}, {-30, 6, 30}, {30, 6, 30}};
    return places;
}

void AddStreetLights(engine::Scene& scene, const City* city, TovrenaSystem::DayNightManager& clock) {
    engine::Object& parent = scene.CreateObject("StreetLights");
    int k = 0;
    for (const engine::Vector3& place : LampPlaces(city)) {
        // The counter goes up before it is used, so names start at "StreetLight1".
        engine::Object& lamp = engine::CreateObject("StreetLight" + std::to_string(++k), &parent.transform());
        lamp.transform().SetPosition(place);
        auto& light = lamp.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.range = 20.0f;
        light.SetColor({1.0f, 0.85f, 0.6f, 1.0f});
        // Lamps start switched off. The clock's list holds the lamp objects, not their Light
        // components, so turning one on means activating the whole object.
        lamp.SetActive(false);
        clock.lights.push_back(engine::Ref<engine::Object>(lamp));
    }
}

void AddClockCanvas(engine::Scene& scene, TovrenaSystem::DayNightManager& clock, WorldClockDemo& demo) {
    engine::Object& canvas = MakeCanvas(scene, "ClockCanvas");
    // The texts are starting values; the clock holds both labels so that it can change them.
    clock.timetext = &MakeText(canvas.transform(), "TimeText", "08:00");
    clock.daytext = &MakeText(canvas.transform(), "DayText", "DAY 1");
    demo.sleepButton = &MakeButton(canvas.transform(), &clock, "Sleep");
}

}  // namespace

WorldClockDemo AddWorldClockDemo(engine::Scene& scene, const City* city) {
    WorldClockDemo demo;
    engine::Object& sunObject = scene.CreateObject("Directional Light");
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.SetIntensity(0.8f);
    // The same light is given to the render settings and, below, to the clock, so both work on one
    // sun.
    engine::RenderSettings::SetSun(&sun);

    engine::MaterialPtr sky = engine::Material::Create("Sky", "Skybox/Procedural");
    // The exposure is given a starting value before the material goes to the render settings and
    // the clock.
    sky->SetFloat("_Exposure", 1.0f);
    engine::RenderSettings::SetSkybox(sky);

    engine::Object& clockObject = scene.CreateObject("DayNightManager");
    auto& clock = clockObject.AddComponent<TovrenaSystem::DayNightManager>();
    clock.Sun = &sun;
    clock.skyboxMaterial = sky;
    clock.ambienceColorNight = {0.12f, 0.14f, 0.25f, 1.0f};
    demo.clock = &clock;
    // The clock must exist by now, as this call and the next fill in its fields.
    AddStreetLights(scene, city, clock);
    AddClockCanvas(scene, clock, demo);

    engine::Object& weatherObject = scene.CreateObject("WeatherManager");
    demo.weather = &weatherObject.AddComponent<TovrenaSystem::WeatherManager>();
    engine::Object& rainObject = engine::CreateObject("Rain", &weatherObject.transform());
    // The position is in world space, 25 m above the origin, whatever the parent's place.
    rainObject.transform().SetPosition({0.0f, 25.0f, 0.0f});
    demo.rain = &rainObject.AddComponent<engine::ParticleSystem>();
    demo.rain->main().loop = true;
    demo.rain->main().playOnAwake = false;  // the weather decides on its first frame
    demo.weather->rainParticleSystem = demo.rain;
    return demo;
}

}  // namespace content
