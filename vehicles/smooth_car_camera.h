// SmoothCarCamera: the orbit camera of the player's car. Each time it is enabled it takes the car
// to follow from GameManager (the driven car itself while one is driven, else the anchor of
// GetCurrentCar) and starts behind it; the touch-controls drag axes "Mouse X"/"Mouse Y" turn the
// orbit, and 2 s after the last drag it swings back behind the car. No events, routines or named
// calls.
#pragma once

#include "engine/core/behaviour.h"

class SmoothCarCamera : public engine::Behaviour {
public:
    float distance = 5.0f;             // m behind the orbit point
    float height = 2.0f;               // m, height of the camera offset
    float mouseSensitivity = 100.0f;   // degrees per second per unit of drag axis
    float minYAngle = -20.0f;          // lowest pitch, degrees
    float maxYAngle = 60.0f;           // highest pitch, degrees
    float smoothSpeed = 10.0f;         // position follow rate per second
    float rotationSmoothSpeed = 10.0f; // rotation follow rate per second
    float autoAlignSpeed = 5.0f;       // swing-back rate per second
    float inputDelay = 2.0f;           // s without drag before the swing back

    // The orbit angles in degrees, for the HUD dump and tests.
    float orbitYaw() const { return currentX; }
    float orbitPitch() const { return currentY; }
    engine::Transform* followed() const { return target.get(); }

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> target;  // the orbit centre
    engine::Ref<engine::Object> car;        // the car taken at the last enabling; empty: no input step
    float currentX = 0.0f;                  // orbit yaw
    float currentY = 10.0f;                 // orbit pitch
    float lastInputTime = 0.0f;             // game time of the last drag
};
