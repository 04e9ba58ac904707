/*
 * Tests a game clock that turns frame time into days of 86400 game seconds, and a weather timer
 * that decides on rain. The fixtures wire the components inside a World build callback; tests then
 * mostly write the clock's time directly and step a frame, since the update is what moves the sun,
 * the night flag and the lamps. State passes between runs through PlayerPrefs, so the restart
 * tests read the stored keys or build a second clock. The demo test checks the same behaviour
 * wired into a city.
 */
#include "content/city.h"
#include "content/world_clock_demo.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gameplay/day_night_manager.h"
#include "gameplay/weather_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using engine::testing::World;
using TovrenaSystem::DayNightManager;
using TovrenaSystem::WeatherManager;

namespace {

// Clock times are game seconds since midnight, so 8 * kHour is 08:00.
constexpr float kHour = 3600.0f;
// One frame of the default World (1/60 s) moves the clock this far.
constexpr float kFrameGameSeconds = 128.0f / 60.0f;

// A clock with every optional reference set, two night lights and counted scene events.
struct Clock {
    // These raw pointers refer to objects in the World's scene and own nothing, so they must not
    // be used once that scene has been replaced by a restart.
    DayNightManager* clock = nullptr;
    engine::Text* timeLabel = nullptr;
    engine::Text* dayLabel = nullptr;
    engine::Light* sun = nullptr;
    engine::MaterialPtr sky = engine::Material::Create("Sky", "Skybox/Procedural");
    engine::Object* lampA = nullptr;
    engine::Object* lampB = nullptr;
    int sunsets = 0;
    int sunrises = 0;

    void Build(World& w, bool withRefs = true) {
        w.Build([&](engine::Scene&) {
            engine::RenderSettings::SetSkybox(sky);
            auto& root = w.Create("DayNight");
            clock = &root.AddComponent<DayNightManager>();
            lampA = &w.Create("StreetLamp A");
            lampB = &w.Create("StreetLamp B");
            // The lamps begin switched off, so a lit lamp in a test must have been lit by the
            // clock.
            lampA->SetActive(false);
            lampB->SetActive(false);
            clock->lights = {engine::Ref<engine::Object>(*lampA), engine::Ref<engine::Object>(*lampB)};
            clock->ambienceColorNight = {0.1f, 0.1f, 0.3f, 0.5f};
            // The listeners capture this fixture by address, so it must not be copied or moved
            // while the scene can still raise the events.
            clock->EventToInvokeWhenSunSet.AddListener([this] { ++sunsets; });
            clock->EventToInvokeWhenSunRise.AddListener([this] { ++sunrises; });
            // Without references the lamps and event counters are still wired, while the labels,
            // the sun and the clock's sky material stay unset.
            if (!withRefs) return;
            timeLabel = &w.Create("TimeText").AddComponent<engine::Text>();
            dayLabel = &w.Create("DayText").AddComponent<engine::Text>();
            sun = &w.Create("Sun").AddComponent<engine::Light>();
            clock->timetext = timeLabel;
            clock->daytext = dayLabel;
            clock->Sun = sun;
            clock->skyboxMaterial = sky;
        });
    }
    bool lightsOn() const { return lampA->activeSelf() && lampB->activeSelf(); }
    // Not the negation of lightsOn(): with a single lamp lit, both return false, so a half-done
    // switch fails either check.
    bool lightsOff() const { return !lampA->activeSelf() && !lampB->activeSelf(); }
    float exposure() const { return sky->GetFloat("_Exposure"); }
};

TEST(WorldClock, FirstRunStartsAtEightOnDayOneInDaylight) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    EXPECT_EQ(c.dayLabel->text(), "DAY 1");
    EXPECT_EQ(c.timeLabel->text(), "08:00");
    // The first frame already advances the clock, from 28800 to about 28802.13, which still reads
    // as 08:00.
    EXPECT_NEAR(c.clock->time, 8 * kHour + kFrameGameSeconds, 0.01f);
    EXPECT_FALSE(c.clock->isDark);
    EXPECT_TRUE(c.lightsOff());
    EXPECT_EQ(c.sunrises, 0);
    EXPECT_EQ(c.sunsets, 0);
    EXPECT_FLOAT_EQ(c.exposure(), 1.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), 1.0f);
    EXPECT_EQ(DayNightManager::Instance.get(), c.clock);
    // No save on an ordinary frame, and nothing stored for the first run.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsNight"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Day"));
}

TEST(WorldClock, GameHourLasts28Point125RealSecondsAndTheLabelFollows) {
    World w;
    Clock c;
    c.Build(w);
    // At 128 game seconds per real second, an hour of 3600 takes 3600 / 128 = 28.125 s.
    w.StepSeconds(28.125f);
    EXPECT_NEAR(c.clock->time, 9 * kHour, 2 * kFrameGameSeconds);
    w.StepSeconds(28.125f * 10.75f);  // to 19:45
    // The float clock drifts by a few game seconds over many frames; well under a minute.
    EXPECT_NEAR(c.clock->time, 19.75f * kHour, 60.0f);
    // Sets the time exactly to remove the drift; a clock a few seconds slow would still show
    // 19:44.
    c.clock->time = 19.75f * kHour;
    w.StepFrames(1);
    EXPECT_EQ(c.timeLabel->text(), "19:45");
    EXPECT_EQ(c.clock->currenttime.Hours(), 19);
    EXPECT_EQ(c.clock->currenttime.Minutes(), 45);
}

TEST(WorldClock, SunsetAndSunriseSwitchOnceEachAndPersistTheFlag) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    // Starts at 71997: the first frame reaches about 71999.1, still day, and the second about
    // 72001.3, past the 72000 of 20:00.
    c.clock->time = 20 * kHour - 3.0f;
    w.StepFrames(1);  // 19:59:59: still day
    EXPECT_FALSE(c.clock->isDark);
    w.StepFrames(1);
    EXPECT_TRUE(c.clock->isDark);
    EXPECT_TRUE(c.lightsOn());
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNight", -1), 1);
    w.StepFrames(30);
    EXPECT_EQ(c.sunsets, 1);
    EXPECT_EQ(c.sunrises, 0);

    c.clock->time = 8 * kHour - 3.0f;
    // Two frames cross 08:00; the other 28 would reveal a sunrise that fires again.
    w.StepFrames(30);
    EXPECT_FALSE(c.clock->isDark);
    EXPECT_TRUE(c.lightsOff());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNight", -1), 0);
    EXPECT_EQ(c.sunsets, 1);
    EXPECT_EQ(c.sunrises, 1);
}

// The expected sun is 0.8 less a twelfth for each hour away from noon: 20:00 is 8 hours off,
// giving 0.8 - 8/12. It reaches zero at 02:24 and 21:36 and drops to -0.2 at midnight.
TEST(WorldClock, SunFollowsTheTimeOfDay) {
    struct Case {
        float hours;
        float sun;
    } cases[] = {{12.0f, 0.8f}, {8.0f, 0.8f - 4.0f / 12.0f}, {20.0f, 0.8f - 8.0f / 12.0f},
                 {2.4f, 0.0f},  {21.6f, 0.0f},              {0.0f, -0.2f}};
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    for (const Case& k : cases) {
        // Steps back by one frame so that the update lands on the wanted hour. For midnight the
        // clock is briefly set to about -2.13.
        c.clock->time = k.hours * kHour - kFrameGameSeconds;
        w.StepFrames(1);
        EXPECT_NEAR(c.sun->intensity(), k.sun, 1e-3f) << k.hours;
        EXPECT_NEAR(c.clock->lightIntensity(), 1.8f - k.sun, 1e-3f) << k.hours;
    }
}

TEST(WorldClock, ExposureStaysAboveTheFloorAndReturnsToOneByDay) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    float lowest = 10.0f;
    float highestAtNight = 0.0f;
    // A day of 86400 game seconds takes 675 real seconds at 60 frames each. The 60 extra frames
    // carry the run past its starting hour, and it crosses midnight once.
    for (int frame = 0; frame < 675 * 60 + 60; ++frame) {  // a whole game day
        w.StepFrames(1);
        lowest = std::min(lowest, c.exposure());
        if (c.clock->isDark) highestAtNight = std::max(highestAtNight, c.exposure());
    }
    EXPECT_GE(lowest, 0.15f);
    // Together with the check above, this shows that the floor is kept and also really reached.
    EXPECT_NEAR(lowest, 0.15f, 1e-4f);  // the negative sun drags it down to the floor
    EXPECT_LT(highestAtNight, 1.0f);
    EXPECT_EQ(c.clock->day, 2);
    // By midday the exposure and the ambient colour are back at day values.
    c.clock->time = 10 * kHour;
    // The return is gradual, so it needs many frames. Ten real seconds move the clock just 1280
    // game seconds, to about 10:21, well within daylight.
    w.StepFrames(600);
    EXPECT_NEAR(c.exposure(), 1.0f, 1e-3f);
    const engine::Color a = engine::RenderSettings::ambientLight();
    EXPECT_NEAR(a.r, 1.0f, 1e-3f);
    EXPECT_NEAR(a.a, 1.0f, 1e-3f);
}

TEST(WorldClock, NightBlendsTheAmbientColourTwoPercentPerFrame) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    // A known starting colour makes a single blend step predictable: red goes from 1 to 0.982,
    // blue to 0.986 and alpha to 0.99.
    engine::RenderSettings::SetAmbientLight(engine::Color::White());
    c.clock->time = 23 * kHour;
    w.StepFrames(1);
    const engine::Color a = engine::RenderSettings::ambientLight();
    EXPECT_NEAR(a.r, 1.0f + (0.1f - 1.0f) * 0.02f, 1e-5f);
    EXPECT_NEAR(a.b, 1.0f + (0.3f - 1.0f) * 0.02f, 1e-5f);
    EXPECT_NEAR(a.a, 1.0f + (0.5f - 1.0f) * 0.02f, 1e-5f);
}

TEST(WorldClock, WrapPastMidnightSetsZeroAndStoresTheNextDay) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    // The frame would reach about 86401.13, but the clock restarts at exactly 0 and the extra 1.13
    // seconds are dropped.
    c.clock->time = 86400.0f - 1.0f;
    w.StepFrames(1);
    EXPECT_EQ(c.clock->time, 0.0f);
    EXPECT_EQ(c.clock->day, 2);
    EXPECT_EQ(c.dayLabel->text(), "DAY 2");
    EXPECT_EQ(c.timeLabel->text(), "00:00");
    w.RestartAfterKill();  // the day was saved at once
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Day", 0), 2);
}

// At 03:00 the coming sunrise belongs to the same day, so day 5 stays. From 12:00 or 22:00 it is
// the next day's, and a clock at exactly 0 also moves on to day 6.
TEST(WorldClock, SleepSkipsToSunrise) {
    struct Case {
        float hours;
        int day;
    } cases[] = {{3.0f, 5}, {22.0f, 6}, {0.0f, 6}, {12.0f, 6}};
    for (const Case& k : cases) {
        World w;
        Clock c;
        c.Build(w);
        w.StepFrames(1);
        c.clock->day = 5;
        c.clock->time = k.hours * kHour;
        // No frame runs between this call and the checks, so Sleep itself has to set the time,
        // update the label and store the day.
        c.clock->Sleep();
        EXPECT_EQ(c.clock->day, k.day) << k.hours;
        EXPECT_EQ(c.clock->time, 8 * kHour) << k.hours;
        EXPECT_EQ(c.dayLabel->text(), "DAY " + std::to_string(k.day)) << k.hours;
        w.RestartAfterKill();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Day", 0), k.day) << k.hours;
    }
}

TEST(WorldClock, SleepAtNightBringsTheSunriseOnTheNextFrame) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    c.clock->time = 22 * kHour;
    w.StepFrames(1);
    ASSERT_TRUE(c.clock->isDark);
    c.clock->CallMethod("Sleep", {});
    // Sleep moves the time but leaves the night flag alone; the next update notices daylight and
    // raises the event.
    EXPECT_EQ(c.sunrises, 0);
    w.StepFrames(1);
    EXPECT_EQ(c.sunrises, 1);
    EXPECT_TRUE(c.lightsOff());
    EXPECT_EQ(c.clock->day, 2);
}

TEST(WorldClock, TimeDayAndNightSurviveARestart) {
    World w;
    {
        // The inner scope ends this fixture before the restart, so its pointers into the old scene
        // cannot be used by mistake.
        Clock c;
        c.Build(w);
        w.StepFrames(1);
        c.clock->day = 3;
        c.clock->Refresh();
        c.clock->time = 21 * kHour;
        w.StepFrames(1);  // night begins: "IsNight" = 1
        c.clock->time = 22.5f * kHour;
        c.clock->SetEnabled(false);  // stores "SavedTime"
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SavedTime", 0.0f), 22.5f * kHour);
    }
    w.RestartAfterKill();
    engine::PlayerPrefs::SetInt("Day", 3);  // as stored by the day wrap or a sleep
    Clock again;
    again.Build(w);
    w.StepFrames(1);
    EXPECT_NEAR(again.clock->time, 22.5f * kHour + kFrameGameSeconds, 0.01f);
    EXPECT_EQ(again.dayLabel->text(), "DAY 3");
    EXPECT_TRUE(again.clock->isDark);
    EXPECT_TRUE(again.lightsOn());
    EXPECT_EQ(again.sunsets, 0);  // restored night: no new sunset
}

// The stored flag and the stored time disagree. The time wins through the ordinary sunrise switch,
// which is why one sunrise is counted and the flag is stored again as 0.
TEST(WorldClock, SavedNightAtNoonIsCorrectedOnTheFirstFrame) {
    World w;
    engine::PlayerPrefs::SetInt("IsNight", 1);
    engine::PlayerPrefs::SetFloat("SavedTime", 12 * kHour);
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    EXPECT_FALSE(c.clock->isDark);
    EXPECT_TRUE(c.lightsOff());
    EXPECT_EQ(c.sunrises, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNight", -1), 0);
}

TEST(WorldClock, DisabledBeforeItsFirstFrameKeepsTheSavedTime) {
    World w;
    engine::PlayerPrefs::SetFloat("SavedTime", 15 * kHour);
    Clock c;
    c.Build(w);
    // Storing the time here would replace the saved 15:00 with a value that was never loaded.
    c.clock->SetEnabled(false);  // before Start: the saved time was never loaded
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SavedTime", 0.0f), 15 * kHour);
}

TEST(WorldClock, DamagedSavedTimeStartsAtSunrise) {
    // One value lies below the day, one far beyond 86400, and NaN makes every ordered comparison
    // false, so a check that merely looks for too small or too large would let it through.
    const float bad[] = {-5.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
    for (float value : bad) {
        World w;
        engine::PlayerPrefs::SetFloat("SavedTime", value);
        Clock c;
        c.Build(w);
        w.StepFrames(1);
        EXPECT_NEAR(c.clock->time, 8 * kHour + kFrameGameSeconds, 0.01f) << value;
        EXPECT_TRUE(w.log().Contains("SavedTime")) << value;
    }
}

TEST(WorldClock, SkyTurnsWithRealTimeEvenWhilePaused) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    const float rotation = c.sky->GetFloat("_Rotation");
    // A scale of 0 stops game time while real time goes on. The sky turns by 1 in two real
    // seconds, so its rate is 0.5 per second.
    engine::Time::timeScale(0.0f);
    const float before = c.clock->time;
    w.StepFrames(120);  // 2 real seconds
    EXPECT_EQ(c.clock->time, before);
    EXPECT_NEAR(c.sky->GetFloat("_Rotation") - rotation, 1.0f, 1e-3f);
}

TEST(WorldClock, RunsWithoutOptionalReferencesAndWithADestroyedLight) {
    World w;
    engine::RenderSettings::SetSkybox(nullptr);
    Clock c;
    c.Build(w, false);
    // Build installs the fixture's own sky, so the skybox has to be cleared again afterwards.
    engine::RenderSettings::SetSkybox(nullptr);
    // The clock's list still names this lamp. The checks below look at lampA alone, because
    // lightsOn() and lightsOff() can also read the destroyed lampB.
    engine::Destroy(*c.lampB);
    w.StepFrames(1);
    c.clock->time = 23 * kHour;
    w.StepFrames(1);
    EXPECT_TRUE(c.clock->isDark);
    EXPECT_TRUE(c.lampA->activeSelf());
    EXPECT_EQ(c.sunsets, 1);
    c.clock->Sleep();
    c.clock->Refresh();
    w.StepFrames(1);
    EXPECT_FALSE(c.clock->isDark);
    EXPECT_FALSE(c.lampA->activeSelf());
}

struct Weather {
    WeatherManager* weather = nullptr;
    engine::ParticleSystem* rain = nullptr;
    void Build(World& w, bool withRain = true) {
        w.Build([&](engine::Scene&) {
            auto& obj = w.Create("Weather");
            weather = &obj.AddComponent<WeatherManager>();
            if (!withRain) return;
            rain = &w.Create("Rain").AddComponent<engine::ParticleSystem>();
            weather->rainParticleSystem = rain;
        });
    }
};

TEST(Weather, DecidesOnTheFirstFrameAndEveryHundredSeconds) {
    World w;
    Weather f;
    f.Build(w);
    w.StepFrames(1);
    // The first frame sets the timer to 100 and takes its own 1/60 s off.
    EXPECT_NEAR(f.weather->timeToNextChange(), 100.0f - 1.0f / 60.0f, 1e-3f);
    // Between decisions the rain state holds.
    for (int block = 0; block < 20; ++block) {
        const bool raining = f.rain->isPlaying();
        // After 99 s a little under one second is left, so the state must hold; the next second
        // brings the decision and restarts the timer above 99.
        w.StepSeconds(99.0f);
        EXPECT_EQ(f.rain->isPlaying(), raining);
        w.StepSeconds(1.0f);
        EXPECT_GT(f.weather->timeToNextChange(), 99.0f);
    }
}

TEST(Weather, AboutOneDecisionInFiveStartsTheRain) {
    World w;
    Weather f;
    f.Build(w);
    w.StepFrames(1);
    int rainy = 0;
    const int decisions = 2000;
    for (int i = 0; i < decisions; ++i) {
        f.weather->CallMethod("ChangeWeather", {});
        if (f.rain->isPlaying()) ++rainy;
    }
    // One in five of 2000 gives 400 on average with a standard deviation of about 18, so limits 80
    // away rarely fail by chance.
    EXPECT_GT(rainy, 320);
    EXPECT_LT(rainy, 480);
}

TEST(Weather, WithoutARainSystemTheTimerStillRuns) {
    World w;
    Weather f;
    f.Build(w, false);
    // Runs past the decisions near 100 s and 200 s with no rain system to start or stop.
    w.StepSeconds(250.0f);
    EXPECT_GT(f.weather->timeToNextChange(), 0.0f);
    EXPECT_LE(f.weather->timeToNextChange(), 100.0f);
}

}  // namespace

namespace {

TEST(WorldClockDemo, WiresTheClockToTheCityAndSleepsFromItsButton) {
    World w;
    content::WorldClockDemo demo;
    w.Build([&](engine::Scene& s) {
        content::City city = content::BuildCity(s);
        demo = content::AddWorldClockDemo(s, &city);
    });
    w.StepFrames(1);
    ASSERT_NE(demo.clock, nullptr);
    EXPECT_EQ(demo.clock->lights.size(), 9u);  // one per block
    EXPECT_EQ(demo.clock->daytext->text(), "DAY 1");
    EXPECT_EQ(demo.clock->timetext->text(), "08:00");
    EXPECT_EQ(engine::RenderSettings::skybox(), demo.clock->skyboxMaterial);
    EXPECT_EQ(demo.weather->rainParticleSystem.get(), demo.rain);
    demo.clock->time = 21 * kHour;
    w.StepFrames(1);
    EXPECT_TRUE(demo.clock->lights.front()->activeSelf());
    EXPECT_TRUE(demo.sleepButton->Press());
    // The button changes the day and time, but the lamps go out only in the next update.
    w.StepFrames(1);
    EXPECT_EQ(demo.clock->daytext->text(), "DAY 2");
    EXPECT_FALSE(demo.clock->lights.front()->activeSelf());
}

}  // namespace

namespace {

TEST(WorldClock, CleanQuitStoresTheTimeOfDay) {
    World w;
    Clock c;
    c.Build(w);
    w.StepFrames(1);
    c.clock->time = 15 * kHour;
    // No frame runs after the time is set, so the quit itself has to store exactly 15:00.
    w.Restart();
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SavedTime", 0.0f), 15 * kHour);
}

}  // namespace
