/*
 * Forwards static calls to the physics world of the current engine, which is looked up afresh on
 * each call, so no state is kept here. Getters and queries go through Existing and fall back to a
 * default or an empty result when there is no world. Setters go through Created instead. Queries
 * first pack their mask and trigger choice into a filter, then leave the geometry to the world.
 */
#include "engine/physics/physics.h"

#include "engine/physics/detail/backend.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

detail::WorldImpl* Existing() {
    auto* e = Engine::currentOrNull();
    auto* w = e ? e->Find<PhysicsWorld>() : nullptr;
    return w ? &w->impl() : nullptr;
}

// Get yields a reference, so null here means there is no current engine, and the setters then do
// nothing.
detail::WorldImpl* Created() {
    auto* e = Engine::currentOrNull();
    return e ? &e->Get<PhysicsWorld>().impl() : nullptr;
}

detail::QueryFilter Filter(const detail::WorldImpl& w, LayerMask mask, QueryTriggerInteraction triggers) {
    detail::QueryFilter f;
    f.mask = mask;
    // Ignore gives false even while the world's flag is true; UseGlobal copies that flag at the
    // time of the call.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}

}  // namespace

Vector3 Physics::gravity() {
    auto* w = Existing();
    return w ? w->gravity : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
    if (auto* w = Created()) {
        w->gravity = g;
        // A sleeping dynamic body is not integrated, so unless woken it would hang where it rests
        // under the new gravity.
        for (detail::BodyState* b : w->bodies)
            if (b->Dynamic()) b->rb->activate(true);
    }
}

bool Physics::queriesHitTriggers() {
    auto* w = Existing();
    return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (auto* w = Created()) w->queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (auto* w = Created()) w->SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* w = Existing();
    // The range test keeps bad indices away from the matrix. They count as not ignored, the same
    // answer as with no world.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return w ? !w->LayersCollide(layer1, layer2) : false;
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
    auto* w = Existing();
    // A bad index collides with nothing, whereas a valid layer with no world yet collides with
    // everything.
    if (layer < 0 || layer >= 32) return LayerMask::none();
    return w ? LayerMask(w->CollideMask(layer)) : LayerMask::all();
}

void Physics::SyncTransforms() {
    if (auto* w = Existing()) w->SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Cleared first, so a miss or an absent world never leaves the caller with an earlier hit.
    hit = RaycastHit{};
    auto* w = Existing();
    // The null test must come first, because building the filter dereferences the world.
    return w && w->Raycast(origin, direction, maxDistance, Filter(*w, layerMask, triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    auto* w = Existing();
    // The null hit pointer asks for the yes or no answer alone.
    return w && w->Raycast(origin, direction, maxDistance, Filter(*w, layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto* w = Existing();
    if (!w) return {};
    return w->RaycastAll(origin, direction, maxDistance, Filter(*w, layerMask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    auto* w = Existing();
    return w && w->SphereCast(origin, radius, direction, maxDistance, Filter(*w, layerMask, triggers), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    auto* w = Existing();
    if (!w) return {};
    return w->OverlapSphere(center, radius, Filter(*w, layerMask, triggers), false);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto* w = Existing();
    // Just emptiness matters here. The default masks differ: a collider on layer 2 is left out
    // here but included by OverlapSphere.
    return w && !w->OverlapSphere(center, radius, Filter(*w, layerMask, triggers), true).empty();
}

}  // namespace engine
