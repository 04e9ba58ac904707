#include "vehicles/smooth_car_camera.h"

#include "engine/core/time.h"
#include "gameplay/game_manager.h"
#include "packages/touch_controls/touch_input.h"

#include <cmath>

namespace {

constexpr float kDragThreshold = 0.01f;  // a drag axis at or below this counts as no input
constexpr float kEnabledPitch = 15.0f;   // degrees, the pitch of every fresh start behind a car

float WorldYaw(const engine::Transform& t) { return t.eulerAngles().y; }

// The driven car follows itself (drivable cars carry no anchor child); otherwise the anchor of the
// last traffic car entered.
engine::Object* CarToFollow() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    if (engine::Object* driven = gm->currentCarr.get()) return driven;
    return gm->GetCurrentCar();
}

}  // namespace

void SmoothCarCamera::OnEnable() {
    engine::Object* found = CarToFollow();
    car = found;
    if (!found) return;  // the follow step keeps the previous target, if any
    target = found->transform();
    currentX = WorldYaw(found->transform());
    currentY = kEnabledPitch;
}

void SmoothCarCamera::Update() {
    if (!car) return;
    engine::Transform* t = target.get();
    const float dt = engine::Time::deltaTime();
    const float dx = touchcontrols::TouchInput::GetAxis(touchcontrols::kLookX);
    const float dy = touchcontrols::TouchInput::GetAxis(touchcontrols::kLookY);
    if (std::fabs(dx) > kDragThreshold || std::fabs(dy) > kDragThreshold) {
        currentX += dx * mouseSensitivity * dt;
        currentY -= dy * mouseSensitivity * dt;
        lastInputTime = engine::Time::time();
    } else if (t && engine::Time::time() - lastInputTime > inputDelay) {
        currentX = engine::math::LerpAngle(currentX, WorldYaw(*t), autoAlignSpeed * dt);
    }
    currentY = engine::math::Clamp(currentY, minYAngle, maxYAngle);
}

void SmoothCarCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 centre = t->position();
    const engine::Quaternion q = engine::math::Euler(currentY, currentX, 0.0f);
    const engine::Vector3 goal = centre + q * engine::Vector3(0.0f, height, -distance);
    engine::Transform& self = transform();
    const engine::Vector3 pos = self.position() + (goal - self.position()) * engine::math::Clamp01(smoothSpeed * dt);
    const engine::Quaternion look = engine::math::LookRotationOr(centre - pos, self.rotation());
    self.SetPositionAndRotation(pos, engine::math::Slerp(self.rotation(), look, rotationSmoothSpeed * dt));
}
