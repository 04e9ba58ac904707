// AudioService: the current engine's audio: the playing sources (advanced at each frame start
// by scaled game time), the global pause and volume, and the trace of every start, for tests,
// the UI dump and the summary.
#pragma once

#include "engine/core/engine.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;

struct AudioTraceEntry {
    double time = 0;        // unscaled seconds since the start
    std::string source;     // the source's object path
    std::string clip;
    float volume = 1.0f;    // the source's volume (x the one-shot's scale)
    bool oneShot = false;
    bool audible = true;    // not muted, not paused globally, volume above 0
};

class AudioService : public Service {
public:
    static AudioService* Current();  // nullptr without a running engine

    bool paused = false;
    float volume = 1.0f;

    void Track(AudioSource& s);
    void Record(const AudioSource& s, const std::string& clip, float volume, bool oneShot);
    const std::vector<AudioTraceEntry>& trace() const { return trace_; }
    // How many times a clip of this name started.
    int PlayCount(const std::string& clip) const;
    std::vector<AudioSource*> playing();

    void OnFrameStart() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    std::vector<Ref<AudioSource>> sources_;
    std::vector<AudioTraceEntry> trace_;
};

}  // namespace engine
