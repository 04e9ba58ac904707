// Shared pieces of the front-end tests: an audio service as the menu scene has it, empty scenes
// that stand in for the ones a test only needs to see loaded, and the audio trace counts.
#pragma once

#include "frontend/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

#include <string>

namespace fronttest {

inline const char* kClickClip = "ui_click";
inline const char* kMusicClip = "menu_theme";

// An AudioManager built as scene data does: "click" and "whoosh" effects and a music clip.
inline AudioManager& BuildAudio(engine::testing::World& w, bool withMusic = true) {
    AudioManager* audio = nullptr;
    w.Build([&](engine::Scene& s) {
        audio = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
        audio->soundEffects.push_back(Sound{"click", engine::AudioClip::Create(kClickClip, 0.15f)});
        audio->soundEffects.push_back(Sound{"whoosh", engine::AudioClip::Create("ui_whoosh", 0.3f)});
        if (withMusic) audio->backgroundMusic = engine::AudioClip::Create(kMusicClip, 95.0f);
    });
    return *audio;
}

inline int Plays(const std::string& clip) { return engine::AudioService::Current()->PlayCount(clip); }

// The last trace entry of a clip (a default entry when it never played).
inline engine::AudioTraceEntry LastPlay(const std::string& clip) {
    engine::AudioTraceEntry last;
    for (const auto& e : engine::AudioService::Current()->trace())
        if (e.clip == clip) last = e;
    return last;
}

// A scene that holds nothing; a test checks only that it was loaded.
inline void RegisterEmptyScene(engine::testing::World& w, int index, const std::string& name) {
    w.engine().AddScene(index, name, [](engine::Scene&) {});
}

// World options with a device culture.
inline engine::testing::WorldOptions WithCulture(const std::string& culture) {
    engine::testing::WorldOptions o;
    o.culture = culture;
    return o;
}

inline int ActiveSceneIndex() { return engine::SceneManager::GetActiveScene().buildIndex(); }

}  // namespace fronttest
