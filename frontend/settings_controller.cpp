/*
 * Keeps three things in step for both sound and music: the flag, the stored value and what is seen
 * and heard. A toggle flips the flag, saves it and calls the matching Apply method; Start loads
 * the flags and uses the same Apply methods, so both routes end in the same state.
 */
#include "frontend/settings_controller.h"

#include "frontend/audio_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {
void Show(const engine::Ref<engine::Object>& obj, bool visible) {
    if (obj) obj->SetActive(visible);
}

// Looked up at each use, so the manager may be absent; callers then still update images and
// storage.
AudioManager* Audio() { return AudioManager::Instance.get(); }
}  // namespace

void SettingsController::Awake() {
    if (soundButton) soundListener_ = soundButton->onClick.AddListener([this] { ToggleSound(); }, this);
    if (musicButton) musicListener_ = musicButton->onClick.AddListener([this] { ToggleMusic(); }, this);
}

void SettingsController::OnDestroy() {
    // An id of 0 means Awake added no listener, so there is nothing to remove.
    if (soundButton && soundListener_) soundButton->onClick.RemoveListener(soundListener_);
    if (musicButton && musicListener_) musicButton->onClick.RemoveListener(musicListener_);
}

void SettingsController::Start() {
    // With nothing stored, both settings start on. A stored value other than 1 counts as off.
    isSoundOn = engine::PlayerPrefs::GetInt("Sound", 1) == 1;
    isMusicOn = engine::PlayerPrefs::GetInt("Music", 1) == 1;
    ApplySoundState();
    ApplyMusicState();
}

void SettingsController::ToggleSound() {
    isSoundOn = !isSoundOn;
    // Requested before the new volume applies: turning sound on clicks at volume 0.
    if (isSoundOn)
        if (auto* audio = Audio()) audio->PlaySFX("click");
    engine::PlayerPrefs::SetInt("Sound", isSoundOn ? 1 : 0);
    engine::PlayerPrefs::Save();
    ApplySoundState();
}

void SettingsController::ToggleMusic() {
    isMusicOn = !isMusicOn;
    // Only switching on clicks; switching off is silent.
    if (isMusicOn)
        if (auto* audio = Audio()) audio->PlaySFX("click");
    engine::PlayerPrefs::SetInt("Music", isMusicOn ? 1 : 0);
    engine::PlayerPrefs::Save();
    ApplyMusicState();
}

void SettingsController::ApplySoundState() {
    Show(soundOnImage, isSoundOn);
    Show(soundOffImage, !isSoundOn);
    if (isSoundOn) OnSoundOn();
    else OnSoundOff();
}

void SettingsController::ApplyMusicState() {
    Show(musicOnImage, isMusicOn);
    Show(musicOffImage, !isMusicOn);
    if (isMusicOn) OnMusicOn();
    else OnMusicOff();
}

void SettingsController::OnSoundOn() {
    engine::PlayerPrefs::SetInt("Sound", 1);
    if (auto* audio = Audio()) audio->SetSFXVolume(1.0f);
}

void SettingsController::OnSoundOff() {
    // Reached from Start, this also tidies an unusual stored value: 5 reads as off and becomes 0.
    // Only the toggles call Save.
    engine::PlayerPrefs::SetInt("Sound", 0);
    if (auto* audio = Audio()) audio->SetSFXVolume(0.0f);
}

void SettingsController::OnMusicOn() {
    engine::Log::Info("Music Enabled");
    engine::PlayerPrefs::SetInt("Music", 1);
    // Music is started and stopped, whereas sound effects are switched through their volume, 1 or
    // 0.
    if (auto* audio = Audio()) audio->PlayBGM();
}

void SettingsController::OnMusicOff() {
    engine::Log::Info("Music Disabled");
    engine::PlayerPrefs::SetInt("Music", 0);
    if (auto* audio = Audio()) audio->StopBGM();
}
