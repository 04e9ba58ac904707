// SmoothWaypointMover: glides its object along `targets` in order, back to the first after the
// last, pausing at each reached point and, with a `lookTarget`, turning on the horizontal plane
// to face it. Runs the glide routine while enabled (one at a time; `currentIndex` is kept across
// enablings). No events, no named calls.
#pragma once

#include "engine/core/behaviour.h"

#include <vector>

class SmoothWaypointMover : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Ref<engine::Transform> lookTarget;
    float moveSpeed = 3.0f;        // m/s
    float rotationSpeed = 5.0f;    // per second
    float reachDistance = 0.1f;    // m
    float waitTimeAtPoint = 0.2f;  // s
    int currentIndex = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Glide();
    void Advance();
    void FaceLookTarget(float dt);
    engine::RoutineHandle glide_;
};
