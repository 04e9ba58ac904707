/*
 * Drives an effect's play clock: Play registers the system with the RenderService, whose frame
 * start calls Simulate until the system stops.
 */
#include "engine/render/particle_system.h"

#include "engine/render/render_service.h"

namespace engine {

void ParticleSystem::Play() {
    if (playing_) {
        paused_ = false;  // playing goes on; paused resumes
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    ++plays_;
    if (auto* r = RenderService::Current()) {
        r->Track(*this);
        r->CountPlay();
    }
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Simulate(float dt) {
    // Negating the comparison also refuses a NaN step.
    if (!isPlaying() || !(dt > 0.0f)) return;
    time_ += dt * main_.simulationSpeed;
    // With a duration of 5 and a lifetime of 5, a non-looping effect stops at 10.
    if (!main_.loop && time_ >= main_.duration + main_.startLifetime) Stop();
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace engine
