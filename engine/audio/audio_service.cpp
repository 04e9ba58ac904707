/*
 * Follows the sources that play and records their starts. A source enters through Track when it
 * starts, is advanced at frame starts and leaves the list once nothing of it plays, so its next
 * start must track it again. The trace is separate and only grows. AudioListener's static calls
 * read and write the pause and volume of the current engine's service.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

AudioService* AudioService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<AudioService>() : nullptr;
}

void AudioService::Track(AudioSource& s) {
    // A second entry would advance the source twice a frame.
    for (auto& r : sources_)
        if (r == &s) return;
    sources_.emplace_back(s);
}

void AudioService::Record(const AudioSource& s, const std::string& clip, float vol, bool oneShot) {
    AudioTraceEntry e;
    e.time = Time::unscaledTime();
    e.source = s.object().path();
    e.clip = clip;
    e.volume = vol;
    e.oneShot = oneShot;
    // Fixed at the start: unmuting or lifting the pause later does not change the entry. A source
    // with ignoreListenerPause can be audible during the global pause.
    e.audible = !s.mute && vol > 0.0f && volume > 0.0f && !(paused && !s.ignoreListenerPause);
    trace_.push_back(std::move(e));
}

int AudioService::PlayCount(const std::string& clip) const {
    // Silent starts count too.
    return static_cast<int>(std::count_if(trace_.begin(), trace_.end(), [&](const auto& e) { return e.clip == clip; }));
}

std::vector<AudioSource*> AudioService::playing() {
    std::vector<AudioSource*> out;
    for (auto& r : sources_)
        if (AudioSource* s = r.get(); s && s->isPlaying()) out.push_back(s);
    return out;
}

void AudioService::OnFrameStart() {
    const float dt = Time::deltaTime();
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s || (paused && !s->ignoreListenerPause)) continue;
        s->Advance(dt);
    }
    // Runs after the loop, so nothing is erased while it iterates. A paused source still reports
    // isPlaying and stays.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
}

void AudioService::Summarize(std::vector<std::string>& lines) {
    if (trace_.empty()) return;
    std::map<std::string, int> heard, silent;
    // A clip lands in both maps if one start was audible and another was not.
    for (const auto& e : trace_) ++(e.audible ? heard : silent)[e.clip];
    auto join = [](const std::map<std::string, int>& m) {
        std::string s;
        for (const auto& [c, n] : m) s += fmt::format("{}{} x{}", s.empty() ? "" : ", ", c, n);
        return s.empty() ? std::string("none") : s;
    };
    lines.push_back(fmt::format("audio       played: {}; silent (muted or volume 0): {}; {} still playing{}", join(heard),
                                join(silent), playing().size(), paused ? ", paused" : ""));
}

// ---- AudioListener ----

bool AudioListener::pause() {
    auto* s = AudioService::Current();
    return s && s->paused;
}
void AudioListener::SetPause(bool value) {
    if (auto* s = AudioService::Current()) s->paused = value;
}
float AudioListener::volume() {
    auto* s = AudioService::Current();
    return s ? s->volume : 1.0f;
}
void AudioListener::SetVolume(float v) {
    // A NaN or infinite value leaves the volume as it was.
    if (auto* s = AudioService::Current(); s && std::isfinite(v)) s->volume = math::Clamp01(v);
}

}  // namespace engine
