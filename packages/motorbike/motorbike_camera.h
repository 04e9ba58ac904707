// MotorbikeCamera: the follow camera of the ridden scooter. It follows `target` (the scooter's
// camera anchor) from behind and above, turning with it; `bike` is the controller of the ridden
// scooter, whose speed pulls the camera back a little. Runs after the frame's updates
// (LateUpdate); does nothing while `target` is empty. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace motorbike {

class MotorbikeController;

class MotorbikeCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<MotorbikeController> bike;
    float distance = 4.0f;          // metres behind the target at rest
    float height = 1.8f;            // metres above it
    float speedPullBack = 0.03f;    // extra metres behind per km/h of the bike's speed
    float followSpeed = 8.0f;       // position follow rate per second; <= 0 snaps
    float rotationSpeed = 5.0f;     // heading follow rate per second; <= 0 snaps

    void Snap();
    void LateUpdate() override;

private:
    engine::Vector3 Goal(float heading) const;
    engine::Ref<engine::Transform> followed_;  // the target last placed behind
    float heading_ = 0.0f;
    bool placed_ = false;
};

}  // namespace motorbike
