/*
 * Connects a collision shape component to the physics world and answers geometric questions about
 * it. Enabling goes through AddCollider, which creates the ColliderState on first use; later
 * changes are forwarded while that state still has a world. The geometric queries start from
 * WorldParts, which chooses between the simulated pose and the transform, and then work on
 * world-space primitives.
 */
#include "engine/physics/collider.h"

#include "engine/physics/detail/backend.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
detail::WorldImpl* CurrentWorld() {
    auto* e = Engine::currentOrNull();
    return e ? &e->Get<PhysicsWorld>().impl() : nullptr;
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // The world's slot table holds a raw pointer to the state, so it must let go before the state
    // is freed. After OnDestroy or a world shutdown the world pointer is null and nothing happens
    // here.
    if (state_ && state_->world) state_->world->UnregisterCollider(*state_);
}

void Collider::OnEnable() {
    if (auto* w = CurrentWorld()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (state_ && state_->world) state_->world->UnregisterCollider(*state_);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (state_ && state_->world) state_->world->ColliderTriggerChanged(*this);
}

void Collider::ShapeChanged() {
    if (state_ && state_->world) state_->world->ColliderShapeChanged(*this);
}

bool Collider::inWorld() const { return state_ && state_->inWorld; }

Rigidbody* Collider::attachedRigidbody() const {
    return state_ && state_->inWorld && state_->body ? state_->body->owner : nullptr;
}

std::vector<ShapePart> Collider::WorldParts() const {
    std::vector<ShapePart> out;
    // In the world the simulated pose counts, even if the transform has moved since; outside it
    // the parts are scaled and placed from the transform.
    if (state_ && state_->inWorld) {
        for (int i = 0; i < static_cast<int>(state_->parts.size()); ++i) out.push_back(state_->WorldPart(i));
        return out;
    }
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    for (int i = 0; i < partCount(); ++i) out.push_back(shapes::Placed(shapes::Scaled(part(i), scale), t.position(), t.rotation()));
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    std::vector<ShapePart> parts = WorldParts();
    // With no parts there is no surface to project onto, so the query point itself comes back.
    if (parts.empty()) return point;
    Vector3 best = shapes::ClosestPoint(parts[0], point);
    float bestD = math::SqrMagnitude(best - point);
    for (size_t i = 1; i < parts.size(); ++i) {
        Vector3 c = shapes::ClosestPoint(parts[i], point);
        float d = math::SqrMagnitude(c - point);
        if (d < bestD) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

Bounds Collider::bounds() const {
    std::vector<ShapePart> parts = WorldParts();
    if (parts.empty()) return Bounds{transform().position(), Vector3(0.0f)};
    Bounds b = shapes::PartBounds(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) b.Encapsulate(shapes::PartBounds(parts[i]));
    return b;
}

void Collider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    for (const ShapePart& p : WorldParts()) shapes::AppendTriangles(p, vertices, indices);
}

}  // namespace engine
