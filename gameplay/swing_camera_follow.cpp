/*
 * Start fixes one horizontal direction behind the target; LateUpdate then eases position and
 * rotation toward a pose built from it.
 */
#include "gameplay/swing_camera_follow.h"

#include "engine/core/time.h"

namespace {
constexpr float kMinDirection = 1e-5f;
}

void SwingCameraFollow::Start() {
    if (!target) return;
    engine::Vector3 flat = target->forward();
    flat.y = 0.0f;
    const float length = engine::math::Magnitude(flat);
    // A target facing straight up or down has no horizontal part, so the zero vector drops the
    // distance behind it.
    fixedBackwardDirection = length > kMinDirection ? -flat / length : engine::Vector3(0.0f);
}

void SwingCameraFollow::LateUpdate() {
    if (!target) return;
    const engine::Transform& t = *target;
    const engine::Vector3 up = engine::math::Up;
    // With defaults, a target at the origin first facing +z gives (0, 2, -4). The sideways offset
    // uses the target's current right, so it does turn with the ride.
    const engine::Vector3 desired = t.position() + fixedBackwardDirection * distance + up * height +
                                    t.right() * followOffset.x + up * followOffset.y +
                                    fixedBackwardDirection * followOffset.z;
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    // Clamped so that a long frame lands on the goal instead of overshooting it.
    const engine::Vector3 pos =
        engine::math::Lerp(self.position(), desired, engine::math::Clamp01(followSpeed * dt));
    self.SetPosition(pos);
    const engine::Vector3 look = t.position() - pos;
    // A camera on top of its target has no look direction, so it keeps its rotation.
    if (engine::math::SqrMagnitude(look) <= kMinDirection * kMinDirection) return;
    const engine::Vector3 euler = engine::math::ToEuler(engine::math::LookRotation(look, up));
    const engine::Quaternion level = engine::math::Euler(euler.x, euler.y, 0.0f);
    self.SetRotation(engine::math::Slerp(self.rotation(), level, engine::math::Clamp01(rotationSpeed * dt)));
}
