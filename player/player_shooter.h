// PlayerShooter: the shooting part of one player gun object. Aims through the centre of the aim
// camera's view, tints the crosshair while a pedestrian is under it, and on Fire turns the player
// toward the target, kicks the crosshair, plays the muzzle flash and launches a visual bullet
// (optionally with hit-scan damage to an NPC or a park pedestrian). Owns the bullets it spawns
// only until they are created. No events, no routines; named calls: "Fire", "OnFireButton".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

namespace engine {
class Camera;
class Image;
class ParticleSystem;
}  // namespace engine

class PlayerShooter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> cursor;  // crosshair; filled from GameManager::cursor
    engine::Color normalColor = engine::Color::White();
    engine::Color pedColor = engine::Color::Red();
    engine::Ref<engine::Image> cursorImage;  // found on `cursor`
    engine::Ref<engine::Camera> aimCamera;
    engine::Ref<engine::Transform> firePoint;  // muzzle; the aim camera's transform when empty
    engine::Prefab bulletPrefab;
    float bulletSpeed = 20.0f;  // m/s
    float rayDistance = 200.0f;  // m
    engine::LayerMask raycastMask = engine::LayerMask::all();
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    bool applyDamageOnHit = false;
    float damageAmount = 25.0f;
    bool showDebugRay = true;
    engine::Color hitColor = engine::Color::Red();
    engine::Color noHitColor = engine::Color::Green();
    engine::Ref<engine::Transform> playerRoot;  // turned toward the target; filled from GameManager::player

    // Aim ray, turn, crosshair kick, muzzle flash and bullet. Nothing when the gun object is not
    // active, or without an aim camera or a bullet template.
    void Fire();
    // Fire without the holder's checks and cooldown.
    void OnFireButton() { Fire(); }

    // The aim ray from the camera's viewport centre, `rayDistance` long, over `raycastMask`,
    // trigger colliders ignored. False without a camera or a hit.
    bool CastAimRay(engine::RaycastHit& hit, engine::Ray& ray) const;
    // Direction a bullet leaves the muzzle for `target`: the height part clamped to +-0.5 m before
    // normalising, the muzzle's forward axis when that gives (nearly) nothing.
    static engine::Vector3 BulletDirection(const engine::Vector3& muzzle, const engine::Vector3& target,
                                           const engine::Vector3& muzzleForward);

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyHitDamage(const engine::RaycastHit& hit);
    void TurnRootToward(const engine::Vector3& target);
    void KickCursor();
    void SpawnBullet(const engine::Vector3& target);
};
