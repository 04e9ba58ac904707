// Seesaw: the seesaw board. StartSwing seats the player, switches to the ride's camera and rocks
// the board about its local X axis from `maxAngle` to `minAngle` and back (`duration` each way)
// with an endless yoyo tween; StopSwing stands the player up and leaves the board at the angle it
// reached. Its seated flag lives on SeesawInteraction. Owns the rocking tween.
#pragma once

#include "engine/tween/tween.h"
#include "gameplay/seat_base.h"

#include <vector>

class Seesaw final : public SeatBase {
public:
    engine::Ref<engine::Object> swingcamera;
    engine::Ref<engine::Transform> sitPoint;
    float minAngle = -115.0f;  // degrees
    float maxAngle = -91.04f;  // degrees
    float duration = 1.2f;     // s, one way
    std::vector<engine::Ref<engine::Object>> Players;

    void OnPlayerSit();
    void onplayerStand();
    void StartSwing();
    void StopSwing();

    bool rocking() const { return swingTween.IsActive(); }

private:
    engine::Tween swingTween;
};
