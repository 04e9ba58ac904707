// SmoothScootyCamera: chases the ridden scooter from behind and above, its yaw and position
// critically damped. The target is the camera anchor that GameManager::GetCurrentScooty gives;
// it is taken again whenever GameManager::currentScooty changes to another scooter, so the camera
// never keeps chasing a scooter that is no longer ridden. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

class SmoothScootyCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // scene-set, or the current scooter's anchor
    float distance = 5.0f;                   // m behind the target
    float height = 2.0f;                     // m above it
    float angle = 15.0f;                     // pitch of the view, degrees
    float followSmoothTime = 0.2f;           // s
    float rotationSmoothTime = 0.1f;         // s

    // The smoothed yaw in degrees (not wrapped), for tests and the HUD dump.
    float yaw() const { return currentYAngle; }

protected:
    void LateUpdate() override;

private:
    void TakeCurrentScooty();

    engine::Vector3 currentVelocity{0.0f};
    float currentYAngle = 0.0f;
    float yVelocity = 0.0f;
    engine::Ref<engine::Object> askedFor;  // the current scooter whose anchor was last asked for
    bool anchorGiven = false;              // that scooter had an anchor
};
