/*
 * Each Update turns the stick into a planar step relative to the camera, sweeps that step against
 * walls, then settles the height with a ground ray. The stages work on a local copy of the
 * position and the transform is written once at the end, so velocity_ is the displacement that
 * resulted, with walls and ground snapping included. fallSpeed_ carries over between frames to
 * build up a fall. The animator is fed last because it reads velocity_ through speed().
 */
#include "packages/third_person/third_person_controller.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace thirdperson {

namespace {
constexpr float kSkin = 0.05f;          // gap kept to walls, metres
constexpr float kMaxFallProbe = 50.0f;  // no ground this far below: the character keeps its height
constexpr float kProbeUp = 0.5f;        // the ground ray starts this far above the feet

// Yaw of the direction's ground projection in degrees: 0 along +z, 90 along +x. A nearly vertical
// direction has no usable heading and gives the fallback.
float Heading(const engine::Vector3& f, float fallback) {
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
}  // namespace

float ThirdPersonController::speed() const { return std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z); }

void ThirdPersonController::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

engine::Vector2 ThirdPersonController::ReadInput() const {
    engine::Vector2 in = scripted_ ? *scripted_
                                   : engine::Vector2(touchcontrols::TouchInput::GetAxis(horizontalAxis),
                                                     touchcontrols::TouchInput::GetAxis(verticalAxis));
    // A NaN or infinite axis would otherwise spread through the step into the position; it counts
    // as a centred stick.
    if (!std::isfinite(in.x) || !std::isfinite(in.y)) return engine::Vector2(0.0f);
    const float len = std::sqrt(in.x * in.x + in.y * in.y);
    // Only long input is shortened: (1, 1) becomes about (0.71, 0.71), so diagonals are no faster,
    // while a half-pushed stick keeps its 0.5.
    if (len > 1.0f) in /= len;
    return in;
}

engine::Vector3 ThirdPersonController::WorldDirection(const engine::Vector2& input) const {
    float yaw = 0.0f;
    if (engine::Transform* cam = cameraTransform.get()) yaw = Heading(cam->forward(), 0.0f);
    else if (engine::Camera* main = engine::Camera::main()) yaw = Heading(main->transform().forward(), 0.0f);
    return engine::math::Euler(0.0f, yaw, 0.0f) * engine::Vector3(input.x, 0.0f, input.y);
}

engine::Vector3 ThirdPersonController::SweepWalls(const engine::Vector3& from, const engine::Vector3& step) const {
    // With the defaults the sphere's centre is 0.7 m up and its lowest point 0.4 m, exactly
    // stepHeight above the feet.
    const engine::Vector3 lift(0.0f, stepHeight + bodyRadius, 0.0f);
    engine::Vector3 moved(0.0f), remaining = step;
    for (int pass = 0; pass < 2; ++pass) {  // one slide along the wall that stopped the first pass
        const float dist = engine::math::Magnitude(remaining);
        if (dist <= 1e-6f) break;
        const engine::Vector3 dir = remaining / dist;
        engine::RaycastHit hit;
        // The cast reaches kSkin past the step, so a wall just beyond its end still shortens it
        // and the gap is kept.
        if (!engine::Physics::SphereCast(from + moved + lift, bodyRadius, dir, hit, dist + kSkin, wallMask,
                                         engine::QueryTriggerInteraction::Ignore)) {
            moved += remaining;
            break;
        }
        // A wall already inside the gap (hit at 0.03) allows 0 rather than a step backwards.
        const float allowed = std::max(0.0f, hit.distance - kSkin);
        moved += dir * allowed;
        engine::Vector3 normal = hit.normal;
        // Flattening the normal keeps the slide horizontal; height is left to StickToGround.
        normal.y = 0.0f;
        normal = engine::math::Normalized(normal);
        const engine::Vector3 rest = dir * (dist - allowed);
        // Dropping the part along the normal leaves the slide: a rest of (0.1, 0, 0.1) against
        // normal (0, 0, -1) becomes (0.1, 0, 0).
        remaining = rest - normal * engine::math::Dot(rest, normal);
    }
    return moved;
}

void ThirdPersonController::StickToGround(engine::Vector3& pos, float dt) {
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(pos + engine::Vector3(0.0f, kProbeUp, 0.0f), engine::math::Down, hit,
                                                kProbeUp + kMaxFallProbe, groundMask,
                                                engine::QueryTriggerInteraction::Ignore);
    if (!found) {  // nothing below: hold the height rather than fall out of the world
        grounded_ = false;
        fallSpeed_ = 0.0f;
        return;
    }
    const float groundY = hit.point.y;
    // Ground up to kProbeUp above the feet gives a negative gap and lifts the body. The speed
    // limit, 10 m/s by default, stops a fast fall from snapping down the last stretch.
    if (pos.y - groundY <= groundProbe && fallSpeed_ <= gravity * 0.5f) {
        pos.y = groundY;
        grounded_ = true;
        fallSpeed_ = 0.0f;
        return;
    }
    grounded_ = false;
    fallSpeed_ += gravity * dt;
    // The clamp keeps a long frame from passing through the ground: at 20 m/s and 0.1 s the drop
    // would be 2 m.
    pos.y = std::max(groundY, pos.y - fallSpeed_ * dt);
    if (pos.y <= groundY) {
        grounded_ = true;
        fallSpeed_ = 0.0f;
    }
}

void ThirdPersonController::Update() {
    const float dt = engine::Time::deltaTime();
    // Also guards the division by dt below; the last frame's state stays as it was.
    if (dt <= 0.0f) return;
    const engine::Vector2 input = ReadInput();
    const float amount = std::sqrt(input.x * input.x + input.y * input.y);
    moving_ = amount >= deadZone && runningSpeed > 0.0f;

    engine::Transform& t = transform();
    const engine::Vector3 start = t.position();
    engine::Vector3 pos = start;
    if (moving_) {
        const engine::Vector3 dir = engine::math::Normalized(WorldDirection(input));
        // Deflection scales the step: 0.5 at 4 m/s over 0.02 s asks for 0.04 m.
        pos += SweepWalls(start, dir * (runningSpeed * amount * dt));
        // Only a walking character turns; standing still leaves the body's rotation to others.
        const engine::Quaternion goal = engine::math::LookRotationOr(dir, t.rotation());
        t.SetRotation(engine::math::RotateTowards(t.rotation(), goal, turnSpeed * dt));
    }
    // Runs while idle too, and after the walk so that the ray starts over the new spot.
    StickToGround(pos, dt);
    velocity_ = (pos - start) / dt;
    if (pos != start) t.SetPosition(pos);
    FeedAnimator();
}

void ThirdPersonController::FeedAnimator() {
    engine::Animator* a = animator.get();
    if (!a || speedParameter.empty()) return;
    if (!a->HasParameter(speedParameter, engine::AnimatorControllerParameterType::Float)) return;
    a->SetFloat(speedParameter, speed());
}

void ThirdPersonController::OnDisable() {
    // Cleared before FeedAnimator so the animator receives 0 instead of holding the last walking
    // speed.
    velocity_ = engine::Vector3(0.0f);
    moving_ = false;
    fallSpeed_ = 0.0f;
    FeedAnimator();
}

}  // namespace thirdperson
