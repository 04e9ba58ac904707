// AudioManager: the front end's audio service. Owns one effects source (named one-shots) and one
// looping music source, both added to its own object at creation, when it also reads "Sound" and
// "Music" and applies them (music starts when on). First live instance kept; a later copy
// destroys its own object. Not kept across scene loads. No events, routines or named calls.
#pragma once

#include "frontend/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"

#include <string>
#include <vector>

class AudioManager : public engine::Behaviour {
public:
    static inline engine::Ref<AudioManager> Instance;

    std::vector<Sound> soundEffects;       // scene
    engine::AudioClipPtr backgroundMusic;  // scene
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> bgmSource;
    bool isSoundOn = false;
    bool isMusicOn = false;

    // Plays the first effect named exactly `soundName` once on the effects source.
    void PlaySFX(const std::string& soundName);
    // Restarts the music from its beginning; nothing without a music clip.
    void PlayBGM();
    void StopBGM();
    // Effects volume, clamped to [0, 1].
    void SetSFXVolume(float volume);

protected:
    void Awake() override;

private:
    void OnSoundOn();
    void OnSoundOff();
    void OnMusicOn();
    void OnMusicOff();

    static inline engine::StaticReset staticReset_{[] { Instance = {}; }};
};
