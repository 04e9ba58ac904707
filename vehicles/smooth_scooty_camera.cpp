#include "vehicles/smooth_scooty_camera.h"

#include "engine/core/time.h"
#include "gameplay/game_manager.h"

void SmoothScootyCamera::TakeCurrentScooty() {
    GameManager* gm = GameManager::instance.get();
    engine::Object* current = gm ? gm->currentScooty.get() : nullptr;
    // Ask once per scooter (the look-up logs), again only when the anchor it gave was destroyed;
    // no current scooter (on foot) keeps the last target.
    if (!current) return;
    if (askedFor == current && (target || !anchorGiven)) return;
    askedFor = current;
    engine::Transform* anchor = gm->GetCurrentScooty();
    anchorGiven = anchor != nullptr;
    if (anchor) target = anchor;
}

void SmoothScootyCamera::LateUpdate() {
    TakeCurrentScooty();
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    const float targetYaw = t->eulerAngles().y;
    // The goal is taken the short way round: 350 to 10 degrees turns through 20, not 340.
    const float yawGoal = currentYAngle + engine::math::DeltaAngle(currentYAngle, targetYaw);
    currentYAngle = engine::math::SmoothDamp(currentYAngle, yawGoal, yVelocity, rotationSmoothTime, dt);
    const engine::Quaternion q = engine::math::Euler(angle, currentYAngle, 0.0f);
    const engine::Vector3 centre = t->position();
    const engine::Vector3 goal = centre - (q * engine::math::Forward) * distance + engine::Vector3(0.0f, height, 0.0f);
    engine::Transform& self = transform();
    self.SetPosition(engine::math::SmoothDamp(self.position(), goal, currentVelocity, followSmoothTime, dt));
    self.LookAt(centre + engine::math::Up);
}
