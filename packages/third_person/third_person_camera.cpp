/*
 * Orbits a camera around a pivot `height` above its target. `yaw_` and `pitch_` are the state:
 * Goal turns them into a position clear of walls, Snap jumps there, and LateUpdate adds the look
 * input and eases towards it. `placed_` records that a first placement has happened, so easing
 * never starts from an arbitrary position.
 */
#include "packages/third_person/third_person_camera.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"

#include <cmath>

namespace thirdperson {

namespace {
// Degrees from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. A nearly vertical
// direction has no heading, hence the fallback.
float Heading(const engine::Vector3& f, float fallback) {
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
}  // namespace

void ThirdPersonCamera::SetOrbit(float yawDegrees, float pitchDegrees) {
    yaw_ = engine::math::Repeat(yawDegrees, 360.0f);
    pitch_ = engine::math::Clamp(pitchDegrees, minPitch, maxPitch);
    Snap();
}

engine::Vector3 ThirdPersonCamera::Goal(const engine::Vector3& pivot) const {
    const engine::Quaternion q = engine::math::Euler(pitch_, yaw_, 0.0f);
    const engine::Vector3 goal = pivot + q * engine::Vector3(rightOffset, 0.0f, -distance);
    if (collisionMask.empty()) return goal;
    // Pull in in front of a wall between the pivot and the goal.
    const engine::Vector3 offset = goal - pivot;
    const float dist = engine::math::Magnitude(offset);
    // Guards the divisions by `dist` below.
    if (dist <= 1e-4f) return goal;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(pivot, collisionRadius, offset / dist, hit, dist, collisionMask,
                                     engine::QueryTriggerInteraction::Ignore))
        return goal;
    // Stays on the line from pivot to goal, only closer in.
    return pivot + offset / dist * hit.distance;
}

void ThirdPersonCamera::Snap() {
    engine::Transform* t = target.get();
    // Without a target `placed_` stays false, and LateUpdate snaps once there is one.
    if (!t) return;
    const engine::Vector3 pivot = t->position() + engine::Vector3(0.0f, height, 0.0f);
    transform().SetPositionAndRotation(Goal(pivot), engine::math::Euler(pitch_, yaw_, 0.0f));
    placed_ = true;
}

void ThirdPersonCamera::Start() {
    if (placed_) return;  // an orbit set before the first frame stands
    // Facing the target's way puts the camera behind it, since Goal steps back by `distance`.
    if (engine::Transform* t = target.get()) yaw_ = Heading(t->forward(), yaw_);
    Snap();
}

void ThirdPersonCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    if (!placed_) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float dx = touchcontrols::TouchInput::GetAxis(lookXAxis);
    const float dy = touchcontrols::TouchInput::GetAxis(lookYAxis);
    // With an axis of 0.5, a sensitivity of 120 and a frame of 0.02 s the yaw turns by 1.2
    // degrees.
    yaw_ = engine::math::Repeat(yaw_ + dx * lookSensitivity * dt, 360.0f);
    pitch_ = engine::math::Clamp(pitch_ - dy * lookSensitivity * dt, minPitch, maxPitch);

    const engine::Vector3 pivot = t->position() + engine::Vector3(0.0f, height, 0.0f);
    const engine::Vector3 goal = Goal(pivot);
    const engine::Vector3 pos =
        followSpeed <= 0.0f ? goal : engine::math::Lerp(transform().position(), goal, followSpeed * dt);
    transform().SetPositionAndRotation(pos, engine::math::Euler(pitch_, yaw_, 0.0f));
}

}  // namespace thirdperson
