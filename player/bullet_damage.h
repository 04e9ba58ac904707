// BulletDamage: on a bullet. Hurts the player on contact (any bullet) and, for an enemy bullet,
// announces every contact through the static event OnBulletHitSomething (point, bullet object).
// Contacts with the player proxy and city-block volumes are ignored.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

class BulletDamage : public engine::Behaviour {
public:
    float damage = 1.0f;
    bool isEnemyBullet = false;
    static inline engine::Event<engine::Vector3, engine::Object&> OnBulletHitSomething;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
