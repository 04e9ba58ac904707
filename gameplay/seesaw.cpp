/*
 * Seats and stands the player through the shared SitStep and StandStep, with the rocking tween
 * running in between.
 */
#include "gameplay/seesaw.h"

#include "engine/tween/transform_tweens.h"
#include "gameplay/seesaw_interaction.h"

void Seesaw::OnPlayerSit() {
    SitStep(PlayerTrigger<SeesawInteraction>(), "SeesawInteraction");
}

void Seesaw::onplayerStand() {
    StandStep(PlayerTrigger<SeesawInteraction>(), "SeesawInteraction");
}

void Seesaw::StartSwing() {
    if (!SitStep(PlayerTrigger<SeesawInteraction>(), "SeesawInteraction")) return;
    SwitchToRideCamera(swingcamera, true);
    // Killed before the motion check, so a repeated start never leaves two tweens turning the
    // board.
    swingTween.Kill(false);
    if (!RideMotionValid(duration, {minAngle, maxAngle, 0.0f}, "duration or angles")) return;
    // The tween starts from the current rotation: by default -91.04 to -115 degrees in 1.2 s, then
    // back.
    transform().SetLocalRotation(engine::math::Euler(maxAngle, 0.0f, 0.0f));
    swingTween =
        engine::tween::DOLocalRotate(transform(), {minAngle, 0.0f, 0.0f}, duration, engine::RotateMode::Fast)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void Seesaw::StopSwing() {
    onplayerStand();
    SwitchToRideCamera(swingcamera, false);
    swingTween.Kill(false);
}
