// NPCShooter: the bullet spawner on an NPC's gun object: creates a bullet at the muzzle and
// sends it toward a point.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

class NPCShooter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> firePoint;
    engine::Prefab bulletPrefab;
    float bulletSpeed = 20.0f;

    void FireAt(const engine::Vector3& targetPoint);
    void FireForward();
};
