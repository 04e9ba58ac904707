/*
 * Filters each trigger contact, then applies player damage, then announces enemy hits.
 */
#include "player/bullet_damage.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/game_manager.h"
#include "npc/block_id.h"
#include "player/player_detector_.h"

void BulletDamage::OnTriggerEnter(engine::Collider& other) {
    engine::Object& hit = other.object();
    // Returning here leaves the bullet alive to fly on.
    if (hit.GetComponent<PlayerDetector_>() || hit.GetComponent<BlockId>()) return;
    if (hit.CompareTag("Player")) {
        if (GameManager::instance) GameManager::instance->PlayerTakeDamage(damage);
        else engine::LogWarning("BulletDamage: no GameManager to take the hit");
        // There is no return after this, so an enemy bullet's hit on the player is announced below
        // as well.
        engine::Destroy(object());
    }
    engine::Vector3 point = other.ClosestPoint(transform().position());
    engine::LogInfo("Bullet hit {}", hit.name);
    if (isEnemyBullet && OnBulletHitSomething.hasListeners()) OnBulletHitSomething.raise(point, object());
}
