// Physics: the static façade of the current engine's physics world: gravity, the layer collision
// matrix, the queries-hit-triggers setting and the scene queries.
//
// Queries see colliders where the last physics step (or SyncTransforms) left them. A ray or sweep
// that starts inside a collider does not report that collider (for a StaticBoxSet: that box); a
// zero direction, a mask of 0 or a max distance <= 0 hit nothing. Hits are exact for boxes,
// spheres and capsules. Distances in metres; an infinite max distance is capped at 100 km.
#pragma once

#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

#include <vector>

namespace engine {

class Physics {
public:
    static constexpr uint32_t kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast", the default mask of the queries.
    static constexpr LayerMask DefaultRaycastLayers = LayerMask(~(1u << kIgnoreRaycastLayer));
    static constexpr LayerMask AllLayers = LayerMask(0xFFFFFFFFu);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Whether queries with QueryTriggerInteraction::UseGlobal report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Layer collision matrix: pairs of these layers neither collide nor report triggers. Existing
    // pairs of those layers are dropped without an exit at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that collide with `layer`.
    static LayerMask GetLayerCollisionMask(int layer);

    // Moves every collider to its transform now instead of at the next step.
    static void SyncTransforms();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = math::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = math::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = math::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray (its nearest hit), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = math::Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = math::Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept along the direction; hit.point is the contact on the collider,
    // hit.distance how far the sphere travelled. Colliders the start sphere touches are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = math::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = math::Infinity,
                           LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, LayerMask layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
