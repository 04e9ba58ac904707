// SFX_Manager: the gameplay scene's one-shot sound player. Each PlaySingleSound makes its own
// short-lived "TempAudio" child with an audio source, removed after the clip's length, so sounds
// overlap freely. Holds the click and error clips of the gameplay panels. Plays whatever "Sound"
// says. First live instance kept; a later copy destroys its own object. No events or routines.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"

#include <vector>

class SFX_Manager : public engine::Behaviour {
public:
    static inline engine::Ref<SFX_Manager> Instance;

    engine::AudioClipPtr clickSound;                // scene
    engine::AudioClipPtr errorSound;                // scene
    std::vector<engine::AudioClipPtr> pistolShot;   // scene; played by nothing
    std::vector<engine::AudioClipPtr> allienSounds;  // scene; played by nothing

    // Plays `clip` once at `volume` on a new "TempAudio" child; a missing clip is logged.
    void PlaySingleSound(const engine::AudioClipPtr& clip, float volume);
    void PlayClickSound();
    // The click sound of the live instance, for the panels' buttons; nothing without one.
    static void Click();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;

private:
    static inline engine::StaticReset staticReset_{[] { Instance = {}; }};
};
