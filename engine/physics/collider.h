// Collider: the base of every collision shape component (BoxCollider, SphereCollider,
// CapsuleCollider, StaticBoxSet). A collider joins the physics world when it becomes active and
// enabled and leaves it when deactivated, disabled or destroyed; leaving drops its trigger and
// collision pairs without an exit. It belongs to the nearest enabled Rigidbody at or above its
// object (attachedRigidbody), else it is static. Tag and layer are its object's.
// Raises OnTriggerEnter/Stay/Exit and OnCollisionEnter/Stay/Exit on the components of its object
// and of its body's object (see PhysicsWorld).
#pragma once

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shapes.h"

#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct ColliderState;
struct WorldImpl;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Walkable area for the navigation builders: -1 not walkable (obstacle or ignored),
    // 0 sidewalk and park, 1 road. Read when a navigation mesh is built; changing it later has no
    // effect on a mesh already built.
    int navArea = -1;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The body this collider moves with, or nullptr for a static collider (or one not in the world).
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the simulation and the queries.
    bool inWorld() const;

    // Closest point on the collider to `point` (the point itself when inside), in world space, for the
    // collider where the last physics step (or SyncTransforms) left it; a collider outside the world
    // answers from its transform.
    Vector3 ClosestPoint(const Vector3& point) const;
    // World-space box around the collider.
    Bounds bounds() const;

    // The shape as primitives in the collider's transform space, unscaled (center and size as set).
    virtual int partCount() const = 0;
    virtual ShapePart part(int index) const = 0;
    // The primitives in world space where the collider currently stands.
    std::vector<ShapePart> WorldParts() const;
    // World-space triangles of the surface, appended (for navigation builders).
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // Engine side: the physics backend's record of this collider.
    detail::ColliderState* state() const { return state_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Called by subclasses whenever their size or centre changes.
    void ShapeChanged();

private:
    int WorldPartCount() const;
    ShapePart WorldPart(int index) const;
    friend struct detail::WorldImpl;
    bool isTrigger_ = false;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
