/*
 * Keeps a camera behind and above its target by easing a stored heading and the camera's position
 * towards a goal in LateUpdate. The goal is built from the eased heading, so the camera swings
 * round behind a turning car. A new target is snapped to first, and later frames ease from there.
 */
#include "packages/car_physics/car_chase_camera.h"

#include "engine/core/time.h"

#include <cmath>

namespace carphysics {

namespace {
// Heading of a forward axis in degrees about up; `fallback` when it points straight up or down.
float Heading(const engine::Vector3& f, float fallback) {
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    // With x as the first argument, 0 degrees faces +z and 90 faces +x.
    return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
}  // namespace

void CarChaseCamera::SetTarget(engine::Transform* t) {
    target = t;
    placed_ = false;
    if (t) Snap();
}

engine::Vector3 CarChaseCamera::Goal(float heading) const {
    const engine::Vector3 back = engine::math::Euler(0.0f, heading, 0.0f) * engine::math::Back;
    return target->position() + back * distance + engine::Vector3(0.0f, height, 0.0f);
}

void CarChaseCamera::Snap() {
    engine::Transform* t = target.get();
    if (!t) return;
    heading_ = Heading(t->forward(), heading_);
    transform().SetPosition(Goal(heading_));
    transform().LookAt(t->position() + engine::Vector3(0.0f, lookAtHeight, 0.0f));
    placed_ = true;
}

void CarChaseCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    // Covers a first target assigned directly to the field, without SetTarget.
    if (!placed_) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    const float goalHeading = Heading(t->forward(), heading_);
    // The stored heading also serves as the fallback, so a car standing on its nose does not spin
    // the camera.
    heading_ = rotationSpeed <= 0.0f ? goalHeading : engine::math::LerpAngle(heading_, goalHeading, rotationSpeed * dt);
    const engine::Vector3 goal = Goal(heading_);
    const engine::Vector3 pos =
        followSpeed <= 0.0f ? goal : engine::math::Lerp(transform().position(), goal, followSpeed * dt);
    transform().SetPosition(pos);
    transform().LookAt(t->position() + engine::Vector3(0.0f, lookAtHeight, 0.0f));
}

}  // namespace carphysics
