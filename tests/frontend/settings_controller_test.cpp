/*
 * Drives the sound and music toggles of a settings panel and checks each effect: the controller's
 * flags, the on and off images, the audio sources and the stored preferences. Most tests build the
 * audio manager first and the panel second, then step a frame so that the controller applies the
 * stored state. Taps then flip a setting, and the audio trace tells whether a click was requested
 * and whether it could be heard.
 */
#include "tests/frontend/front_rig.h"

#include "content/ui_helpers.h"
#include "frontend/settings_controller.h"

#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

// The settings panel as the menu scene builds it: two buttons, each with an on and an off image.
SettingsController& BuildSettings(World& w) {
    SettingsController* settings = nullptr;
    w.Build([&](engine::Scene& s) {
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object& panel = content::MakePanel(canvas.transform(), "SettingsPanel");
        settings = &panel.AddComponent<SettingsController>();
        auto& sound = content::MakeButton(panel.transform(), nullptr, "", {}, "soundButton");
        auto& music = content::MakeButton(panel.transform(), nullptr, "", {}, "musicButton");
        // The controller gets its references here, inside the build, so they are in place before
        // its first frame.
        settings->soundButton = sound;
        settings->musicButton = music;
        settings->soundOnImage = content::MakeImage(sound.transform(), "soundOnImage").object();
        settings->soundOffImage = content::MakeImage(sound.transform(), "soundOffImage").object();
        settings->musicOnImage = content::MakeImage(music.transform(), "musicOnImage").object();
        settings->musicOffImage = content::MakeImage(music.transform(), "musicOffImage").object();
    });
    return *settings;
}

void Tap(World& w, const char* name) {
    engine::UI::Tap(name);
    w.StepFrames(1);
}

TEST(SettingsController, FirstFrameAppliesTheStoreAndRestartsTheMusic) {
    World w;
    // Stored before the panel exists, because the controller takes over the saved state on its
    // first frame.
    PlayerPrefs::SetInt("Sound", 0);
    AudioManager& audio = BuildAudio(w);
    w.StepSeconds(3.0f);
    // The music must be well under way, or the position near zero checked further down would not
    // prove a restart.
    ASSERT_GT(audio.bgmSource->time(), 2.0f);
    SettingsController& settings = BuildSettings(w);
    w.StepFrames(1);
    EXPECT_FALSE(settings.isSoundOn);
    EXPECT_TRUE(settings.isMusicOn);
    EXPECT_FALSE(settings.soundOnImage->activeSelf());
    EXPECT_TRUE(settings.soundOffImage->activeSelf());
    EXPECT_TRUE(settings.musicOnImage->activeSelf());
    EXPECT_FALSE(settings.musicOffImage->activeSelf());
    EXPECT_LT(audio.bgmSource->time(), 0.1f) << "opening the panel restarts the music";
    // One play comes from the audio manager starting up and the second from the panel's restart.
    EXPECT_EQ(Plays(kMusicClip), 2);
}

TEST(SettingsController, SoundOffAndOnAgain) {
    World w;
    AudioManager& audio = BuildAudio(w);
    SettingsController& settings = BuildSettings(w);
    w.StepFrames(1);
    ASSERT_TRUE(settings.isSoundOn);

    Tap(w, "soundButton");
    EXPECT_FALSE(settings.isSoundOn);
    EXPECT_FLOAT_EQ(audio.sfxSource->volume(), 0.0f);
    EXPECT_EQ(Plays(kClickClip), 0) << "turning sound off plays nothing";
    EXPECT_TRUE(settings.soundOffImage->activeSelf());
    EXPECT_FALSE(settings.soundOnImage->activeSelf());

    Tap(w, "soundButton");
    EXPECT_TRUE(settings.isSoundOn);
    // Asserted first because LastPlay returns a default entry for a clip that never played, which
    // would make the audible check meaningless.
    ASSERT_EQ(Plays(kClickClip), 1);
    EXPECT_FALSE(LastPlay(kClickClip).audible) << "the click is requested while the volume is still 0";
    EXPECT_FLOAT_EQ(audio.sfxSource->volume(), 1.0f);
    EXPECT_TRUE(settings.soundOnImage->activeSelf());

    // Each toggle saved the store explicitly: a killed process keeps the last state.
    PlayerPrefs::SetInt("Sound", 0);  // written, not saved
    // The kill throws away the unsaved 0 written just above, so the value read next is the 1 that
    // the second tap saved.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 99), 1);
}

TEST(SettingsController, MusicOffAndOnAgain) {
    World w;
    AudioManager& audio = BuildAudio(w);
    SettingsController& settings = BuildSettings(w);
    w.StepFrames(1);

    Tap(w, "musicButton");
    EXPECT_FALSE(audio.bgmSource->isPlaying());
    EXPECT_TRUE(settings.musicOffImage->activeSelf());
    EXPECT_EQ(Plays(kClickClip), 0);
    EXPECT_TRUE(w.log().Contains("Music Disabled"));
    // Reading 0 after the kill shows that switching the music off was saved at the tap, without a
    // second toggle.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 99), 0);
}

TEST(SettingsController, MusicOnClicksAndRestartsTheMusic) {
    World w;
    PlayerPrefs::SetInt("Music", 0);
    AudioManager& audio = BuildAudio(w);
    SettingsController& settings = BuildSettings(w);
    w.StepFrames(1);
    // With music stored as off, the first frame must leave the source silent. Otherwise the
    // playing check after the tap would prove nothing.
    ASSERT_FALSE(audio.bgmSource->isPlaying());
    Tap(w, "musicButton");
    EXPECT_TRUE(settings.isMusicOn);
    EXPECT_TRUE(audio.bgmSource->isPlaying());
    EXPECT_EQ(Plays(kClickClip), 1);
    EXPECT_TRUE(LastPlay(kClickClip).audible) << "sound is on, so the music's click is heard";
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 99), 1);
}

TEST(SettingsController, WithoutAudioServiceStoresAndSwitchesImages) {
    World w;
    SettingsController& settings = BuildSettings(w);
    w.StepFrames(1);
    Tap(w, "soundButton");
    Tap(w, "musicButton");
    // Both settings start as on, so one tap each must store 0. The default of 99 tells a key that
    // was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 99), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 99), 0);
    EXPECT_TRUE(settings.soundOffImage->activeSelf());
    EXPECT_TRUE(settings.musicOffImage->activeSelf());
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

TEST(SettingsController, DestroyedPanelLeavesNoListenerOnItsButtons) {
    World w;
    SettingsController& settings = BuildSettings(w);
    // The button is held separately, because the settings component that refers to it is about to
    // be destroyed.
    engine::Ref<engine::Button> sound = settings.soundButton;
    w.StepFrames(1);
    ASSERT_EQ(sound->onClick.listenerCount(), 1);
    // This removes the component and not its panel, so the button stays in the scene and can still
    // be tapped.
    engine::Destroy(settings);
    w.StepFrames(1);
    EXPECT_EQ(sound->onClick.listenerCount(), 0);
    // A handler left behind would run here against a destroyed controller; the tap must pass
    // without a logged error.
    Tap(w, "soundButton");
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
