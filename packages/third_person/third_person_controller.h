// ThirdPersonController: walks a character on the ground from the joystick axes (or a scripted
// move input), at up to `runningSpeed` m/s relative to the camera's heading, turning the body
// toward where it walks. It keeps the body on the ground with a downward ray and stops at walls
// with a sphere sweep. While idle it leaves the body's rotation alone (the guns turn the body
// themselves). Feeds the animator's `speedParameter` every frame. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"

#include <optional>
#include <string>

namespace engine {
class Animator;
}

namespace thirdperson {

class ThirdPersonController : public engine::Behaviour {
public:
    // Settings.
    float runningSpeed = 4.0f;     // m/s at full stick; the punch sets it to 0 for a moment
    float turnSpeed = 720.0f;      // degrees per second toward the walking direction
    float deadZone = 0.1f;         // stick deflection below this counts as idle
    float gravity = 20.0f;         // m/s^2 while not on the ground
    float groundProbe = 1.5f;      // metres below the feet that still count as ground to snap to
    float bodyRadius = 0.3f;       // for the wall sweep
    float stepHeight = 0.4f;       // the wall sweep runs this high, so kerbs and steps are walked over
    engine::LayerMask groundMask = engine::LayerMask::all();  // layers that carry the character
    engine::LayerMask wallMask = engine::LayerMask::all();    // layers that stop it
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string speedParameter = "Speed";  // animator float: planar speed in m/s
    engine::Ref<engine::Transform> cameraTransform;  // heading of the input; empty: the main camera, else world axes
    engine::Ref<engine::Animator> animator;          // found on this object when empty

    // A scripted stick value (x right, y forward) that replaces the axes until cleared.
    void SetMoveInput(const engine::Vector2& input) { scripted_ = input; }
    void ClearMoveInput() { scripted_.reset(); }

    // State of the last frame.
    engine::Vector3 velocity() const { return velocity_; }  // m/s, planar and vertical
    float speed() const;                                    // planar m/s
    bool isMoving() const { return moving_; }
    bool isGrounded() const { return grounded_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector2 ReadInput() const;
    engine::Vector3 WorldDirection(const engine::Vector2& input) const;
    engine::Vector3 SweepWalls(const engine::Vector3& from, const engine::Vector3& step) const;
    void StickToGround(engine::Vector3& pos, float dt);
    void FeedAnimator();

    std::optional<engine::Vector2> scripted_;
    engine::Vector3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
    bool moving_ = false;
    bool grounded_ = true;
};

}  // namespace thirdperson
