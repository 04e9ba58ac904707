// TovrenaSystem::DayNightManager: the world clock. Runs `speed` game seconds per real second,
// counts days, writes the clock ("hh:mm") and day ("DAY n") labels, follows the time of day with
// the sun's intensity, the sky exposure and the ambient colour, switches the night `lights`, and
// persists "Day", "IsNight" and "SavedTime". Reached through `Instance` (set on creation).
// Raises the scene events EventToInvokeWhenSunSet / EventToInvokeWhenSunRise; named calls
// "Sleep" and "Refresh".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/datetime.h"
#include "engine/core/static_state.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"

#include <vector>

namespace TovrenaSystem {

class DayNightManager : public engine::Behaviour {
public:
    static constexpr float kDaySeconds = 86400.0f;
    static constexpr float kNoonSeconds = 43200.0f;

    static inline engine::Ref<DayNightManager> Instance;

    float time = 0.0f;  // s of the day, 0 to 86400
    engine::TimeSpan currenttime;
    int day = 1;
    int speed = 128;  // game seconds per real second
    float sunRiseHour = 8.0f;
    float sunSetHour = 20.0f;
    engine::Ref<engine::Light> Sun;
    engine::Ref<engine::Text> timetext;
    engine::Ref<engine::Text> daytext;
    engine::MaterialPtr skyboxMaterial;
    float minExposure = 0.15f;
    engine::Color ambienceColorNight{0.1f, 0.1f, 0.2f, 1.0f};
    bool isDark = false;
    std::vector<engine::Ref<engine::Object>> lights;
    engine::SceneEvent EventToInvokeWhenSunRise;
    engine::SceneEvent EventToInvokeWhenSunSet;

    // Skips to the next sunrise (a new day unless it is already after midnight).
    void Sleep();
    // Rewrites the day label.
    void Refresh();
    // Lights, sky exposure and ambient colour for night or day at once.
    void ApplyLightingState(bool dark);
    // The per-frame step.
    void ChangeTime();

    float lightIntensity() const { return intensity; }
    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetLights(bool on);
    void BlendTowardNight();
    void BlendTowardDay();
    void EnterNight();
    void EnterDay();
    void AddDay();
    float SunIntensityOr(float fallback) const;

    float intensity = 1.0f;
    bool started_ = false;  // the saved time is loaded; only then may OnDisable store it
    static inline engine::StaticReset reset_{[] { Instance = {}; }};
};

}  // namespace TovrenaSystem
