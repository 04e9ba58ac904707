/*
 * Ties a collision shape component to the physics world and answers geometry queries on its shape.
 * Enabling looks up the current engine's world, while later changes go through the world recorded
 * in state_ and do nothing while there is none. The shape queries walk the parts one at a time,
 * read from the physics record while the collider is in the world and worked out from its
 * transform otherwise.
 */
#include "engine/physics/collider.h"

#include "engine/physics/detail/backend.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

namespace {
detail::WorldImpl* CurrentWorld() {
    auto* e = Engine::currentOrNull();
    return e ? &e->Get<PhysicsWorld>().impl() : nullptr;
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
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

// The world parts are read one by one so the per-step queries (bounds, closest points) build no list.
int Collider::WorldPartCount() const {
    return state_ && state_->inWorld ? static_cast<int>(state_->parts.size()) : partCount();
}

ShapePart Collider::WorldPart(int index) const {
    if (state_ && state_->inWorld) return state_->WorldPart(index);
    const Transform& t = transform();
    // Scaling has to come before placing, as the other order would scale the object's world
    // position too.
    return shapes::Placed(shapes::Scaled(part(index), t.lossyScale()), t.position(), t.rotation());
}

std::vector<ShapePart> Collider::WorldParts() const {
    std::vector<ShapePart> out;
    const int n = WorldPartCount();
    // A negative count cast to size_t would ask for a huge reservation, hence the clamp.
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) out.push_back(WorldPart(i));
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    const int n = WorldPartCount();
    // With no parts the point itself comes back, the same answer as for a point inside the
    // collider.
    if (n <= 0) return point;
    Vector3 best = shapes::ClosestPoint(WorldPart(0), point);
    float bestD = math::SqrMagnitude(best - point);
    for (int i = 1; i < n; ++i) {
        Vector3 c = shapes::ClosestPoint(WorldPart(i), point);
        float d = math::SqrMagnitude(c - point);
        // Squared distances order like plain ones, so no root is needed. Ties keep the earlier
        // part: 9, 4, 4 picks index 1.
        if (d < bestD) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

Bounds Collider::bounds() const {
    const int n = WorldPartCount();
    if (n <= 0) return Bounds{transform().position(), Vector3(0.0f)};
    // Starting from a real part keeps the box tight; a zero box at the origin would stretch it to
    // there.
    Bounds b = shapes::PartBounds(WorldPart(0));
    for (int i = 1; i < n; ++i) b.Encapsulate(shapes::PartBounds(WorldPart(i)));
    return b;
}

void Collider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    for (const ShapePart& p : WorldParts()) shapes::AppendTriangles(p, vertices, indices);
}

}  // namespace engine
