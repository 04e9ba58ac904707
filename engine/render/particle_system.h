// ParticleSystem: an effect's play state (no particles are simulated). Play is idempotent: a
// playing system keeps its time and a paused one resumes. A non-looping system ends by itself
// once `duration` + `startLifetime` seconds of game time have passed. Deactivating the object
// stops the system; enabling it again plays it when `playOnAwake` is set (as at creation; in a
// scene or template builder that happens after the builder has set the fields).
#pragma once

#include "engine/core/object.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;       // seconds of emission per cycle
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;  // seconds a particle lives
        float simulationSpeed = 1.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    void Play();
    // Stops at once: isPlaying becomes false and the time goes back to 0.
    void Stop();
    void Pause();
    void Clear() { ++clears_; }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    bool isStopped() const { return !playing_; }
    bool isEmitting() const { return isPlaying() && emission_.enabled && (main_.loop || time_ < main_.duration); }
    float time() const { return time_; }

    // Trace for tests and the summary: how often a stopped system was started.
    int playCount() const { return plays_; }
    int clearCount() const { return clears_; }

    // Advances the play time; called by the render service once a frame.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    MainModule main_;
    EmissionModule emission_;
    bool playing_ = false, paused_ = false;
    float time_ = 0.0f;
    int plays_ = 0, clears_ = 0;
};

}  // namespace engine
