// Value types of the physics API: bounds, ray hits, contact points, the collision record passed
// to OnCollisionEnter/Stay/Exit, and the small enumerations (force modes, trigger interaction,
// body constraints, interpolation, collision detection).
#pragma once

#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class Object;

// How a query treats trigger colliders: UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Force: newtons, over the step. Acceleration: m/s^2, mass ignored. Impulse: N s. VelocityChange: m/s,
// mass ignored. All take effect at the next physics step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Stored and reported; the headless engine has no rendered frame to smooth between steps.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Discrete: overlap tests at each step. The continuous modes sweep fast bodies so they do not
// pass through thin static geometry within one step.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Flags. Position freezes act on world axes; rotation freezes act on the body's local axes
// (FreezeRotationZ stops roll about the body's own forward axis whatever its heading).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// Axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const Bounds& o) { *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
};

// The result of a ray or sphere cast. `point` lies on the collider's surface, `normal` is the
// surface normal there, `distance` is measured along the ray from its origin. `transform` is the
// hit body's transform when the collider belongs to a body, else the collider's own.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
};

// One contact of a collision, seen from the receiving side: `normal` points from the other
// collider towards this one; separation is negative when the shapes overlap.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter, OnCollisionStay and OnCollisionExit receive, seen from the receiving
// side: `collider` is the collider that was hit (the other one), `rigidbody` its body (absent for
// a static collider), `gameObject` its object and `transform` its body's transform (or its own).
// relativeVelocity is this side's body velocity minus the other's (m/s); impulse is the total
// impulse the solver applied in the step (N s, towards this side). An exit carries no contacts.
struct Collision {
    Ref<Collider> collider;
    Ref<Collider> thisCollider;
    Ref<Rigidbody> rigidbody;
    Ref<Object> gameObject;
    Ref<Transform> transform;
    Vector3 relativeVelocity{0.0f};
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
