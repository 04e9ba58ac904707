// CarChaseCamera: follows a car from behind and above: `distance` behind and `height` above the
// target, turning smoothly with the car's heading and looking at it. Runs after the frame's
// updates (LateUpdate). No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace carphysics {

class CarChaseCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // nothing happens while empty
    float distance = 6.0f;          // metres behind the target
    float height = 2.5f;            // metres above the target
    float lookAtHeight = 1.0f;      // the point looked at, above the target's origin
    float followSpeed = 8.0f;       // position follow rate per second; <= 0 snaps
    float rotationSpeed = 4.0f;     // heading follow rate per second; <= 0 snaps

    // Follows `t` from now on and snaps behind it; nullptr clears the target.
    void SetTarget(engine::Transform* t);
    // Puts the camera at its goal at once.
    void Snap();

    void LateUpdate() override;

private:
    engine::Vector3 Goal(float heading) const;
    float heading_ = 0.0f;
    bool placed_ = false;
};

}  // namespace carphysics
