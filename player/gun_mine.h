// Gun_Mine: the turn-and-shoot gun, for the player or for an NPC. Player mode: turns the body
// (`playerRoot`) smoothly to the camera's heading, then casts one hit-scan ray through the view's
// centre (40 damage to an NPC_AI or a ParkPedExersing on the hit collider's own object) and sends
// a visual bullet there. NPC mode: a bullet straight out of the muzzle while the player lives.
// Cooldown of `fireRate` s of game time (a time stamp). Routine: the turn-and-shoot; named call "Fire".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

class Gun_Mine : public engine::Behaviour {
public:
    static constexpr float kShotDamage = 40.0f;

    // ---- fields, in declaration order ----
    bool ownerIsPlayer = true;
    engine::Prefab bulletPrefab;
    engine::Ref<engine::Transform> firePoint;  // the muzzle
    float bulletSpeed = 20.0f;                 // m/s
    float rayDistance = 100.0f;                // m
    engine::Ref<engine::Camera> playerCamera;  // heading and screen centre of the aim
    engine::Ref<engine::Transform> playerRoot; // GameManager::player from the first frame
    float rotationSpeed = 10.0f;               // fraction of the remaining turn per second
    float rotationThreshold = 1.0f;            // degrees: close enough to shoot
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    bool canFire = true;                       // false while cooling
    float fireRate = 0.3f;                     // s
    engine::LayerMask raycastMask;             // every layer but GameManager::raycastIgnoreLayers

    // One shot in the component's mode, subject to the cooldown.
    void Fire();

    bool turning() const { return turn_.running(); }

    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine TurnAndShoot(engine::Ref<engine::Transform> root, engine::Ref<engine::Camera> cam);
    void ShootByRay(engine::Camera& cam);
    void SpawnAimedBullet(const engine::Vector3& target);
    void FireNpcBullet();
    void RefreshCooldown();
    double readyAt_ = 0.0;  // scaled game time at which the cooldown ends
    engine::RoutineHandle turn_;
};
