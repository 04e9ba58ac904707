// ThirdPersonCamera: the follow camera of a character on foot. It orbits `target` by the drag
// axes ("Mouse X", "Mouse Y"), sits `distance` behind and `height` above it and `rightOffset` to
// the side (the aim tweens this shoulder offset to 0.25 and back to 0), and pulls in in front of
// walls. Runs after the frame's updates (LateUpdate). No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"

#include <string>

namespace thirdperson {

class ThirdPersonCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // the character followed; nothing happens while empty
    float distance = 4.0f;          // metres behind the pivot
    float height = 1.6f;            // pivot height above the target's origin
    float rightOffset = 0.0f;       // shoulder offset along the camera's right, metres
    float lookSensitivity = 120.0f; // degrees per second per unit of drag axis
    float minPitch = -20.0f, maxPitch = 60.0f;
    float followSpeed = 12.0f;      // position follow rate per second; <= 0 snaps
    float collisionRadius = 0.2f;
    engine::LayerMask collisionMask;  // layers the camera pulls in for; empty: none
    std::string lookXAxis = "Mouse X";
    std::string lookYAxis = "Mouse Y";

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Turns the orbit to a heading (degrees about up) and pitch; snaps the camera there.
    void SetOrbit(float yawDegrees, float pitchDegrees);
    // Puts the camera at its goal at once (after a teleport of the target).
    void Snap();

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 Goal(const engine::Vector3& pivot) const;
    float yaw_ = 0.0f;
    float pitch_ = 10.0f;
    bool placed_ = false;
};

}  // namespace thirdperson
