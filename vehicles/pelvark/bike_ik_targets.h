// BikeIKTargets: keeps the rider's inverse-kinematics targets on the two-wheeler every frame: the
// hand targets on the grips (position, and the grip's local rotation plus an offset), the foot
// targets on the pedals. Unset transforms are skipped. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace pelvark {

class BikeIKTargets : public engine::Behaviour {
public:
    // ---- scene fields ----
    engine::Ref<engine::Transform> handleLeft, handleRight, pedalLeft, pedalRight;
    engine::Ref<engine::Transform> leftHandTarget;
    engine::Vector3 leftHandRotation{0.0f};   // degrees added to the grip's local Euler angles
    engine::Ref<engine::Transform> rightHandTarget;
    engine::Vector3 rightHandRotation{0.0f};
    engine::Ref<engine::Transform> leftFootTarget, rightFootTarget;

protected:
    void Update() override;
};

}  // namespace pelvark
