/*
 * Swings a pivot between two angles while the player sits, then eases it back to its recorded
 * rotation. The swing and the return both drive the same pivot, so each start or stop kills the
 * running tween first.
 */
#include "gameplay/jhulla_peeng.h"

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/jhulla_interaction.h"

void JhullaPeeng::Start() {
    // Recorded before any swing turns the pivot; StopSwing returns to this pose.
    if (pivot) originalRotation = pivot->localRotation();
}

void JhullaPeeng::OnPlayerSit() {
    SitStep(PlayerTrigger<JhullaInteraction>(), "JhullaInteraction");
}

void JhullaPeeng::onplayerStand() {
    StandStep(PlayerTrigger<JhullaInteraction>(), "JhullaInteraction");
}

void JhullaPeeng::StartSwing() {
    if (!SitStep(PlayerTrigger<JhullaInteraction>(), "JhullaInteraction")) return;
    SwitchToRideCamera(swingcamera, true);
    // The player is already seated and the ride camera on, so a missing pivot loses only the
    // motion.
    if (!pivot) {
        engine::LogError("❌ Pivot not assigned!");
        return;
    }
    // A sit within the return's 0.5 s would otherwise run two tweens on one pivot.
    returnTween.Kill(false);
    swingTween.Kill(false);
    if (!RideMotionValid(duration, {minAngle, maxAngle, 0.0f}, "duration or angles")) return;
    // The tween runs from the current pose, so it must begin at maxAngle: 50 to -50 and back takes
    // 2.4 s at 1.2 s each way.
    pivot->SetLocalRotation(engine::math::Euler(0.0f, maxAngle, 0.0f));
    swingTween =
        engine::tween::DOLocalRotate(*pivot, {0.0f, minAngle, 0.0f}, duration, engine::RotateMode::Fast)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    engine::LogInfo("🎢 JhullaPeeng swinging started");
}

void JhullaPeeng::StopSwing() {
    SwitchToRideCamera(swingcamera, false);
    swingTween.Kill(false);
    if (pivot) {
        returnTween = engine::tween::DOLocalRotateQuaternion(*pivot, originalRotation, kReturnSeconds)
                          .SetEase(engine::Ease::OutSine);
    }
    engine::LogInfo("🛑 JhullaPeeng stopped & reset");
    onplayerStand();
}
