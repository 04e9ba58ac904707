/*
 * Eases a chase camera in two stages: the heading turns towards the target's, then the position
 * moves towards a goal computed from that eased heading. The heading is kept between frames, so
 * the camera swings round behind a turning target. A first or changed target is snapped to instead
 * of eased.
 */
#include "packages/motorbike/motorbike_camera.h"

#include "packages/motorbike/motorbike_controller.h"

#include "engine/core/time.h"

#include <cmath>

namespace motorbike {

namespace {
float Heading(const engine::Vector3& f, float fallback) {
    // A nearly vertical forward vector has no usable horizontal direction, so the caller's
    // previous heading stands.
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
}  // namespace

// Needs a non-empty target, which both callers check first. With the defaults, 40 km/h forwards or
// backwards gives 4.0 + 40 * 0.03 = 5.2 m behind.
engine::Vector3 MotorbikeCamera::Goal(float heading) const {
    const float speed = bike ? std::fabs(bike->speedKmh()) : 0.0f;
    const float back = distance + speed * speedPullBack;
    const engine::Vector3 dir = engine::math::Euler(0.0f, heading, 0.0f) * engine::math::Back;
    return target->position() + dir * back + engine::Vector3(0.0f, height, 0.0f);
}

void MotorbikeCamera::Snap() {
    engine::Transform* t = target.get();
    if (!t) return;
    heading_ = Heading(t->forward(), heading_);
    transform().SetPosition(Goal(heading_));
    transform().LookAt(t->position() + engine::Vector3(0.0f, 1.0f, 0.0f));
    followed_ = t;
    placed_ = true;
}

void MotorbikeCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    if (!placed_ || followed_.get() != t) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    const float goalHeading = Heading(t->forward(), heading_);
    heading_ = rotationSpeed <= 0.0f ? goalHeading : engine::math::LerpAngle(heading_, goalHeading, rotationSpeed * dt);
    const engine::Vector3 goal = Goal(heading_);
    transform().SetPosition(followSpeed <= 0.0f ? goal
                                                : engine::math::Lerp(transform().position(), goal, followSpeed * dt));
    transform().LookAt(t->position() + engine::Vector3(0.0f, 1.0f, 0.0f));
}

}  // namespace motorbike
