/*
 * Keeps this object at a fixed pose relative to its target without parenting it. Start stores the
 * offsets in the target's space and LateUpdate rebuilds the world pose from them.
 */
#include "player/player_detector_.h"

#include "gameplay/game_manager.h"

namespace {
engine::Ref<engine::Transform> LivePlayer() {
    return GameManager::instance ? GameManager::instance->player : engine::Ref<engine::Transform>{};
}
}  // namespace

void PlayerDetector_::Awake() { instance = this; }

void PlayerDetector_::Start() {
    if (!target) target = LivePlayer();
    if (!target) return;
    positionOffset = target->InverseTransformPoint(transform().position());
    // LateUpdate undoes this by multiplying with the target's rotation on the left: target yaw 90
    // and own yaw 120 store 30.
    rotationOffset = engine::math::ToEuler(engine::math::Inverse(target->rotation()) * transform().rotation());
}

void PlayerDetector_::LateUpdate() {
    if (!target) {
        // Offsets are not measured again for a target found here, and following starts on the next
        // LateUpdate.
        target = LivePlayer();
        return;
    }
    transform().SetPosition(target->TransformPoint(positionOffset));
    transform().SetRotation(target->rotation() * engine::math::Euler(rotationOffset));
}

engine::Vector3 PlayerDetector_::GetDirection() const {
    if (!target) return transform().forward();
    engine::Vector3 d = target->position() - transform().position();
    if (engine::math::Magnitude(d) <= 1e-5f) return engine::Vector3(0.0f);
    return engine::math::Normalized(d);
}
