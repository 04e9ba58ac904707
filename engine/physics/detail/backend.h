// Engine-internal: the Bullet side of the physics world. Included only by engine/physics sources;
// game code never sees these types.
//
// Layout: every Rigidbody is one btRigidBody whose shape is a compound of the solid colliders
// attached to it (children placed relative to the centre of mass, so moving the centre of mass
// moves the solver's centre). A static collider is its own btCollisionObject; so is a trigger
// collider of a body (a kinematic object that follows the body). Each Bullet object's user
// pointer is a HostInfo, each leaf shape's user pointer its ColliderState.
//
// Ownership: a Collider owns its ColliderState, a Rigidbody its BodyState, each owning its Bullet
// objects. The WorldImpl owns the Bullet world and lists the states registered with it; a state
// unregisters when its component dies, and the world detaches every state still registered when
// it shuts down first.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/detail/query_grid.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class WheelCollider;
}

namespace engine::detail {

struct BodyState;
struct ColliderState;
struct WorldImpl;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform TransformPose(const Transform& t) { return Pose(t.position(), t.rotation()); }
inline bool SameFrame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return btFabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}
inline int LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}

constexpr int kMagic = 0x43475048;

enum class HostKind { Static, BodyTrigger, Body };

// User data of every Bullet collision object we create.
struct HostInfo {
    int magic = kMagic;
    HostKind kind = HostKind::Static;
    ColliderState* collider = nullptr;  // Static and BodyTrigger hosts
    BodyState* body = nullptr;          // Body hosts, and the owner body of a BodyTrigger host
    int part = -1;                      // Static and BodyTrigger hosts: the collider's part it carries
    // The report hooks the objects this host's pairs report to override (Component::kReport*),
    // as of the engine's report-hooks version `listenVersion`.
    mutable uint64_t listenVersion = ~0ull;
    mutable unsigned listenBits = 0;
};

// The report hooks anyone a pair of this host reports to listens with (cached per host).
unsigned HostListens(const HostInfo& h, uint64_t reportHooksVersion);
uint64_t ReportHooksVersion();

// What decides which body a wheel belongs to: the engine's hierarchy version and the world's
// wheels and the bodies above them. Unchanged, a nearest-body look-up gives what it gave.
struct Topology {
    uint64_t hierarchy = ~0ull;
    uint64_t members = ~0ull;
    bool operator==(const Topology&) const = default;
};

HostInfo* HostOf(const btCollisionObject* o);
ColliderState* StateOfShape(const btCollisionShape* s);

struct ColliderState {
    Collider* owner = nullptr;
    Transform* xf = nullptr;  // the owner's transform (lives as long as the owner)
    WorldImpl* world = nullptr;
    uint64_t id = 0;
    uint32_t slot = 0;
    uint32_t epoch = 0;  // bumped whenever the collider leaves, joins or changes side
    bool inWorld = false;
    bool trigger = false;
    int layer = 0;
    size_t listIndex = 0;

    // Geometry: parts scaled by the transform, in the collider's rigid frame.
    Vector3 scale{1.0f};
    std::vector<ShapePart> parts;
    std::vector<std::unique_ptr<btCollisionShape>> leaves;  // one per part
    std::vector<btTransform> leafLocal;                     // part frame in the collider frame

    // Hosts. A static collider and a body's trigger have one Bullet object per part (a box set's
    // boxes are then ordinary broadphase entries); a body's solid colliders live in its shape.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<HostInfo> hosts;  // user data of `objects`, index by index
    BodyState* body = nullptr;
    btTransform frameInBody = btTransform::getIdentity();  // collider frame in the body object's frame
    btTransform frame = btTransform::getIdentity();        // static: the collider frame in the world
    uint64_t signature = 0;  // static: the transform's world version where it was last placed
    // The hierarchy version when the nearest body was last looked up. Bodies joining or leaving
    // move the colliders below them themselves (AddBody, RemoveBody).
    uint64_t nearestChecked = ~0ull;
    bool moves = false;  // a static collider that has moved: the queries keep it with the bodies
    // What `frameInBody` was last taken from: the local writes of the transforms from the
    // collider's up to (not including) its body's, summed, under this hierarchy version and body
    // scale. While all three hold, nothing between the two moved and the frame holds exactly.
    uint64_t chainWrites = ~0ull;
    uint64_t chainHierarchy = ~0ull;
    Vector3 chainScale{0.0f};
    // The parts placed in the world for the trigger tests: a body's collider's for the step
    // `placedFor`, a static collider's that never moved until it changes (kPlacedStill).
    static constexpr uint64_t kPlacedStill = ~0ull - 1;
    std::vector<ShapePart> placed;
    uint64_t placedFor = ~0ull;

    ~ColliderState();
    // The collider's rigid frame in world space (where the simulation holds it).
    btTransform WorldFrame() const;
    ShapePart WorldPart(int i) const;
    bool HasBody() const { return body != nullptr; }
    bool HasOwnHosts() const { return !objects.empty(); }
    // Places the own hosts at the given collider frame (and refreshes their broadphase boxes).
    void PlaceHosts(const btTransform& colliderFrame, btCollisionWorld* world);
};

struct BodyState {
    Rigidbody* owner = nullptr;
    Transform* xf = nullptr;  // the owner's transform (lives as long as the owner)
    WorldImpl* world = nullptr;
    uint64_t id = 0;
    bool inWorld = false;
    size_t listIndex = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> ghostShape;
    std::unique_ptr<btRigidBody> rb;
    HostInfo host;
    std::vector<ColliderState*> colliders;   // attached, ordered by id
    std::vector<ColliderState*> childOwner;  // compound child -> collider
    bool ghost = true;                       // no solid collider: pairs with nothing
    Vector3 com{0.0f};
    Vector3 inertia{1.0f};
    int layerBits = 0, collideMask = 0;
    uint64_t signature = 0;

    // Accumulated until the next step.
    Vector3 force{0.0f}, torque{0.0f}, dv{0.0f}, angularImpulse{0.0f}, dw{0.0f}, angularAccel{0.0f};
    bool accumulated = false;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    bool kinematicMoved = false;
    bool vehicle = false;
    float ccdRadius = 0.0f;  // > 0: swept against solids after each step (continuous detection)
    btVector3 ccdFrom{0, 0, 0};  // has wheel colliders this step (gravity then comes in the wheel sub-steps)
    btTransform lastWritten = btTransform::getIdentity();

    ~BodyState();
    // The body object's pose (the btRigidBody sits at its centre of mass).
    btTransform ObjectPose() const;
    void SetObjectPose(const btTransform& pose, bool keepInterpolation);
    bool Dynamic() const { return owner && !kinematic; }
    bool kinematic = false;  // the owner's isKinematic, as last applied (ApplyBodyFlags)
    // Whether any attached collider has a host of its own (a trigger): known unless marked stale.
    bool triggerHosts = false;
    bool triggerHostsStale = true;
    // Where the body stood when its broadphase box was last set (PadAabb), and the radius of a
    // sphere round its shape: a body that moved less than its box's room needs no new box.
    btTransform boxedAt = btTransform::getIdentity();
    bool boxValid = false;         // the broadphase box is the one set at `boxedAt`
    float boundingRadius = -1.0f;  // < 0: not known
};

// One wheel of a vehicle in the wheel model's step (engine/physics/wheels/vehicle_step.cpp).
struct WheelWork {
    WheelCollider* w = nullptr;
    Vector3 attach{0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};  // unsteered
    bool grounded = false;
    ColliderState* ground = nullptr;
    BodyState* groundBody = nullptr;   // dynamic ground that takes the reaction
    BodyState* groundMover = nullptr;  // moving ground (dynamic or kinematic) whose velocity counts
    Vector3 point{0.0f}, normal{0.0f, 1.0f, 0.0f};
    float compression = 0.0f;
    float load = 0.0f;
    float sprung = 0.0f;
    float forwardSlip = 0.0f, sidewaysSlip = 0.0f;
    Vector3 fwdDir{0.0f}, sideDir{0.0f};

    // Fixed through one physics step's sub-steps (the body changes only its velocity there):
    // offsets from the centre of mass, tyre directions, effective masses and step coefficients.
    btVector3 relAt{0, 0, 0}, relPoint{0, 0, 0}, relAttach{0, 0, 0};
    Vector3 at{0.0f}, fwd{0.0f}, side{0.0f};
    float preload = 0.0f, mAssumed = 0.0f, springRate = 0.0f, target = 0.0f, travel = 0.0f;
    float damping = 0.0f, implicitDiv = 1.0f;
    float radius = 0.0f, inertia = 0.0f, motorStep = 0.0f, brakeStep = 0.0f, dampDiv = 1.0f;
    float invLongLocked = 0.0f, invLongFree = 0.0f, hInvLongLocked = 0.0f, hInvLongFree = 0.0f;
    float invLat = 0.0f, hInvLat = 0.0f, peakXUnit = 0.0f, peakYUnit = 0.0f;
    WheelFrictionCurve fc{}, sc{};
};

// Ray and sweep candidate filter.
struct QueryFilter {
    LayerMask mask = LayerMask::all();
    bool hitTriggers = true;
    const BodyState* excludeBody = nullptr;
};

// A touching pair found in a step (a < b by id).
struct PairRecord {
    uint64_t idA = 0, idB = 0;
    uint32_t slotA = 0, slotB = 0;
    uint32_t epochA = 0, epochB = 0;
    bool trigger = false;
    bool awake = false;  // a side's body is awake (kinematic or active) after the step
    int contactBegin = 0, contactCount = 0;
};

// A contact seen from side A: normal from B towards A.
struct RawContact {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;
    float impulse = 0.0f;
};

// Bullet's world with one change: when every broadphase box is known to be current (we refresh them
// right after each step and on every move we make), the collision detection skips its own pass.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool aabbsCurrent = false;
    void performDiscreteCollisionDetection() override;
};

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    // Membership (called from the components' enable, disable and destroy hooks).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void UnregisterCollider(ColliderState& s);
    void ColliderShapeChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void UnregisterBody(BodyState& b);
    void BodyMassChanged(BodyState& b);
    void BodyKinematicChanged(BodyState& b);
    void BodyFlagsChanged(BodyState& b);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    // The step.
    void Step(float dt);
    void SyncTransforms();

    // Queries.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, const QueryFilter& f,
                    RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& f, bool firstOnly);
    // The nearest collider a ray hits (Raycast and the wheels' ground probes), or nullptr.
    ColliderState* NearestRayHit(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                            float& distance, Vector3& point, Vector3& normal);

    // Layer matrix.
    bool LayersCollide(int a, int b) const;
    uint32_t CollideMask(int layer) const;
    void SetIgnore(int a, int b, bool ignore);

    // Records the colliders of a broadphase pair with a trigger side that overlap now (called from
    // the narrowphase of the step).
    void TestTriggerPair(const HostInfo& a, const HostInfo& b);
    // The world parts of a collider (only `part` when >= 0) for the trigger tests of this step:
    // [first, first + count), from the collider's kept parts or else filled into `scratch`.
    void TriggerParts(ColliderState& s, int part, std::vector<ShapePart>& scratch, const ShapePart*& first,
                      size_t& count);

    // Helpers shared with the wheel model.
    ColliderState* Resolve(const btCollisionObject* o, int childIndex) const;
    ColliderState* SlotState(uint32_t slot, uint64_t id) const;
    BodyState* NearestBodyOf(const Object& o) const;
    bool PairValid(const ColliderState& a, const ColliderState& b) const;
    void EnsureAabbs();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
    OverlapFilter filter;

    // Registries.
    std::vector<ColliderState*> slots;  // every registered state by slot (null when free)
    std::vector<uint32_t> freeSlots;
    std::vector<ColliderState*> colliders;   // in the world
    std::vector<BodyState*> registeredBodies;
    std::vector<BodyState*> bodies;  // in the world
    std::vector<WheelCollider*> wheels;
    uint64_t nextId = 1;

    // Settings.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> ignore{};  // bit j of ignore[i]: layers i and j do not collide
    bool matrixDirty = false;

    // State of the step.
    uint64_t steps = 0;
    bool aabbsStale = false;
    std::vector<PairRecord> previous;
    std::vector<PairRecord> current;
    std::vector<PairRecord> triggerPairs;  // found by TestTriggerPair in this step
    std::vector<ShapePart> partsA, partsB;  // world parts of a trigger pair's colliders
    std::vector<RawContact> contacts;
    std::vector<const btCollisionObject*> candidates;
    // Short queries look in these grids instead of Bullet's trees. A version moves on whenever the
    // boxes it covers may have (`staticVersion`: static colliders; `movingVersion`: bodies).
    QueryGrid staticGrid{false}, movingGrid{true};
    // Static hosts made since the static grid was built (a collider enabled before its body, such
    // as a template's, is static for a moment): the queries look at them one by one.
    std::vector<const btCollisionObject*> staticExtra;
    uint64_t staticVersion = 1, staticBuilt = 0, movingVersion = 1, movingBuilt = 0;
    // The grids pay when the short queries of a step outnumber the bodies the moving grid holds
    // (it is built again after every step); else Bullet's trees answer them (the same answers).
    uint64_t shortQueries = 0, shortQueriesLastStep = 0;
    bool UseGrids() const { return shortQueriesLastStep * 4 + 64 >= bodies.size(); }
    void BoxesMoved(bool statics) {
        ++movingVersion;
        if (statics) ++staticVersion;
    }
    std::vector<RawContact> groupedContacts;
    std::vector<int> enters, stays;
    std::vector<PairRecord> exits;
    std::vector<std::pair<uint32_t, uint64_t>> wokenStatics;  // (slot, id) of statics moved this step
    struct WheelEntry {
        uint64_t bodyId;
        uint64_t wheelId;
        WheelCollider* wheel;
        BodyState* body;
    };
    std::vector<WheelEntry> wheelOrder;
    Topology wheelsGrouped;  // when wheelOrder was made
    uint64_t members = 0;    // bumped when a wheel, or a body above a wheel, joins or leaves
    std::vector<WheelCollider*> wheelGroup;
    // The wheel model's buffers, kept between vehicles and steps.
    std::vector<WheelWork> wheelWork;
    std::vector<float> wheelSuspension;
    std::vector<float> wheelXs, wheelZs;
    Topology CurrentTopology() const;
    uint64_t HierarchyVersion() const;
    void BodyMembershipChanged(const BodyState& b);
    Collision scratch;

private:
    void Register(ColliderState& s);
    void AttachCollider(ColliderState& s);
    void DetachCollider(ColliderState& s);
    void BuildShape(ColliderState& s);
    void MakeStaticHost(ColliderState& s, bool bodyTrigger);
    void DestroyOwnHost(ColliderState& s);
    void RebuildBody(BodyState& b);
    void ReAddBody(BodyState& b);
    void ApplyBodyFlags(BodyState& b);
    void Rehome(ColliderState& s);
    BodyState* NearestBody(const Collider& c) const { return NearestBodyOf(c.object()); }
    void ListRemoveCollider(ColliderState& s);
    void ListRemoveBody(BodyState& b);
    void UpdateTriggerHosts(BodyState& b, bool refreshAabbs);
    // Takes the collider's frame in its body from the transforms, and what it was taken from.
    void TakeFrameInBody(ColliderState& s, const BodyState& b);
    bool FrameInBodyCurrent(const ColliderState& s) const;
    void RecordFrameInBody(ColliderState& s, const BodyState& b) const;
    void RecordSignatures(BodyState& b);

    void SyncPass();
    void SyncBody(BodyState& b);
    bool PadAabb(btCollisionObject& o, const btVector3& room);
    void PadBodyAabb(BodyState& b, const btVector3& room);
    void SyncCollider(ColliderState& s);
    void LayerChanged(ColliderState& s);
    void ReAddObjects(ColliderState& s);
    void ApplyMatrix();
    void GroupWheels();
    void ApplyForces(float dt);
    void RunWheels(float dt);
    void SweepContinuous();
    void WriteBack();
    void GatherPairs();
    void Deliver();
    void DeliverPair(const PairRecord& r, int phase);
    void DeliverSide(const PairRecord& r, bool sideA, int phase);
    void FillCollision(const PairRecord& r, const ColliderState& self, const ColliderState& other, bool sideA, bool exit);
    bool EventValid(const PairRecord& r) const;

    // The query grids (static hosts; bodies and their trigger hosts), rebuilt when out of date.
    void EnsureGrids();
    // Appends to `out`, once each, the objects of the grids whose listed box overlaps [lo, hi] and
    // passes `accept` (triggers' hosts only when `triggers`).
    template <class Accept>
    void CollectFromGrids(const btVector3& lo, const btVector3& hi, bool triggers, Accept&& accept,
                          std::vector<const btCollisionObject*>& out);
    template <class Fn>
    void ForCandidates(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate, bool triggers, Fn&& fn);
    bool Accepts(const ColliderState& s, const QueryFilter& f) const;
    void FillHit(const ColliderState& s, const Vector3& point, const Vector3& normal, float distance, RaycastHit& out) const;
};

// The wheel model of one vehicle for one step (engine/physics/wheels/vehicle_step.cpp).
struct VehicleStep {
    static void Run(WorldImpl& world, BodyState& body, std::vector<WheelCollider*>& wheels, float dt);
    static void Idle(WorldImpl& world, WheelCollider& w, BodyState* body, float dt);
};

uint64_t TransformSignature(const Transform& t);

}  // namespace engine::detail
