// RenderService: the current engine's rendering state: render settings, enabled cameras,
// playing particle systems (advanced at each frame start), debug lines, and the summary line.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

#include <deque>
#include <vector>

namespace engine {

class RenderService : public Service {
public:
    static RenderService* Current();  // nullptr without a running engine

    // Render settings.
    MaterialPtr skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    Ref<Light> sun;

    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    std::vector<Camera*> cameras();

    void Track(ParticleSystem& p);
    int particlePlays() const { return particlePlays_; }
    void CountPlay() { ++particlePlays_; }

    void AddLine(const DebugLine& line);
    std::vector<DebugLine> lines() const { return {lines_.begin(), lines_.end()}; }

    void OnFrameStart() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<ParticleSystem>> playing_;
    std::deque<DebugLine> lines_;
    int particlePlays_ = 0;
    int linesDrawn_ = 0;
};

}  // namespace engine
