// SettingsController: the settings panel's sound and music buttons with their on/off images.
// Stores "Sound" and "Music" (saved on every toggle) and applies them through AudioManager when
// one lives. Adds its two toggles to the buttons' click listeners at creation (removed when it is
// destroyed). No events, routines or named calls.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"

class SettingsController : public engine::Behaviour {
public:
    engine::Ref<engine::Button> soundButton;      // scene
    engine::Ref<engine::Object> soundOnImage;     // scene
    engine::Ref<engine::Object> soundOffImage;    // scene
    engine::Ref<engine::Button> musicButton;      // scene
    engine::Ref<engine::Object> musicOnImage;     // scene
    engine::Ref<engine::Object> musicOffImage;    // scene
    engine::Ref<engine::AudioSource> musicSource;  // scene; read by nothing
    bool isSoundOn = false;
    bool isMusicOn = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ToggleSound();
    void ToggleMusic();
    void ApplySoundState();
    void ApplyMusicState();
    void OnSoundOn();
    void OnSoundOff();
    void OnMusicOn();
    void OnMusicOff();

    int soundListener_ = 0;
    int musicListener_ = 0;
};
