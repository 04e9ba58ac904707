// JhullaPeeng: the pendulum swing. StartSwing seats the player, switches to the ride's camera and
// swings `pivot` about its local Y axis from `maxAngle` to `minAngle` and back (`duration` each
// way) with an endless yoyo tween; StopSwing eases the pivot back to the rotation it had when the
// scene started (0.5 s) and stands the player up. Its seated flag lives on JhullaInteraction.
// Owns the swing tween and the return tween.
#pragma once

#include "engine/tween/tween.h"
#include "gameplay/seat_base.h"

#include <vector>

class JhullaPeeng final : public SeatBase {
public:
    engine::Ref<engine::Object> swingcamera;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> pivot;  // the part that swings
    float minAngle = -50.0f;               // degrees
    float maxAngle = 50.0f;                // degrees
    float duration = 1.2f;                 // s, one way
    std::vector<engine::Ref<engine::Object>> Players;

    static constexpr float kReturnSeconds = 0.5f;

    void OnPlayerSit();
    void onplayerStand();
    void StartSwing();
    void StopSwing();

    bool swinging() const { return swingTween.IsActive(); }
    engine::Quaternion recordedRotation() const { return originalRotation; }

protected:
    void Start() override;

private:
    engine::Tween swingTween;
    engine::Tween returnTween;  // StopSwing's ease back, killed by the next StartSwing
    engine::Quaternion originalRotation = engine::math::Identity();
};
