/*
 * Fire puts both modes behind one cooldown and then branches. In player mode it starts a routine
 * that turns the body over several frames, and the ray, damage and visual bullet follow only once
 * the turn is done. In NPC mode the bullet leaves within the call itself.
 */
#include "player/gun_mine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "gameplay/game_manager.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"

void Gun_Mine::Methods(engine::MethodTable& m) { m.add("Fire", &Gun_Mine::Fire); }

void Gun_Mine::Start() {
    const int ignored = GameManager::instance ? GameManager::instance->raycastIgnoreLayers : 0;
    // The inverted mask hits everything except the ignored layers; with no GameManager, 0 inverts
    // to all layers.
    raycastMask = ~engine::LayerMask(ignored);
    engine::LogInfo("Gun received raycast mask: {}", static_cast<int>(raycastMask.value));
    if (GameManager::instance) playerRoot = GameManager::instance->player;
}

void Gun_Mine::Update() {
    if (!canFire) RefreshCooldown();
}

void Gun_Mine::RefreshCooldown() {
    if (engine::Time::timeAsDouble() >= readyAt_) canFire = true;
}

void Gun_Mine::Fire() {
    // Checked here too, so a shot does not depend on Update having run first this frame.
    RefreshCooldown();
    if (!object().activeInHierarchy() || !canFire) return;
    if (ownerIsPlayer) {
        // The player may not have existed yet when Start ran.
        if (!playerRoot && GameManager::instance) playerRoot = GameManager::instance->player;
        if (!playerCamera || !playerRoot) return;  // refused: no cooldown either
        engine::Log::Info("🎯 Target hit: player cam" + playerCamera->object().name + "playerroot" +
                          playerRoot->object().name);
        engine::Log::Info("🎯 Target hit: ");
        turn_ = StartCoroutine(TurnAndShoot(playerRoot, playerCamera));
    } else {
        const bool playerDead = GameManager::instance && GameManager::instance->isdeadPlayer;
        if (!playerDead) FireNpcBullet();
    }
    // The cooldown counts from the start of the turn, not from the shot: fired at 10.0 with
    // fireRate 0.3, the gun is ready at 10.3. An NPC gun held back by a dead player cools down as
    // well.
    canFire = false;
    readyAt_ = engine::Time::timeAsDouble() + static_cast<double>(fireRate);
}

engine::Routine Gun_Mine::TurnAndShoot(engine::Ref<engine::Transform> root, engine::Ref<engine::Camera> cam) {
    // The heading is fixed here, so moving the camera during the turn does not change the goal;
    // the ray later uses the view as it is then.
    const engine::Vector3 forward = cam->transform().forward();
    if (forward.x * forward.x + forward.z * forward.z < 0.01f) co_return;  // looking straight up or down
    const engine::Quaternion goal =
        engine::math::LookRotation(engine::Vector3(forward.x, 0.0f, forward.z), engine::math::Up);
    for (;;) {
        // The body or the camera may go while the turn runs (a model switch, a scene change).
        if (!root || !cam) co_return;
        const engine::Quaternion now = root->rotation();
        if (engine::math::Angle(now, goal) <= rotationThreshold) {
            ShootByRay(*cam);
            co_return;
        }
        // Each frame covers a share of what remains: at 0.02 s the share is 0.2, so 90 degrees
        // become 72, then 57.6. The turn slows toward the goal, and rotationThreshold is what ends
        // it.
        root->SetRotation(engine::math::Slerp(now, goal, rotationSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}

void Gun_Mine::ShootByRay(engine::Camera& cam) {
    if (muzzleFlash) muzzleFlash->Play();
    const engine::Ray ray = cam.ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0.0f));
    engine::RaycastHit hit;
    engine::Vector3 target;
    if (engine::Physics::Raycast(ray, hit, rayDistance, raycastMask) && hit.collider) {
        // Held as a Ref because the first TakeDamage may destroy the object; the check before the
        // second lookup relies on it.
        engine::Ref<engine::Object> struck = hit.collider->object();
        engine::Log::Info("🎯 Target hit: " + struck->name);
        // Only the hit collider's own object counts, not its parents.
        if (engine::Ref<NPC_AI> npc = struck->GetComponent<NPC_AI>()) npc->TakeDamage(kShotDamage);
        if (struck) {
            if (engine::Ref<ParkPedExersing> ped = struck->GetComponent<ParkPedExersing>()) ped->TakeDamage(kShotDamage);
        }
        target = hit.point;
    } else {
        engine::Log::Info("❌ No hit (ignored layers or nothing hit)");
        // A miss still sends the bullet, toward the far end of the ray.
        target = ray.GetPoint(rayDistance);
    }
    SpawnAimedBullet(target);
}

void Gun_Mine::SpawnAimedBullet(const engine::Vector3& target) {
    if (!bulletPrefab || !firePoint) return;
    const engine::Vector3 muzzle = firePoint->position();
    // Aiming from the muzzle to the target makes the bullet meet the screen centre's line although
    // it starts beside it.
    const engine::Vector3 d = engine::math::Normalized(target - muzzle);
    engine::Object& bullet = engine::Instantiate(bulletPrefab, muzzle, engine::math::LookRotation(d, engine::math::Up));
    if (auto* body = bullet.GetComponent<engine::Rigidbody>()) body->SetVelocity(d * bulletSpeed);
}

void Gun_Mine::FireNpcBullet() {
    // The flash comes before the checks, so it shows even when no bullet can be spawned.
    if (muzzleFlash) muzzleFlash->Play();
    if (!firePoint || !bulletPrefab) return;
    engine::Object& bullet = engine::Instantiate(bulletPrefab, firePoint->position(), firePoint->rotation());
    engine::Log::Info("bullet spawned and its name is " + bullet.name);
    if (auto* body = bullet.GetComponent<engine::Rigidbody>()) body->SetVelocity(firePoint->forward() * bulletSpeed);
}
