/*
 * Stamps each debug line with an expiry time and queues it in the current RenderService; without
 * one, lines are dropped and Lines() is empty.
 */
#include "engine/render/debug_draw.h"

#include "engine/core/time.h"
#include "engine/render/render_service.h"

namespace engine {

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    auto* r = RenderService::Current();
    if (!r) return;
    // A negative or NaN duration counts as 0, so the line expires once game time moves on.
    r->AddLine({from, to, color, Time::timeAsDouble() + (duration > 0 ? duration : 0.0f)});
}

void DebugDraw::Ray(const Vector3& from, const Vector3& direction, const Color& color, float duration) {
    Line(from, from + direction, color, duration);
}

std::vector<DebugLine> DebugDraw::Lines() {
    auto* r = RenderService::Current();
    return r ? r->lines() : std::vector<DebugLine>{};
}

}  // namespace engine
