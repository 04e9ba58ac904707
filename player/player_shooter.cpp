/*
 * Turns the centre of the camera's view into a target point and sends a bullet from the muzzle
 * toward it. CastAimRay serves both Update, which colours the crosshair, and Fire, so the tint and
 * the shot test the same ray and layers. Fire works in a fixed order: optional damage, turning the
 * player, crosshair and flash, then the bullet. Damage comes from the ray and is applied before
 * the bullet exists; nothing here makes the bullet deal any.
 */
#include "player/player_shooter.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweening.h"
#include "engine/ui/image.h"
#include "gameplay/game_manager.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"

#include <fmt/format.h>

#include <string>

namespace {

constexpr float kDebugRaySeconds = 1.0f;
constexpr float kMaxBulletRise = 0.5f;  // m: height part of the aim kept for the bullet

std::string VecText(const engine::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

void LogBulletInfo(engine::Object& bullet, const engine::Rigidbody& body) {
    engine::Transform& t = bullet.transform();
    engine::Log::Info("----- BULLET INFO -----");
    engine::Log::Info("Name: " + bullet.name);
    engine::Log::Info("Position: " + VecText(t.position()));
    engine::Log::Info("Rotation: " + VecText(t.eulerAngles()));
    engine::Log::Info("Scale: " + VecText(t.localScale()));
    if (auto* collider = bullet.GetComponent<engine::Collider>()) {
        engine::Log::Info("Collider Type: " + collider->typeName());
        // Other collider types are logged by type name alone, without dimensions.
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
            engine::Log::Info("Box Size: " + VecText(box->size()));
        } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
            engine::LogInfo("Sphere Radius: {}", sphere->radius());
        } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider)) {
            engine::LogInfo("Capsule Height: {} Radius: {}", capsule->height(), capsule->radius());
        }
    }
    engine::Log::Info("Velocity: " + VecText(body.velocity()));
    engine::Log::Info("------------------------");
}

}  // namespace

void PlayerShooter::Methods(engine::MethodTable& m) {
    m.add("Fire", &PlayerShooter::Fire);
    m.add("OnFireButton", &PlayerShooter::OnFireButton);
}

void PlayerShooter::Awake() {
    if (!aimCamera) {
        engine::Log::Error("PlayerShooter on '" + object().name + "' needs aimCamera assigned.");
        return;
    }
    // The fallback needs the camera, so without one an unassigned firePoint stays empty; Fire then
    // returns early too.
    if (!firePoint) firePoint = aimCamera->transform();
}

void PlayerShooter::Start() {
    if (GameManager::instance) {
        GameManager& gm = *GameManager::instance;
        // References already assigned are kept, while both colours below are overwritten whenever
        // a GameManager exists.
        if (!cursor && gm.cursor) cursor = gm.cursor->transform();
        if (!playerRoot) playerRoot = gm.player;
        normalColor = gm.normalCursorColor;
        pedColor = gm.pedCursorColor;
    }
    cursorImage = cursor ? cursor->GetComponent<engine::Image>() : nullptr;
    if (cursorImage) cursorImage->SetColor(normalColor);
}

void PlayerShooter::Update() {
    if (!aimCamera || !cursorImage) return;
    engine::RaycastHit hit;
    engine::Ray ray;
    const bool overPed = CastAimRay(hit, ray) && hit.collider && hit.collider->CompareTag("ped");
    const engine::Color& wanted = overPed ? pedColor : normalColor;
    // The colour is written only when it differs, so an unchanged crosshair is not set again every
    // frame.
    if (!(cursorImage->color() == wanted)) cursorImage->SetColor(wanted);
}

bool PlayerShooter::CastAimRay(engine::RaycastHit& hit, engine::Ray& ray) const {
    if (!aimCamera) return false;
    ray = aimCamera->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0.0f));
    return engine::Physics::Raycast(ray, hit, rayDistance, raycastMask, engine::QueryTriggerInteraction::Ignore);
}

void PlayerShooter::Fire() {
    if (!object().activeInHierarchy() || !aimCamera || !bulletPrefab) return;
    // Taken before any damage is dealt, so that the check after it can tell whether this component
    // was destroyed meanwhile.
    engine::Ref<PlayerShooter> self(this);

    engine::RaycastHit hit;
    engine::Ray ray;
    engine::Vector3 target;
    if (CastAimRay(hit, ray)) {
        target = hit.point;
        if (showDebugRay) engine::DebugDraw::Line(ray.origin, target, hitColor, kDebugRaySeconds);
        if (applyDamageOnHit) ApplyHitDamage(hit);
        // Damage may run a death and its listeners; carry on only while this gun still stands.
        if (!self || pendingDestroy()) return;
    } else {
        // A miss still needs a point to shoot at: the far end of the ray, 200 units out by
        // default.
        target = ray.GetPoint(rayDistance);
        if (showDebugRay) engine::DebugDraw::Line(ray.origin, target, noHitColor, kDebugRaySeconds);
    }

    // The turn comes before the spawn because a muzzle carried by the player moves with it, and
    // SpawnBullet reads the muzzle's pose afterwards.
    TurnRootToward(target);
    KickCursor();
    if (muzzleFlash) muzzleFlash->Play();
    SpawnBullet(target);
}

void PlayerShooter::ApplyHitDamage(const engine::RaycastHit& hit) {
    // This reference is tested again between the two lookups, since the first TakeDamage may
    // destroy the object that was hit.
    engine::Ref<engine::Collider> collider = hit.collider;
    if (!collider) return;
    if (engine::Ref<NPC_AI> npc = collider->GetComponentInParent<NPC_AI>()) npc->TakeDamage(damageAmount);
    if (!collider) return;
    if (engine::Ref<ParkPedExersing> ped = collider->GetComponentInParent<ParkPedExersing>())
        ped->TakeDamage(damageAmount);
}

void PlayerShooter::TurnRootToward(const engine::Vector3& target) {
    // Looked up again here for the case where GameManager had no player yet when Start ran.
    if (!playerRoot && GameManager::instance) playerRoot = GameManager::instance->player;
    if (!playerRoot) return;
    engine::Vector3 flat = target - playerRoot->position();
    // Dropping the height keeps the player upright: the turn is about the vertical axis only.
    flat.y = 0.0f;
    // A target straight above or below the root gives no heading: keep the current one.
    if (engine::math::Magnitude(flat) <= engine::math::kEpsilon) return;
    playerRoot->SetRotation(engine::math::LookRotation(flat, engine::math::Up));
}

void PlayerShooter::KickCursor() {
    if (!cursor) return;
    // An earlier punch may be stopped halfway, so the scale is reset to 1 before the next;
    // otherwise rapid shots would start from a distorted size.
    engine::tween::Kill(cursor, false);
    cursor->SetLocalScale(engine::Vector3(1.0f));
    engine::tween::DOPunchScale(*cursor, engine::Vector3(0.4f), 0.15f, 5, 0.5f);
}

engine::Vector3 PlayerShooter::BulletDirection(const engine::Vector3& muzzle, const engine::Vector3& target,
                                               const engine::Vector3& muzzleForward) {
    engine::Vector3 d = target - muzzle;
    // For an offset of (0, 3, 4) the height becomes 0.5, and normalising (0, 0.5, 4) gives about
    // (0, 0.12, 0.99), a climb of some 7 degrees instead of 37. The limit applies to the offset,
    // not the angle, so a target straight above still yields straight up.
    d.y = engine::math::Clamp(d.y, -kMaxBulletRise, kMaxBulletRise);
    d = engine::math::Normalized(d);
    // A normalised vector has length 1, so a tiny result means that muzzle and target practically
    // coincide.
    if (engine::math::SqrMagnitude(d) < 1e-4f) d = muzzleForward;
    return d;
}

void PlayerShooter::SpawnBullet(const engine::Vector3& target) {
    if (!bulletPrefab || !firePoint) return;
    const engine::Vector3 muzzle = firePoint->position();
    const engine::Vector3 d = BulletDirection(muzzle, target, firePoint->forward());
    engine::Object& bullet = engine::Instantiate(bulletPrefab, muzzle, engine::math::LookRotation(d, engine::math::Up));
    auto* body = bullet.GetComponent<engine::Rigidbody>();
    // A template without a rigidbody gets one here, as the launch works through its velocity.
    if (!body) body = &bullet.AddComponent<engine::Rigidbody>();
    // At 20 m/s a bullet covers 0.4 m in a 0.02 s physics step, enough to skip a thin collider
    // under discrete detection.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // The direction has unit length, so bulletSpeed is the actual launch speed whatever the
    // target's distance.
    body->SetVelocity(d * bulletSpeed);
    LogBulletInfo(bullet, *body);
}
