// SwingCameraFollow: a ride camera. After every frame's updates it eases toward a point behind
// and above `target` along one world direction, taken from the target's facing on the first frame
// and never again (so the view does not spin with the ride), and turns to look at the target
// without roll. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

class SwingCameraFollow final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float height = 2.0f;                 // m above the target
    float distance = 4.0f;               // m behind it
    float followSpeed = 8.0f;            // share of the way per second
    float rotationSpeed = 10.0f;         // share of the turn per second
    engine::Vector3 followOffset{0.0f};  // x along the target's right, y up, z along the backward direction

    engine::Vector3 backwardDirection() const { return fixedBackwardDirection; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 fixedBackwardDirection{0.0f};
};
