/*
 * Runs particle systems, lights, scene render settings, cameras and debug lines inside a test
 * World and checks the state they report. Each test builds its own World first and creates its
 * components on objects of that World, then moves time on with StepFrames or StepSeconds.
 * RenderSettings, Camera and DebugDraw are reached through static calls, yet their answers follow
 * the World: a restart clears the settings, and the main camera changes as objects are disabled,
 * deactivated or destroyed.
 */
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using World = engine::testing::World;

namespace {
// The system has already started once when Stop is called, so its playCount is 1 before the caller
// does anything. It is stopped first so that the new main settings apply from a fresh start.
ParticleSystem& MakeSystem(World& w, bool loop, float duration, float lifetime) {
    auto& obj = w.Create("fx");
    auto& p = obj.AddComponent<ParticleSystem>();  // plays at once: playOnAwake
    p.Stop();
    p.main().loop = loop;
    p.main().duration = duration;
    p.main().startLifetime = lifetime;
    return p;
}
}  // namespace

TEST(ParticleSystem, PlayIsIdempotent) {
    World w;
    auto& p = MakeSystem(w, true, 1, 1);
    p.Play();
    w.StepSeconds(0.5f);
    p.Play();  // playing: time goes on, no new start
    EXPECT_EQ(p.playCount(), 2) << "one start at creation, one here";
    // A second start would have put the time back near 0 and raised the count to 3.
    EXPECT_NEAR(p.time(), 0.5f, 0.02f);
    p.Pause();
    EXPECT_TRUE(p.isPaused());
    p.Play();  // paused: resumes
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.playCount(), 2);
    p.Stop();
    // Stopping twice has to be harmless. Unlike Pause, Stop also puts the time back to 0.
    p.Stop();
    EXPECT_TRUE(p.isStopped());
    EXPECT_EQ(p.time(), 0.0f);
}

TEST(ParticleSystem, OneShotEndsAndLoopGoesOn) {
    struct Case {
        bool loop;
        float seconds;
        // With a duration of 1.0 s and a lifetime of 0.5 s, a one-shot system counts as playing
        // until its last particles can be gone, at 1.5 s. The samples at 1.4 s and 1.6 s lie on
        // either side of that.
        bool playing;
    } cases[] = {{false, 1.4f, true}, {false, 1.6f, false}, {true, 10.0f, true}};
    for (const auto& c : cases) {
        World w;
        auto& p = MakeSystem(w, c.loop, 1.0f, 0.5f);
        p.Play();
        w.StepSeconds(c.seconds);
        EXPECT_EQ(p.isPlaying(), c.playing) << "loop " << c.loop << " after " << c.seconds << " s";
    }
}

TEST(ParticleSystem, DeactivationStopsAndActivationReplays) {
    World w;
    auto& obj = w.Create("rain");
    auto& p = obj.AddComponent<ParticleSystem>();
    EXPECT_TRUE(p.isPlaying()) << "playOnAwake";
    // The flag is looked at on activation, so clearing it here decides what the next
    // SetActive(true) does.
    p.main().playOnAwake = false;
    obj.SetActive(false);
    EXPECT_FALSE(p.isPlaying());
    obj.SetActive(true);
    EXPECT_FALSE(p.isPlaying());
    p.main().playOnAwake = true;
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_TRUE(p.isPlaying());
    p.emission().enabled = false;
    EXPECT_FALSE(p.isEmitting());
}

TEST(Light, NegativeIntensityKeptNonFiniteRefused) {
    World w;
    auto& sun = w.Create("Sun").AddComponent<Light>();
    sun.SetIntensity(-0.2f);
    EXPECT_FLOAT_EQ(sun.intensity(), -0.2f);
    // NaN is refused and the last good value stays, while a negative number is a valid intensity.
    sun.SetIntensity(std::nanf(""));
    EXPECT_FLOAT_EQ(sun.intensity(), -0.2f);
    EXPECT_TRUE(w.log().Contains("intensity nan refused"));
}

TEST(RenderSettings, BelongToTheEngine) {
    World w;
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    auto sky = Material::Create("Sky");
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientLight(Color{0.1f, 0.2f, 0.3f, 1});
    RenderSettings::SetAmbientIntensity(0.5f);
    RenderSettings::skybox()->SetFloat("_Rotation", 12.0f);
    EXPECT_EQ(sky->GetFloat("_Rotation"), 12.0f) << "the sky is the shared asset";
    EXPECT_EQ(RenderSettings::ambientLight().g, 0.2f);
    EXPECT_EQ(RenderSettings::ambientIntensity(), 0.5f);
    auto& sun = w.Create("Sun").AddComponent<Light>();
    RenderSettings::SetSun(&sun);
    EXPECT_EQ(RenderSettings::sun(), &sun);
    w.Restart();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::sun(), nullptr);
}

TEST(Camera, MainIsTheEnabledActiveTaggedOne) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    // This camera has no tag and is created first, so a lookup that ignored tags would return it.
    auto& other = w.Create("Minimap");
    other.AddComponent<Camera>();
    auto& a = w.Create("CamA");
    a.tag = "MainCamera";
    auto& camA = a.AddComponent<Camera>();
    auto& b = w.Create("CamB");
    b.tag = "MainCamera";
    auto& camB = b.AddComponent<Camera>();
    // Both tagged cameras qualify here; the one created first wins.
    EXPECT_EQ(Camera::main(), &camA);
    camA.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &camB);
    // Deactivating the object rules its camera out just as disabling the component does, and camA
    // is still disabled.
    b.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camA.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &camA);
    Destroy(a);
    w.StepFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the minimap camera is left: CamA is destroyed, and CamB is inactive and so not listed.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Camera, ViewportRays) {
    World w;
    auto& obj = w.Create("Cam");
    obj.transform().SetPosition({1, 2, 3});
    obj.transform().SetRotation(math::Euler(0, 90, 0));  // looking along +x
    auto& cam = obj.AddComponent<Camera>();
    Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(math::Approximately(centre.origin, Vector3(1, 2, 3)));
    EXPECT_TRUE(math::Approximately(centre.direction, Vector3(1, 0, 0)));

    // The top edge is half the vertical field of view above the forward axis; the right edge
    // lies to the right (here -z, the camera's right when facing +x).
    cam.SetFieldOfView(60);
    Ray top = cam.ViewportPointToRay({0.5f, 1.0f, 0});
    EXPECT_NEAR(math::Angle(top.direction, centre.direction), 30.0f, 0.01f);
    EXPECT_GT(top.direction.y, 0.0f);
    Ray right = cam.ViewportPointToRay({1.0f, 0.5f, 0});
    EXPECT_LT(right.direction.z, 0.0f);
    EXPECT_NEAR(math::Magnitude(right.direction), 1.0f, 1e-5f);
    // A point 10 units along the right-edge ray must project back to the viewport point the ray
    // came from, (1, 0.5).
    Vector3 v = cam.WorldToViewportPoint(right.GetPoint(10));
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    // Pixel (960, 540) is the centre of a 1920 by 1080 screen, so this check relies on the World's
    // default screen size.
    EXPECT_TRUE(math::Approximately(cam.ScreenPointToRay({960, 540, 0}).direction, centre.direction));
}

TEST(DebugDraw, LinesLastTheirDuration) {
    World w;
    DebugDraw::Ray({0, 0, 0}, {0, 0, 5}, Color::Red(), 1.0f);
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::Green());
    ASSERT_EQ(DebugDraw::Lines().size(), 2u);
    EXPECT_EQ(DebugDraw::Lines()[0].to, Vector3(0, 0, 5));
    // The line without a duration is gone by now, while the ray still has most of its second left.
    w.StepFrames(2);
    EXPECT_EQ(DebugDraw::Lines().size(), 1u);
    w.StepSeconds(1.0f);
    EXPECT_TRUE(DebugDraw::Lines().empty());
}
