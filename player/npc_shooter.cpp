/*
 * Spawns one bullet per accepted shot; FireForward reuses FireAt by aiming at a point 10 units
 * ahead of the muzzle.
 */
#include "player/npc_shooter.h"

#include "engine/physics/rigidbody.h"

void NPCShooter::FireAt(const engine::Vector3& targetPoint) {
    if (!object().activeInHierarchy() || !bulletPrefab || !firePoint) return;
    engine::Vector3 muzzle = firePoint->position();
    engine::Vector3 d = targetPoint - muzzle;
    // Within 0.01 units of the muzzle (1e-4 squared) the target gives no reliable direction, so
    // the muzzle's forward axis is used.
    d = engine::math::SqrMagnitude(d) <= 1e-4f ? firePoint->forward() : engine::math::Normalized(d);
    engine::Object& bullet =
        engine::Instantiate(bulletPrefab, muzzle, engine::math::LookRotation(d, engine::math::Up));
    auto* body = bullet.GetComponent<engine::Rigidbody>();
    if (!body) body = &bullet.AddComponent<engine::Rigidbody>();
    body->SetVelocity(d * bulletSpeed);
}

void NPCShooter::FireForward() {
    if (!firePoint) return;
    FireAt(firePoint->position() + firePoint->forward() * 10.0f);
}
