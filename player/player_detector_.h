// PlayerDetector_: a proxy that follows the live player at the offset measured on its first frame.
// Its static instance and its target are "the player" for NPC brains and the guide arrow; enemy
// bullets ignore its collider. It takes GameManager::player again only when its target is gone.
#pragma once

#include "engine/core/behaviour.h"

class PlayerDetector_ : public engine::Behaviour {
public:
    static inline engine::Ref<PlayerDetector_> instance;  // set on creation, never cleared
    engine::Ref<engine::Transform> target;
    engine::Vector3 positionOffset{0.0f};
    engine::Vector3 rotationOffset{0.0f};

    // Unit direction from the proxy to its target; the proxy's forward without a target; zero
    // when the two are within 1e-5 m.
    engine::Vector3 GetDirection() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
