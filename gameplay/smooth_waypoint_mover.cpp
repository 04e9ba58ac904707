#include "gameplay/smooth_waypoint_mover.h"

#include "engine/core/time.h"

void SmoothWaypointMover::OnEnable() {
    if (targets.empty()) return;
    glide_ = StartCoroutine(Glide());
}

// A disabled component stops its glide too, so enabling it again never runs two.
void SmoothWaypointMover::OnDisable() { StopCoroutine(glide_); }

void SmoothWaypointMover::Advance() {
    ++currentIndex;
    if (currentIndex >= static_cast<int>(targets.size())) currentIndex = 0;
}

engine::Routine SmoothWaypointMover::Glide() {
    while (!targets.empty()) {
        // The index is kept across enablings; a list that shrank meanwhile starts over.
        if (currentIndex < 0 || currentIndex >= static_cast<int>(targets.size())) currentIndex = 0;
        const engine::Ref<engine::Transform> target = targets[static_cast<size_t>(currentIndex)];
        if (!target) {
            // A missing point is passed over, one per frame, so a list of missing points cannot spin.
            Advance();
            co_await engine::NextFrame();
            continue;
        }
        engine::Transform& self = transform();
        const engine::Vector3 goal = target->position();
        if (engine::math::Distance(self.position(), goal) <= reachDistance) {
            co_await engine::WaitSeconds(waitTimeAtPoint);  // yields at least one frame
            Advance();
            continue;
        }
        const float dt = engine::Time::deltaTime();
        self.SetPosition(engine::math::MoveTowards(self.position(), goal, moveSpeed * dt));
        FaceLookTarget(dt);
        co_await engine::NextFrame();
    }
}

void SmoothWaypointMover::FaceLookTarget(float dt) {
    if (!lookTarget) return;
    engine::Transform& self = transform();
    const engine::Vector3 d = engine::math::Normalized(lookTarget->position() - self.position());
    const engine::Vector3 flat(d.x, 0.0f, d.z);
    if (engine::math::SqrMagnitude(flat) < 1e-10f) return;  // straight above or below: keep the rotation
    self.SetRotation(engine::math::Slerp(self.rotation(), engine::math::LookRotation(flat), rotationSpeed * dt));
}
