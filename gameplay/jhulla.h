// Jhulla: the rotating ride. Sitting down (StartRotation) seats the player, switches to the
// ride's camera and spins the prop about its local `rotationAxis` at `rotationSpeed` degrees per
// second with an endless tween; StopRotation stands the player up and leaves the prop at the
// angle it reached. Its seated flag lives on JhullaPeengInteraction. Owns the spin tween.
#pragma once

#include "engine/tween/tween.h"
#include "gameplay/seat_base.h"

class Jhulla final : public SeatBase {
public:
    engine::Ref<engine::Object> swingcamera;
    engine::Ref<engine::Transform> sitPoint;
    float rotationSpeed = 180.0f;                    // degrees per second
    engine::Vector3 rotationAxis{0.0f, 0.0f, 1.0f};  // local axis

    void OnPlayerSit();
    void onplayerStand();
    void StartRotation();
    void StopRotation();

    bool spinning() const { return rotateTween.IsActive(); }

private:
    engine::Tween rotateTween;
};
