/*
 * Runs an endless spin on top of the shared sit and stand steps; the tween starts only once
 * someone is seated. The trigger is looked up again at each call, so the flag is set on whichever
 * player model is live then.
 */
#include "gameplay/jhulla.h"

#include "engine/tween/transform_tweens.h"
#include "gameplay/jhulla_peeng_interaction.h"

void Jhulla::OnPlayerSit() {
    SitStep(PlayerTrigger<JhullaPeengInteraction>(), "JhullaPeengInteraction");
}

void Jhulla::onplayerStand() {
    StandStep(PlayerTrigger<JhullaPeengInteraction>(), "JhullaPeengInteraction");
}

void Jhulla::StartRotation() {
    if (!SitStep(PlayerTrigger<JhullaPeengInteraction>(), "JhullaPeengInteraction")) return;
    SwitchToRideCamera(swingcamera, true);
    rotateTween.Kill(false);
    // Seconds per turn: 360 / 180 gives 2. A zero or negative speed fails the check below.
    const float loop = 360.0f / rotationSpeed;
    if (!RideMotionValid(loop, rotationAxis, "rotationSpeed")) return;
    // One full turn per loop, added about the prop's own axes, so it turns on steadily.
    rotateTween = engine::tween::DOLocalRotate(transform(), rotationAxis * 360.0f, loop,
                                               engine::RotateMode::LocalAxisAdd)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
}

void Jhulla::StopRotation() {
    onplayerStand();
    SwitchToRideCamera(swingcamera, false);
    rotateTween.Kill(false);
}
