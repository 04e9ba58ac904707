/*
 * Advances a game clock each frame and derives the sun's strength, sky exposure, ambient colour,
 * night lights and day count from it. Start loads the saved state and snaps the lighting to it;
 * from then on ChangeTime moves the clock, compares it with the sunrise and sunset hours and
 * blends toward the matching look. The isDark flag tells a crossing from the steady state, so the
 * lights, the saved flag and the scene event change once per crossing. The clock itself is stored
 * when the object is disabled.
 */
#include "gameplay/day_night_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_settings.h"
#include "engine/text/date_time_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace TovrenaSystem {

namespace {

// Each frame leaves 0.98 of the gap, so about half of it remains after 34 frames.
constexpr float kBlend = 0.02f;  // share of the way moved per frame
constexpr float kSkyTurnPerSecond = 0.5f;

engine::Color LerpColor(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void DayNightManager::Methods(engine::MethodTable& m) {
    m.add("Sleep", &DayNightManager::Sleep);
    m.add("Refresh", &DayNightManager::Refresh);
}

void DayNightManager::Awake() { Instance = this; }

void DayNightManager::Start() {
    if (skyboxMaterial) skyboxMaterial->SetFloat("_Exposure", std::max(1.0f, minExposure));
    engine::RenderSettings::SetAmbientIntensity(1.0f);
    day = engine::PlayerPrefs::GetInt("Day", 1);
    Refresh();
    isDark = engine::PlayerPrefs::GetInt("IsNight", 0) == 1;
    // Uses the stored flag, before the clock is loaded; if the two disagree, the first ChangeTime
    // crosses over and raises the sunrise or sunset event.
    ApplyLightingState(isDark);
    const float sunrise = sunRiseHour / 24.0f * kDaySeconds;
    time = sunrise;
    if (engine::PlayerPrefs::HasKey("SavedTime")) {
        const float saved = engine::PlayerPrefs::GetFloat("SavedTime", sunrise);
        // A damaged value would stall or break the clock; the sunrise is the safe start.
        if (std::isfinite(saved) && saved >= 0.0f && saved <= kDaySeconds) time = saved;
        else engine::LogWarning("SavedTime {} is not a time of day; starting at sunrise", saved);
    }
    started_ = true;
}

void DayNightManager::Update() { ChangeTime(); }

void DayNightManager::OnDisable() {
    // Before the first frame the saved time is not loaded yet; storing 0 would lose it.
    if (!started_) return;
    engine::PlayerPrefs::SetFloat("SavedTime", time);
    engine::PlayerPrefs::Save();
}

void DayNightManager::Refresh() {
    if (daytext) daytext->SetText("DAY " + std::to_string(day));
}

void DayNightManager::AddDay() {
    // Stops at INT_MAX, since one more increment would be signed overflow.
    if (day < INT_MAX) ++day;
    Refresh();
    engine::PlayerPrefs::SetInt("Day", day);
    engine::PlayerPrefs::Save();
}

void DayNightManager::Sleep() {
    const float sunrise = sunRiseHour * 3600.0f;
    // 03:00 is 10800 s, before the default sunrise at 28800 s, so the day number stays; 22:00 is
    // 79200 s, so AddDay counts a new day.
    const bool beforeSunrise = time > 0.0f && time < sunrise;
    if (beforeSunrise) {
        engine::PlayerPrefs::SetInt("Day", day);
        engine::PlayerPrefs::Save();
    } else {
        AddDay();
    }
    time = sunrise;
    Refresh();
}

float DayNightManager::SunIntensityOr(float fallback) const { return Sun ? Sun->intensity() : fallback; }

void DayNightManager::SetLights(bool on) {
    for (auto& light : lights)
        if (light) light->SetActive(on);
}

void DayNightManager::ApplyLightingState(bool dark) {
    SetLights(dark);
    // Night takes the sun's current intensity, or 1 without a sun; minExposure is the floor either
    // way.
    const float exposure = dark ? SunIntensityOr(1.0f) : 1.0f;
    if (skyboxMaterial) skyboxMaterial->SetFloat("_Exposure", std::max(exposure, minExposure));
    engine::RenderSettings::SetAmbientLight(dark ? ambienceColorNight : engine::Color::White());
}

void DayNightManager::ChangeTime() {
    // At the default speed of 128 a full day lasts 86400 / 128 = 675 seconds of frame time.
    time += engine::Time::deltaTime() * static_cast<float>(speed);
    if (time > kDaySeconds) {
        time = 0.0f;
        AddDay();
    }
    currenttime = engine::text::TimeSpanFromSeconds(time);
    if (timetext) timetext->SetText(engine::text::FormatHoursMinutes(currenttime));

    // Runs from 1 at noon to 2 at midnight. At 08:00 it is 1 + 14400 / 43200 = 1.33, which gives
    // the sun 1.8 - 1.33 = 0.47; at noon the sun peaks at 0.8.
    intensity = 1.0f + std::fabs(kNoonSeconds - time) / kNoonSeconds;
    if (Sun) Sun->SetIntensity(1.8f - intensity);

    if (engine::MaterialPtr sky = engine::RenderSettings::skybox())
        sky->SetFloat("_Rotation", sky->GetFloat("_Rotation") + engine::Time::unscaledDeltaTime() * kSkyTurnPerSecond);

    // Sunrise itself counts as day, so the time that Sleep sets is already day here.
    const bool night = time < sunRiseHour * 3600.0f || time > sunSetHour * 3600.0f;
    if (night) {
        BlendTowardNight();
        if (!isDark) EnterNight();
    } else {
        BlendTowardDay();
        if (isDark) EnterDay();
    }
}

void DayNightManager::BlendTowardNight() {
    if (skyboxMaterial) {
        const float current = skyboxMaterial->GetFloat("_Exposure");
        // ChangeTime has set the sun earlier in the same frame, so the target follows the clock
        // through the night.
        const float target = SunIntensityOr(minExposure);
        skyboxMaterial->SetFloat("_Exposure", std::max(current + (target - current) * kBlend, minExposure));
    }
    engine::RenderSettings::SetAmbientLight(LerpColor(engine::RenderSettings::ambientLight(), ambienceColorNight, kBlend));
}

void DayNightManager::BlendTowardDay() {
    if (skyboxMaterial) {
        const float current = skyboxMaterial->GetFloat("_Exposure");
        skyboxMaterial->SetFloat("_Exposure", std::max(current + (1.0f - current) * kBlend, minExposure));
    }
    engine::RenderSettings::SetAmbientLight(
        LerpColor(engine::RenderSettings::ambientLight(), engine::Color::White(), kBlend));
}

void DayNightManager::EnterNight() {
    SetLights(true);
    isDark = true;
    engine::PlayerPrefs::SetInt("IsNight", 1);
    engine::PlayerPrefs::Save();
    EventToInvokeWhenSunSet.Invoke();
}

void DayNightManager::EnterDay() {
    SetLights(false);
    isDark = false;
    engine::PlayerPrefs::SetInt("IsNight", 0);
    engine::PlayerPrefs::Save();
    EventToInvokeWhenSunRise.Invoke();
}

}  // namespace TovrenaSystem
