/*
 * Puts an armed post in the scene and drives its gun by named timers. Start may schedule a delayed
 * StartFiring and a repeating Watch; StartFiring sets Shoot repeating, and that pending Shoot call
 * is itself the "firing" state that Watch tests.
 */
#include "content/demo_turret.h"

#include "content/gameplay_rig.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "gameplay/game_manager.h"
#include "player/npc_gun_controller.h"
#include "player/npc_shooter.h"

namespace content {

// The timers find methods by these strings, so a rename must change both the entry and the Invoke
// calls.
void DemoTurret::Methods(engine::MethodTable& m) {
    m.add("StartFiring", &DemoTurret::StartFiring);
    m.add("StopFiring", &DemoTurret::StopFiring);
    m.add("Shoot", &DemoTurret::Shoot);
    m.add("Watch", &DemoTurret::Watch);
}

void DemoTurret::Start() {
    if (startDelay >= 0.0f) Invoke("StartFiring", startDelay);
    if (range >= 0.0f) InvokeRepeating("Watch", 0.0f, 0.25f);
}

// With a range set, this also ends fire begun by startDelay or by hand once the player is outside
// it or dead.
void DemoTurret::Watch() {
    if (!GameManager::instance || !GameManager::instance->player) return;
    const float d = engine::math::Distance(GameManager::instance->player->position(), transform().position());
    const bool near = d <= range && !GameManager::instance->isdeadPlayer;
    if (near && !IsInvoking("Shoot")) StartFiring();
    if (!near && IsInvoking("Shoot")) StopFiring();
}

void DemoTurret::StartFiring() {
    if (gun) gun->EquipGun();
    // Without this test a second StartFiring would stack another timer and double the rate of
    // fire.
    if (!IsInvoking("Shoot")) InvokeRepeating("Shoot", 0.0f, interval);
    engine::Log::Info("Demo turret opens fire");
}

void DemoTurret::StopFiring() {
    CancelInvoke("Shoot");
    if (gun) gun->UnequipGun();
}

void DemoTurret::Shoot() {
    if (!gun || !GameManager::instance || !GameManager::instance->player) return;
    // Needed even though Watch checks death, because Watch does not run when range is negative.
    if (GameManager::instance->isdeadPlayer) {
        StopFiring();
        return;
    }
    gun->FireAt(GameManager::instance->player->position() + engine::Vector3(0.0f, 0.9f, 0.0f));
}

DemoTurret& BuildDemoTurret(engine::Scene& scene, const engine::Vector3& position, float damage) {
    engine::Object& post = scene.CreateObject("DemoTurret");
    post.transform().SetPosition(position);
    engine::Object& gunObj = scene.CreateObject("gun", &post.transform());
    gunObj.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    auto& shooter = gunObj.AddComponent<NPCShooter>();
    shooter.firePoint = gunObj.transform();
    shooter.bulletPrefab = EnemyBulletPrefab(damage, true);
    shooter.bulletSpeed = 30.0f;
    auto& gun = post.AddComponent<NPCGunController>();
    gun.gunObject = gunObj;
    auto& turret = post.AddComponent<DemoTurret>();
    turret.gun = gun;
    return turret;
}

}  // namespace content
