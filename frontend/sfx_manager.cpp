/*
 * Plays one-shot clips. Click reaches the live copy through Instance and calls PlayClickSound,
 * which passes its clip at full volume to PlaySingleSound, where each call builds its own
 * throwaway source.
 */
#include "frontend/sfx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

void SFX_Manager::Methods(engine::MethodTable& m) { m.add("PlayClickSound", &SFX_Manager::PlayClickSound); }

void SFX_Manager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(object());
        return;
    }
    Instance = this;
}

void SFX_Manager::PlaySingleSound(const engine::AudioClipPtr& clip, float volume) {
    if (!clip) {
        engine::Log::Warning("PlaySingleSound called with null clip.");
        return;
    }
    engine::Object& temp = engine::CreateObject("TempAudio", &transform());
    auto& source = temp.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.SetClip(clip);
    source.SetVolume(volume);
    source.Play();
    // The delay matters: the source lives on temp, so destroying it at once would cut the sound
    // off.
    engine::Destroy(temp, clip->length());
}

void SFX_Manager::PlayClickSound() { PlaySingleSound(clickSound, 1.0f); }

void SFX_Manager::Click() {
    if (SFX_Manager* live = Instance.get()) live->PlayClickSound();
}
