/*
 * Each frame copies grip and pedal poses onto the rider's targets, handling every pair separately,
 * so an unset pair doesn't hold up the others.
 */
#include "vehicles/pelvark/bike_ik_targets.h"

namespace pelvark {

namespace {

void HandOnGrip(engine::Transform* target, const engine::Transform* grip, const engine::Vector3& offset) {
    if (!target || !grip) return;
    target->SetPosition(grip->position());
    // The angles are local while the position is in world space, so the parents of grip and target
    // also decide how the hand finally points.
    target->SetLocalEulerAngles(grip->localEulerAngles() + offset);  // each angle in 0..360, plus the offset
}

void FootOnPedal(engine::Transform* target, const engine::Transform* pedal) {
    if (target && pedal) target->SetPosition(pedal->position());
}

}  // namespace

void BikeIKTargets::Update() {
    HandOnGrip(leftHandTarget.get(), handleLeft.get(), leftHandRotation);
    HandOnGrip(rightHandTarget.get(), handleRight.get(), rightHandRotation);
    FootOnPedal(leftFootTarget.get(), pedalLeft.get());
    FootOnPedal(rightFootTarget.get(), pedalRight.get());
}

}  // namespace pelvark
