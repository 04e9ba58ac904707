/*
 * Moves a clip and its layered one-shots through time and reports starts to the audio service.
 * Play and PlayOneShot register the source, after which the service calls Advance at frame starts
 * until neither clip nor one-shot is left. Pausing only sets a flag that Advance checks, so
 * positions are kept; Stop drops them.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetClip(AudioClipPtr c) {
    // Setting the clip already in place leaves it playing; a different one ends the clip but not
    // the one-shots.
    if (c == clip_) return;
    playing_ = false;
    time_ = 0.0f;
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    if (std::isfinite(v)) volume_ = math::Clamp01(v);
}

void AudioSource::SetPitch(float p) {
    if (std::isfinite(p)) pitch_ = math::Clamp(p, -3.0f, 3.0f);
}

void AudioSource::SetTime(float t) {
    if (!std::isfinite(t)) return;
    float len = clip_ ? clip_->length() : 0.0f;
    time_ = math::Clamp(t, 0.0f, len);
}

bool AudioSource::audible() const {
    auto* s = AudioService::Current();
    bool globalPause = s && s->paused && !ignoreListenerPause;
    return isPlaying() && !paused_ && !mute && volume_ > 0.0f && !globalPause && (!s || s->volume > 0.0f);
}

void AudioSource::Play() {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    if (auto* s = AudioService::Current()) {
        s->Track(*this);
        s->Record(*this, clip_->name(), volume_, false);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // An idle source takes no pause: PlayOneShot does not lift one, so a later one-shot would be
    // held.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    oneShots_.push_back({c, 0.0f});
    if (auto* s = AudioService::Current()) {
        s->Track(*this);
        // There is no upper limit: volume 0.5 at scale 3 is recorded as 1.5. A NaN or infinite
        // scale counts as 1.
        float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
        s->Record(*this, c->name(), volume_ * scale, true);
    }
}

void AudioSource::Advance(float dt) {
    if (paused_ || !(dt > 0.0f)) return;
    // A negative pitch also moves time forward: at -2, a 0.1 s frame adds 0.2 s.
    const float step = dt * std::fabs(pitch_);
    if (playing_ && clip_) {
        time_ += step;
        const float len = clip_->length();
        if (time_ >= len) {
            // Keeps the overshoot: 5.5 s in a 2 s loop becomes 1.5 s. A zero-length clip ends
            // instead, as fmod by 0 gives NaN.
            if (loop && len > 0.0f) time_ = std::fmod(time_, len);
            else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (auto& o : oneShots_) o.time += step;
    std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->length(); });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
