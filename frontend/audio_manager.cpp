/*
 * Plays named sound effects and looping music through two sources it creates on its own object.
 * Waking claims the shared Instance, builds the sources, then applies the two stored switches
 * through the same handlers that write them back. Sound is switched by volume, music by starting
 * and stopping.
 */
#include "frontend/audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"

#include <algorithm>

namespace {
engine::AudioSource& AddSilentSource(engine::Object& obj) {
    auto& source = obj.AddComponent<engine::AudioSource>();
    // Keeps a new source from starting by itself; playback begins through PlayOneShot or PlayBGM.
    source.playOnAwake = false;
    return source;
}
}  // namespace

void AudioManager::Awake() {
    // A later copy returns before creating sources or touching the stored settings.
    if (Instance && Instance != this) {
        engine::Destroy(object());
        return;
    }
    Instance = this;
    // Both sources must exist before the switches are applied below, because the volume and music
    // calls do nothing on an empty ref.
    sfxSource = AddSilentSource(object());
    bgmSource = AddSilentSource(object());
    bgmSource->loop = true;

    // Only an exact 1 counts as on; the writes below turn any other value into 0.
    isSoundOn = engine::PlayerPrefs::GetInt("Sound", 1) == 1;
    isMusicOn = engine::PlayerPrefs::GetInt("Music", 1) == 1;
    if (isSoundOn) OnSoundOn();
    else OnSoundOff();
    if (isMusicOn) OnMusicOn();
    else OnMusicOff();
}

void AudioManager::PlaySFX(const std::string& soundName) {
    // The match is case-sensitive, and with duplicate names the earliest entry in the list wins.
    auto it = std::find_if(soundEffects.begin(), soundEffects.end(),
                           [&](const Sound& s) { return s.name == soundName; });
    if (it == soundEffects.end()) {
        engine::LogWarning("Sound not found: {}", soundName);
        return;
    }
    if (sfxSource) sfxSource->PlayOneShot(it->clip, 1.0f);
}

void AudioManager::PlayBGM() {
    if (!backgroundMusic || !bgmSource) return;
    bgmSource->SetClip(backgroundMusic);
    bgmSource->Play();
}

void AudioManager::StopBGM() {
    if (bgmSource) bgmSource->Stop();
}

void AudioManager::SetSFXVolume(float volume) {
    // Values outside the range are pulled in: 1.5 becomes 1 and -0.2 becomes 0.
    if (sfxSource) sfxSource->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void AudioManager::OnSoundOn() {
    engine::PlayerPrefs::SetInt("Sound", 1);
    SetSFXVolume(1.0f);
}

// Effects are muted, not blocked: PlaySFX still starts its one-shot on a source at volume 0.
void AudioManager::OnSoundOff() {
    engine::PlayerPrefs::SetInt("Sound", 0);
    SetSFXVolume(0.0f);
}

void AudioManager::OnMusicOn() {
    engine::Log::Info("Music Enabled");
    engine::PlayerPrefs::SetInt("Music", 1);
    PlayBGM();
}

void AudioManager::OnMusicOff() {
    engine::Log::Info("Music Disabled");
    engine::PlayerPrefs::SetInt("Music", 0);
    StopBGM();
}
