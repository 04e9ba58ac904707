// AudioSource: a sound player. Play starts the clip from its beginning (restarting it when it
// plays); PlayOneShot layers a clip over whatever plays, each one-shot on its own. A non-looping
// clip stops once its length has passed in game time (scaled). isPlaying is true while the clip
// or a one-shot plays, also while the global pause (AudioListener) holds them. Disabling the
// source stops it; enabling it plays the clip when playOnAwake is set (as at creation; in a
// scene or template builder after the builder has set the fields). Every start is recorded in
// the audio service's trace.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the one playing.
    void SetClip(AudioClipPtr c);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float p);   // clamped to [-3, 3]
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;  // 0: two-dimensional

    // Without a clip, nothing plays.
    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    // Layers the clip at volume() x volumeScale; a missing clip is ignored.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }  // seconds into the clip
    void SetTime(float t);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // Whether something would be heard now: playing, not muted, not paused, volume above 0.
    bool audible() const;

    // Advances the play time; called by the audio service once a frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float time = 0.0f;
    };
    AudioClipPtr clip_;
    float volume_ = 1.0f, pitch_ = 1.0f;
    bool playing_ = false, paused_ = false;
    float time_ = 0.0f;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
