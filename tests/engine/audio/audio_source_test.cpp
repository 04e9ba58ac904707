/*
 * Checks audio playback by its bookkeeping rather than by sound. Each test builds a Rig, starts
 * clips or one-shots on its source, steps the world and reads back the time, the playing state and
 * the one-shot count. The audio service adds a trace of starts, which records volume, source and
 * whether the start could be heard.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;

namespace {
// Member order matters: obj is created in w and src on obj, so the world must come first. The clip
// lengths of 2 s and 0.25 s underlie the times in the tests.
struct Rig {
    World w;
    Object& obj = w.Create("Music");
    AudioSource& src = obj.AddComponent<AudioSource>();
    AudioClipPtr song = AudioClip::Create("song", 2.0f);
    AudioClipPtr click = AudioClip::Create("click", 0.25f);
    // The current service is dereferenced unchecked, so this relies on the world being alive.
    AudioService& audio() { return *AudioService::Current(); }
};
}  // namespace

TEST(AudioSource, PlayRestartsAndEndsAfterTheClipLength) {
    Rig r;
    r.src.Play();
    EXPECT_FALSE(r.src.isPlaying()) << "no clip, nothing plays";
    r.src.SetClip(r.song);
    r.src.Play();
    r.w.StepSeconds(1.5f);
    EXPECT_NEAR(r.src.time(), 1.5f, 0.02f);
    r.src.Play();
    EXPECT_EQ(r.src.time(), 0.0f) << "Play starts again from the beginning";
    // Counted from the restart, 1.9 s is still inside the 2 s clip and 2.1 s is past it.
    r.w.StepSeconds(1.9f);
    EXPECT_TRUE(r.src.isPlaying());
    r.w.StepSeconds(0.2f);
    EXPECT_FALSE(r.src.isPlaying());
    EXPECT_EQ(r.audio().PlayCount("song"), 2);

    // Game time: at half speed the clip lasts twice as many frames.
    r.src.Play();
    // At half speed the 2 s clip needs 4 real seconds: it still plays after 3.0 and has ended
    // after 4.1.
    Time::timeScale(0.5f);
    r.w.StepRealSeconds(3.0f);
    EXPECT_TRUE(r.src.isPlaying());
    r.w.StepRealSeconds(1.1f);
    EXPECT_FALSE(r.src.isPlaying());
}

TEST(AudioSource, LoopGoesOnAndStopEndsEverything) {
    Rig r;
    r.src.SetClip(r.song);
    r.src.loop = true;
    r.src.Play();
    r.src.PlayOneShot(r.click);
    // Five seconds are two full passes of the 2 s loop plus 1 s.
    r.w.StepSeconds(5.0f);
    EXPECT_TRUE(r.src.isPlaying());
    EXPECT_NEAR(r.src.time(), 1.0f, 0.05f);
    EXPECT_EQ(r.src.oneShotCount(), 0) << "the one-shot ended by itself";
    r.src.PlayOneShot(r.click);
    // Stop ends a looping clip and cuts off one-shots that are still running.
    r.src.Stop();
    EXPECT_FALSE(r.src.isPlaying());
    EXPECT_EQ(r.src.oneShotCount(), 0);
}

// One-shots layer over each other and over the clip; each ends on its own.
TEST(AudioSource, OneShotsLayer) {
    Rig r;
    r.src.SetVolume(0.5f);
    r.src.PlayOneShot(r.click);
    r.w.StepSeconds(0.15f);
    // The first click lasts from 0 to 0.25 s and this one from 0.15 to 0.40 s, so one is left at
    // 0.30 and none at 0.45. Its volume is 0.5 x 2 = 1.
    r.src.PlayOneShot(r.click, 2.0f);
    // A null clip is ignored: it adds neither to the count nor to the trace.
    r.src.PlayOneShot(nullptr);
    EXPECT_EQ(r.src.oneShotCount(), 2);
    EXPECT_TRUE(r.src.isPlaying());
    r.w.StepSeconds(0.15f);
    EXPECT_EQ(r.src.oneShotCount(), 1);
    r.w.StepSeconds(0.15f);
    EXPECT_FALSE(r.src.isPlaying());
    const auto& trace = r.audio().trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_TRUE(trace[1].oneShot);
    EXPECT_FLOAT_EQ(trace[1].volume, 1.0f) << "source volume x scale";
    EXPECT_EQ(trace[0].source, "Music");
}

// The global pause holds every source: time stands still and nothing is audible, yet the sources
// still count as playing and go on when the pause is lifted.
TEST(AudioListener, GlobalPauseHoldsEverything) {
    Rig r;
    auto& sfx = r.w.Create("Sfx").AddComponent<AudioSource>();
    auto& ui = r.w.Create("Ui").AddComponent<AudioSource>();
    ui.ignoreListenerPause = true;
    r.src.SetClip(r.song);
    r.src.Play();
    sfx.PlayOneShot(r.click);
    ui.SetClip(r.song);
    ui.Play();
    AudioListener::SetPause(true);
    r.w.StepSeconds(1.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(r.src.time(), 0.0f);
    EXPECT_TRUE(r.src.isPlaying());
    EXPECT_FALSE(r.src.audible());
    // The 0.25 s click is still there after a whole second, because its time is held too.
    EXPECT_EQ(sfx.oneShotCount(), 1);
    EXPECT_GT(ui.time(), 0.9f) << "a source that ignores the pause plays on";
    EXPECT_TRUE(ui.audible());
    r.src.Play();  // a start during the pause is recorded as not heard
    EXPECT_FALSE(r.audio().trace().back().audible);
    AudioListener::SetPause(false);
    // The song starts from 0 when the pause is lifted, so it reads 0.5, while the click has had
    // time to finish.
    r.w.StepSeconds(0.5f);
    EXPECT_NEAR(r.src.time(), 0.5f, 0.02f);
    EXPECT_EQ(sfx.oneShotCount(), 0);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioSource, EnableDisableAndSettings) {
    Rig r;
    r.src.SetClip(r.song);
    r.obj.SetActive(false);
    r.obj.SetActive(true);
    EXPECT_TRUE(r.src.isPlaying()) << "playOnAwake plays on enabling";
    r.src.SetEnabled(false);
    EXPECT_FALSE(r.src.isPlaying());
    // The flag is looked at when the source is enabled, so clearing it beforehand keeps the source
    // silent.
    r.src.playOnAwake = false;
    r.src.SetEnabled(true);
    EXPECT_FALSE(r.src.isPlaying());

    struct Case {
        float in, out;
    } volumes[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {7.0f, 1.0f}};
    // Volumes are held within 0 to 1. The last row leaves the volume at 1, so the inaudible source
    // below is due to mute and not to a zero volume.
    for (const auto& c : volumes) {
        r.src.SetVolume(c.in);
        EXPECT_FLOAT_EQ(r.src.volume(), c.out);
    }
    r.src.Play();
    r.src.mute = true;
    EXPECT_TRUE(r.src.isPlaying());
    EXPECT_FALSE(r.src.audible());
    r.src.SetClip(r.click);
    EXPECT_FALSE(r.src.isPlaying()) << "a new clip stops the old one";
    r.src.Play();
    // Paused, the 0.25 s clip outlasts a full second; once released it ends within 0.3 s.
    r.src.Pause();
    r.w.StepSeconds(1.0f);
    EXPECT_TRUE(r.src.isPaused());
    r.src.UnPause();
    r.w.StepSeconds(0.3f);
    EXPECT_FALSE(r.src.isPlaying());
}
