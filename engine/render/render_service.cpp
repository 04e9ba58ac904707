/*
 * Keeps the current engine's cameras, playing particle systems and debug lines. Cameras and
 * systems register themselves and are held as Ref handles, which are tested before use because
 * they can turn null. Each frame start advances the systems, then drops those that stopped and the
 * lines that expired.
 */
#include "engine/render/render_service.h"

#include "engine/core/time.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

RenderService* RenderService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<RenderService>() : nullptr;
}

void RenderService::AddCamera(Camera& c) {
    for (auto& r : cameras_)
        if (r == &c) return;
    cameras_.emplace_back(c);
}

void RenderService::RemoveCamera(Camera& c) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r == &c; });
}

std::vector<Camera*> RenderService::cameras() {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.get()) out.push_back(c);
    return out;
}

void RenderService::Track(ParticleSystem& p) {
    for (auto& r : playing_)
        if (r == &p) return;
    playing_.emplace_back(p);
}

void RenderService::AddLine(const DebugLine& line) {
    ++linesDrawn_;
    lines_.push_back(line);
    // Drops the oldest line past 256; linesDrawn_ still counts it.
    if (lines_.size() > 256) lines_.pop_front();
}

void RenderService::OnFrameStart() {
    const float dt = Time::deltaTime();
    // Simulate may stop a system but doesn't change playing_, so erasing waits until the loop is
    // done.
    for (auto& r : playing_)
        if (ParticleSystem* p = r.get(); p && p->object().activeInHierarchy()) p->Simulate(dt);
    // Paused systems aren't stopped, so they stay tracked and can resume.
    std::erase_if(playing_, [](const Ref<ParticleSystem>& r) { return !r || r->isStopped(); });
    const double now = Time::timeAsDouble();
    // The strict comparison keeps a zero-duration line while the time is unchanged.
    std::erase_if(lines_, [now](const DebugLine& l) { return l.until < now; });
}

void RenderService::Summarize(std::vector<std::string>& lines) {
    std::string sky = skybox ? skybox->name() : "none";
    lines.push_back(fmt::format("render      sky {}, ambient ({:.2f}, {:.2f}, {:.2f}) x {:.2f}, {} particle plays, {} debug lines",
                                sky, ambientLight.r, ambientLight.g, ambientLight.b, ambientIntensity, particlePlays_,
                                linesDrawn_));
}

}  // namespace engine
