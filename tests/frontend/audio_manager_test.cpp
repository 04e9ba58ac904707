/*
 * Checks the audio manager's state on creation, its single shared instance, and how it plays
 * effects and music. The manager reads "Sound" and "Music" when it is created, so a test stores
 * them before BuildAudio. Results are read from the two audio sources, the stored preferences, the
 * log and Plays, which counts starts by clip name.
 */
#include "tests/frontend/front_rig.h"

#include "frontend/audio_manager.h"

#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <optional>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

TEST(AudioManagerCreation, StoredSoundAndMusicTable) {
    struct Case {
        std::optional<int> sound, music;
        bool soundOn, musicOn;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true},  // first run: both on, both stored as 1
        {1, 1, true, true},
        {0, 1, false, true},
        {1, 0, true, false},
        {2, 1, false, true},   // only an exact 1 is on
        {1, -1, true, false},
    };
    for (const auto& c : cases) {
        World w;
        if (c.sound) PlayerPrefs::SetInt("Sound", *c.sound);
        if (c.music) PlayerPrefs::SetInt("Music", *c.music);
        AudioManager& audio = BuildAudio(w);
        SCOPED_TRACE(testing::Message() << "sound " << c.sound.value_or(99) << " music " << c.music.value_or(99));
        EXPECT_EQ(audio.isSoundOn, c.soundOn);
        EXPECT_EQ(audio.isMusicOn, c.musicOn);
        EXPECT_TRUE(AudioManager::Instance == audio);
        ASSERT_TRUE(audio.sfxSource && audio.bgmSource);
        EXPECT_FALSE(audio.sfxSource->loop);
        EXPECT_TRUE(audio.bgmSource->loop);
        EXPECT_FLOAT_EQ(audio.sfxSource->volume(), c.soundOn ? 1.0f : 0.0f);
        EXPECT_EQ(audio.bgmSource->isPlaying(), c.musicOn);
        // Creation also writes back a clean value: a stored 2 reads as off and becomes 0. The
        // fallback 99 matches neither outcome, so a key that was never written fails here.
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", 99), c.soundOn ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Music", 99), c.musicOn ? 1 : 0);
        EXPECT_TRUE(w.log().Contains(c.musicOn ? "Music Enabled" : "Music Disabled"));
    }
}

TEST(AudioManagerCreation, MissingMusicClipStillStoresTheState) {
    World w;
    AudioManager& audio = BuildAudio(w, /*withMusic=*/false);
    // The on state does not depend on having a clip: 1 is stored although nothing plays, and a
    // direct PlayBGM leaves the source stopped.
    EXPECT_FALSE(audio.bgmSource->isPlaying());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 99), 1);
    audio.PlayBGM();
    EXPECT_FALSE(audio.bgmSource->isPlaying());
}

TEST(AudioManagerCreation, SecondCopyRemovesItsObjectAndTheFirstPlaysOn) {
    World w;
    AudioManager& first = BuildAudio(w);
    w.StepSeconds(1.0f);
    AudioManager& second = BuildAudio(w);
    // Taken as a Ref because the object goes away during the next step; a plain reference would
    // dangle, while the Ref turns false.
    engine::Ref<engine::Object> secondObject = second.object();
    EXPECT_FALSE(second.sfxSource) << "the copy adds no sources";
    w.StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(AudioManager::Instance == first);
    EXPECT_TRUE(first.bgmSource->isPlaying());
    EXPECT_EQ(Plays(kMusicClip), 1) << "the copy did not restart the music";
}

TEST(AudioManagerCreation, InstanceFromADestroyedSceneCountsAsAbsent) {
    World w;
    w.engine().AddScene(1, "Menu", [](engine::Scene& s) {
        auto& a = s.CreateObject("AudioManager").AddComponent<AudioManager>();
        a.soundEffects.push_back(Sound{"click", engine::AudioClip::Create(kClickClip, 0.1f)});
    });
    w.engine().LoadNow(1);
    engine::Ref<AudioManager> old = AudioManager::Instance;
    ASSERT_TRUE(old);
    // Loading the scene again destroys the first manager and creates another within this call. The
    // new one must not mistake the dead instance for a live holder and remove itself.
    w.engine().LoadNow(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(AudioManager::Instance) << "the next scene's copy took over";
    EXPECT_TRUE(AudioManager::Instance->sfxSource);
}

TEST(AudioManagerPlaySFX, ExactCaseSensitiveNames) {
    World w;
    AudioManager& audio = BuildAudio(w);
    // Comes after the "click" entry that BuildAudio made, so the search must stop before it gets
    // here.
    audio.soundEffects.push_back(Sound{"click", engine::AudioClip::Create("second_click", 0.1f)});
    audio.PlaySFX("click");
    audio.PlaySFX("click");
    EXPECT_EQ(Plays(kClickClip), 2);
    EXPECT_EQ(Plays("second_click"), 0) << "the first effect of a name plays";
    EXPECT_EQ(audio.sfxSource->oneShotCount(), 2) << "one-shots layer over each other";
    // Nothing is trimmed, case-folded or matched by prefix: each of these names misses, is logged
    // and plays nothing.
    for (const char* name : {"Click", "click ", "", "clicks"}) {
        audio.PlaySFX(name);
        EXPECT_TRUE(w.log().Contains(std::string("Sound not found: ") + name)) << name;
    }
    EXPECT_EQ(Plays(kClickClip), 2);
    // Effect name and clip name differ here; plays are counted under the clip's name.
    audio.PlaySFX("whoosh");
    EXPECT_EQ(Plays("ui_whoosh"), 1);
}

TEST(AudioManagerPlaySFX, VolumeClampAndMusicRestart) {
    World w;
    AudioManager& audio = BuildAudio(w);
    // Values outside 0 to 1 move to the nearer end: -2 gives 0 and 7 gives 1.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-2.0f, 0.0f}, {7.0f, 1.0f}}) {
        audio.SetSFXVolume(in);
        EXPECT_FLOAT_EQ(audio.sfxSource->volume(), out) << in;
    }
    w.StepSeconds(5.0f);
    EXPECT_GT(audio.bgmSource->time(), 4.0f);
    // Calling this while the music plays rewinds it: past 4 s before the call, 0 right after it,
    // with no frame stepped between.
    audio.PlayBGM();
    EXPECT_FLOAT_EQ(audio.bgmSource->time(), 0.0f);
    audio.StopBGM();
    EXPECT_FALSE(audio.bgmSource->isPlaying());
}

}  // namespace
