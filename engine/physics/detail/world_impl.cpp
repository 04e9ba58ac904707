// The physics world on Bullet: membership of colliders and bodies, the step (sync, forces, wheels,
// Bullet, write-back, reports) and the layer matrix. Queries live in world_queries.cpp.
#include "engine/physics/detail/backend.h"

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine::detail {

namespace {

// With both sides at 0.8, a contact between two objects of this world gets 0.8 * 0.8 = 0.64.
constexpr float kFriction = 0.8f;        // per object; Bullet multiplies the two
// MakeStaticHost lets this many new static objects wait in staticExtra; the one that makes 33
// bumps staticVersion, which asks for a new grid that takes them in.
constexpr size_t kMaxStaticExtra = 32;

// Bullet asks this for a pair of leaf shapes when a compound is involved; false skips the pair. A
// body enters the broadphase with the layers of all its solid colliders merged, so a body with
// parts on layers 3 and 5 passes there if either may touch the other side. The true layer of each
// part is settled here. Shapes without a state, such as the ghost sphere, pass.
bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    ColliderState* ca = StateOfShape(a);
    ColliderState* cb = StateOfShape(b);
    if (!ca || !cb || !ca->world) return true;
    if (ca->body && ca->body == cb->body) return false;
    return ca->world->LayersCollide(ca->layer, cb->layer);
}

// The leaf is built around its own origin; the part's centre and rotation go into leafLocal
// instead. Sizes are held at 1e-4 or more, so a flat or zero-sized part still gives Bullet a
// proper shape. The caller takes ownership of the returned pointer.
btCollisionShape* MakeLeaf(const ShapePart& p) {
    constexpr float kMin = 1e-4f;
    switch (p.kind) {
        case ShapeKind::Box: {
            Vector3 h = glm::max(p.halfExtents, Vector3(kMin));
            auto* box = new btBoxShape(ToBt(h));
            // The margin shrinks with the thinnest side, so that it stays a small share of a thin
            // box. A smallest half extent of 0.05 gives 0.01; from 0.2 upwards it is Bullet's
            // usual 0.04.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ShapeKind::Sphere: return new btSphereShape(std::max(p.radius, kMin));
        case ShapeKind::Capsule: {
            float r = std::max(p.radius, kMin);
            float len = 2.0f * p.halfSegment;
            // A capsule whose straight part has no length to speak of is just a ball, and is built
            // as one.
            if (len <= kMin) return new btSphereShape(r);
            if (p.axis == 0) return new btCapsuleShapeX(r, len);
            if (p.axis == 2) return new btCapsuleShapeZ(r, len);
            // Bullet's capsules take the distance between the two cap centres as their height,
            // without the caps, which is what len holds. The plain class stands along Y, so axis 1
            // ends up here.
            return new btCapsuleShape(r, len);
        }
    }
    return new btSphereShape(kMin);
}

// Principal moments of a part about its own centre, in its own axes.
Vector3 PartInertia(const ShapePart& p, float m) {
    switch (p.kind) {
        case ShapeKind::Box: {
            Vector3 s = p.halfExtents * 2.0f;
            return Vector3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) * (m / 12.0f);
        }
        case ShapeKind::Sphere: return Vector3(0.4f * m * p.radius * p.radius);
        case ShapeKind::Capsule: {
            float r = p.radius, h = 2.0f * p.halfSegment;
            // The mass is shared by volume between the cylinder (vc) and the two half balls, which
            // together make one ball (vs). With r = 0.5 and h = 1 that is 0.785 to 0.524, so the
            // cylinder gets 0.6 of the mass and the caps 0.4.
            float vc = math::kPi * r * r * h, vs = 4.0f / 3.0f * math::kPi * r * r * r;
            float total = vc + vs;
            float mc = total > 0 ? m * vc / total : 0, ms = m - mc;
            float along = mc * r * r * 0.5f + ms * 0.4f * r * r;
            // The cap terms move each half ball from the centre out to its end of the cylinder;
            // 0.375 r is how far a half ball's centre of mass lies from its flat side. For r =
            // 0.5, h = 1 and mass m this gives 0.0875 m + 0.215 m = 0.3025 m across, against 0.115
            // m along the axis.
            float across = mc * (h * h / 12.0f + r * r * 0.25f) + ms * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
            Vector3 out(across);
            out[p.axis] = along;
            return out;
        }
    }
    return Vector3(0.0f);
}

bool ListensForCollisions(const Object& o) { return (o.reportHooks() & Component::kReportCollision) != 0; }

// Whether a solid side (a body, or a static collider's part) has a receiver of collision reports.
bool SideListens(const HostInfo& h) {
    if (h.kind == HostKind::Body) {
        if (ListensForCollisions(h.body->owner->object())) return true;
        for (const ColliderState* s : h.body->colliders)
            if (!s->trigger && ListensForCollisions(s->owner->object())) return true;
        return false;
    }
    if (h.collider && ListensForCollisions(h.collider->owner->object())) return true;
    return h.body && ListensForCollisions(h.body->owner->object());
}

// A body's own host is never a trigger: RebuildBody leaves trigger colliders out of the body's
// shape, and MakeStaticHost gives them hosts of their own.
bool IsTriggerHost(const HostInfo& h) { return h.kind != HostKind::Body && h.collider && h.collider->trigger; }
bool IsDynamicHost(const HostInfo& h) { return h.kind == HostKind::Body && h.body->Dynamic(); }

// Bullet's contact manifolds serve two things: the solver, when a side can be pushed (a dynamic
// body), and collision reports, when a side listens. Trigger overlaps are decided by our own
// exact tests (GatherPairs), so a trigger pair never needs one.
bool NeedsManifold(const HostInfo& a, const HostInfo& b) {
    // This test has to come before the dynamic one, or a dynamic body inside a trigger would get a
    // manifold after all.
    if (IsTriggerHost(a) || IsTriggerHost(b)) return false;
    if (IsDynamicHost(a) || IsDynamicHost(b)) return true;
    return SideListens(a) || SideListens(b);
}

// The dispatcher's narrowphase for one broadphase pair: skipped (and a manifold kept from before
// released, so no stale contact stays) when the pair needs no manifold.
// A trigger pair gets our overlap test here instead, where Bullet's narrowphase would look at it
// (before the step moves anything), so it sees the same poses a manifold would have.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const HostInfo* h0 = HostOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const HostInfo* h1 = HostOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    // Pairs with an object that has no host of ours, and pairs that do need contacts, go on to
    // Bullet's default callback below.
    if (h0 && h1 && !NeedsManifold(*h0, *h1)) {
        if (pair.m_algorithm) {
            // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by
            // hand (which lets go of its manifold) and the memory is then given back. The null
            // matters: Bullet's default callback creates a new algorithm only when it finds none,
            // should the pair need contacts again later.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        // A trigger host has a collider, so a trigger pair finds its world through one side or the
        // other. Two solid sides that merely have no listener also come this far, and leave at the
        // next line untested.
        const ColliderState* c = h0->collider ? h0->collider : h1->collider;
        if (!c || !c->world || !(IsTriggerHost(*h0) || IsTriggerHost(*h1))) return;
        // Nobody hears a trigger report of this pair: it is not even tested.
        const uint64_t version = ReportHooksVersion();
        if (!((HostListens(*h0, version) | HostListens(*h1, version)) & Component::kReportTrigger)) return;
        c->world->TestTriggerPair(*h0, *h1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

uint64_t TransformSignature(const Transform& t) { return t.worldVersion(); }

uint64_t ReportHooksVersion() {
    const Engine* e = Engine::currentOrNull();
    return e ? e->reportHooksVersion() : 0;
}

// The answer is kept in the host and holds while the version stands still. A body's bits also
// depend on which colliders it has, so RebuildBody and RemoveBody set listenVersion to ~0ull to
// have them gathered again. Trigger colliders are left out of a body's bits because they answer
// through their own hosts.
unsigned HostListens(const HostInfo& h, uint64_t version) {
    if (h.listenVersion == version) return h.listenBits;
    unsigned bits = 0;
    if (h.kind == HostKind::Body) {
        bits |= h.body->owner->object().reportHooks();
        for (const ColliderState* s : h.body->colliders)
            if (!s->trigger) bits |= s->owner->object().reportHooks();
    } else {
        if (h.collider) bits |= h.collider->owner->object().reportHooks();
        if (h.body) bits |= h.body->owner->object().reportHooks();
    }
    h.listenVersion = version;
    h.listenBits = bits;
    return bits;
}

HostInfo* HostOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    auto* h = static_cast<HostInfo*>(o->getUserPointer());
    return h && h->magic == kMagic ? h : nullptr;
}

// Only leaves made by BuildShape carry the mark, so a body's compound and its ghost sphere give
// null here.
ColliderState* StateOfShape(const btCollisionShape* s) {
    if (!s || s->getUserIndex() != kMagic) return nullptr;
    return static_cast<ColliderState*>(s->getUserPointer());
}

// Replaces Bullet's pass so that box updates can be skipped when aabbsCurrent says they are
// already done. The flag is good for one pass and is cleared at once, so the next pass refreshes
// the boxes unless it is set again. The dispatch at the end is what runs NearCallback for the
// pairs found.
void DynamicsWorld::performDiscreteCollisionDetection() {
    if (!aabbsCurrent) updateAabbs();
    aabbsCurrent = false;
    computeOverlappingPairs();
    if (btDispatcher* d = getDispatcher())
        d->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(), d);
}

// Decides whether two overlapping boxes become a pair at all. The layers must agree both ways, as
// in Bullet's own test. Then pairs without a body go (a static trigger against a wall), and pairs
// within one body (a body against its own trigger hosts).
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const HostInfo* h0 = HostOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const HostInfo* h1 = HostOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    bool layers = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                  (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!h0 || !h1) return layers;
    const BodyState* b0 = h0->body;
    const BodyState* b1 = h1->body;
    if (!b0 && !b1) return false;
    if (b0 == b1) return false;
    // Just the body's own host is dropped when it has no solid part. The trigger hosts of such a
    // body are of another kind and keep their pairs.
    if ((h0->kind == HostKind::Body && b0->ghost) || (h1->kind == HostKind::Body && b1->ghost)) return false;
    return layers;
}

// ---- states ----

ColliderState::~ColliderState() {
    // Bullet objects were taken out of the world by WorldImpl before this runs.
    objects.clear();
    // Freed after the collision objects, which hold plain pointers to these shapes.
    leaves.clear();
}

// A collider on a body follows the simulated pose, which may be ahead of the transform. A static
// one stays where its hosts were last placed, even if its transform has been written since.
// Outside the world the transform itself is read.
btTransform ColliderState::WorldFrame() const {
    if (body && body->rb) return body->ObjectPose() * frameInBody;
    if (inWorld) return frame;
    return TransformPose(*xf);
}

// objects and leafLocal share one index. Without a world to update, or for an object that has no
// broadphase proxy, only the pose is moved and no box is refreshed.
void ColliderState::PlaceHosts(const btTransform& colliderFrame, btCollisionWorld* w) {
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->setWorldTransform(colliderFrame * leafLocal[i]);
        if (w && objects[i]->getBroadphaseHandle()) w->updateSingleAabb(objects[i].get());
    }
}

ShapePart ColliderState::WorldPart(int i) const {
    btTransform f = WorldFrame();
    return shapes::Placed(parts[static_cast<size_t>(i)], FromBt(f.getOrigin()), FromBt(f.getRotation()));
}

BodyState::~BodyState() {
    // The rigid body goes first because it points at the compound or at a leaf; the compound goes
    // before the ghost sphere it may hold as a child.
    rb.reset();
    compound.reset();
    ghostShape.reset();
}

btTransform BodyState::ObjectPose() const {
    // The centre-of-mass frame moved back by the centre: the same numbers as multiplying by
    // (identity, -com), without building that frame.
    btTransform t = rb->getWorldTransform();
    t.getOrigin() -= t.getBasis() * ToBt(com);
    return t;
}

// Bullet's frame sits at the centre of mass, the object's at its origin, and ObjectPose undoes
// this step. With com = (0, -0.5, 0) and an unrotated object at (0, 2, 0), Bullet is given (0,
// 1.5, 0), and ObjectPose returns (0, 2, 0).
void BodyState::SetObjectPose(const btTransform& pose, bool keepInterpolation) {
    btTransform t = pose * btTransform(btQuaternion::getIdentity(), ToBt(com));
    rb->setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the way between its interpolation pose and
    // its world pose. A jump therefore takes the interpolation pose along, or the distance jumped
    // would turn up as speed.
    if (!keepInterpolation) {
        rb->setInterpolationWorldTransform(t);
        rb->setInterpolationLinearVelocity(rb->getLinearVelocity());
        rb->setInterpolationAngularVelocity(rb->getAngularVelocity());
    }
}

// ---- world ----

WorldImpl::WorldImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, 0, 0));  // gravity is ours (per body, inside the wheel sub-steps)
    // Bullet then refreshes the boxes of active objects only. Whoever moves a sleeping or static
    // object has to call updateSingleAabb for it, as PlaceHosts does.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // These two hooks are globals of Bullet, shared by all worlds in the process, so the callback
    // finds its world through the collider state and not through this object.
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
}

// The states belong to their components and may outlive the world, so this only takes the objects
// out of Bullet and cuts the links back. Bodies are dealt with before colliders because their
// shapes refer to collider leaves.
WorldImpl::~WorldImpl() {
    for (WheelCollider* w : wheels) w->world_ = nullptr;
    wheels.clear();
    for (BodyState* b : registeredBodies) {
        if (b->inWorld && b->rb) world->removeRigidBody(b->rb.get());
        b->inWorld = false;
        b->world = nullptr;
        b->colliders.clear();
        b->childOwner.clear();
        if (b->compound)
            while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
        // A body with one centred part points straight at a collider's leaf (see RebuildBody).
        // Turned back to its own, now empty, compound, it no longer depends on that collider
        // living longer.
        if (b->rb) b->rb->setCollisionShape(b->compound.get());
    }
    registeredBodies.clear();
    bodies.clear();
    // Slots are walked instead of colliders because they also hold states that are registered but
    // out of the world at the moment, and those must lose their world pointer too. Freed slots are
    // null.
    for (ColliderState* s : slots) {
        if (!s) continue;
        for (auto& o : s->objects)
            if (o->getBroadphaseHandle()) world->removeCollisionObject(o.get());
        s->inWorld = false;
        s->body = nullptr;
        s->world = nullptr;
    }
    slots.clear();
    colliders.clear();
}

bool WorldImpl::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return ((ignore[static_cast<size_t>(a)] >> static_cast<unsigned>(b)) & 1u) == 0;
}

uint32_t WorldImpl::CollideMask(int layer) const {
    if (layer < 0 || layer >= 32) return 0;
    return ~ignore[static_cast<size_t>(layer)];
}

void WorldImpl::SetIgnore(int a, int b, bool ign) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        LogWarning("IgnoreLayerCollision: layers {} and {} must lie in 0..31", a, b);
        return;
    }
    // Each row gets the bit of the other layer: ignoring 3 and 5 sets bit 5 (0x20) in row 3 and
    // bit 3 (0x08) in row 5. For a == b both references are the same row and the same bit.
    uint32_t ba = 1u << static_cast<unsigned>(b), bb = 1u << static_cast<unsigned>(a);
    auto& ia = ignore[static_cast<size_t>(a)];
    auto& ib = ignore[static_cast<size_t>(b)];
    uint32_t before = ia;
    if (ign) {
        ia |= ba;
        ib |= bb;
    } else {
        ia &= ~ba;
        ib &= ~bb;
    }
    // Rows a and b change together, so looking at one is enough. Setting what is already set
    // leaves the matrix clean.
    if (ia != before) matrixDirty = true;
}

// The rules of OverlapFilter and ChildPairCallback for two colliders, with each collider's own
// layer in place of the merged bits of its body.
bool WorldImpl::PairValid(const ColliderState& a, const ColliderState& b) const {
    if (!a.inWorld || !b.inWorld) return false;
    if (!a.body && !b.body) return false;
    if (a.body && a.body == b.body) return false;
    return LayersCollide(a.layer, b.layer);
}

// childOwner runs parallel to the body's child shapes. A body whose shape is a single leaf has no
// child index, but it has one owner, so that one is returned. An index out of range on a body with
// several owners gives null, as does a ghost body, whose one owner is null.
ColliderState* WorldImpl::Resolve(const btCollisionObject* o, int childIndex) const {
    const HostInfo* h = HostOf(o);
    if (!h) return nullptr;
    if (h->kind != HostKind::Body) return h->collider;
    const auto& owners = h->body->childOwner;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < owners.size()) return owners[static_cast<size_t>(childIndex)];
    return owners.size() == 1 ? owners[0] : nullptr;
}

// Slots are handed out again, ids are not, so both must match. If slot 2 held id 7 and now holds
// id 12, asking for (2, 7) gives null and not the newcomer.
ColliderState* WorldImpl::SlotState(uint32_t slot, uint64_t id) const {
    if (slot >= slots.size()) return nullptr;
    ColliderState* s = slots[slot];
    return s && s->id == id ? s : nullptr;
}

// ---- membership ----

void WorldImpl::Register(ColliderState& s) {
    uint32_t slot = 0;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = &s;
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back(&s);
    }
    s.slot = slot;
    // Bodies and wheels draw from the same counter. As ids only grow, sorting a body's colliders
    // by id puts them in the order they were registered.
    s.id = nextId++;
    s.world = this;
}

// Registration happens once and outlasts RemoveCollider, so a collider that comes back keeps its
// slot and id. The shape must be built before AttachCollider, which hands the leaves to Bullet or
// to the body.
void WorldImpl::AddCollider(Collider& c) {
    BoxesMoved(false);
    if (!c.state_) c.state_ = std::make_unique<ColliderState>();
    ColliderState& s = *c.state_;
    s.owner = &c;
    s.xf = &c.transform();
    if (!s.world) Register(s);
    if (s.world != this || s.inWorld) return;
    s.trigger = c.isTrigger();
    s.layer = c.object().layer;
    s.scale = glm::abs(c.transform().lossyScale());
    BuildShape(s);
    s.inWorld = true;
    // Moves when the collider enters, changes its body or switches its trigger flag, but not when
    // only its shape changes.
    ++s.epoch;
    s.listIndex = colliders.size();
    colliders.push_back(&s);
    AttachCollider(s);
    s.signature = TransformSignature(c.transform());
}

void WorldImpl::RemoveCollider(Collider& c) {
    BoxesMoved(false);
    if (!c.state_) return;
    ColliderState& s = *c.state_;
    if (s.world != this || !s.inWorld) return;
    DetachCollider(s);
    s.inWorld = false;
    ++s.epoch;
    ListRemoveCollider(s);
}

// Unlike RemoveCollider, this also gives the slot back. It works for a state that has already left
// the world, and does nothing for one that belongs to another world.
void WorldImpl::UnregisterCollider(ColliderState& s) {
    BoxesMoved(false);
    if (s.world != this) return;
    if (s.inWorld) {
        DetachCollider(s);
        s.inWorld = false;
        ListRemoveCollider(s);
    }
    if (s.slot < slots.size() && slots[s.slot] == &s) {
        slots[s.slot] = nullptr;
        freeSlots.push_back(s.slot);
    }
    s.world = nullptr;
}

// The last entry fills the gap and takes over its index, so removal costs the same for any length
// but the list keeps no order. The check against &s makes a second removal harmless.
void WorldImpl::ListRemoveCollider(ColliderState& s) {
    size_t i = s.listIndex;
    if (i >= colliders.size() || colliders[i] != &s) return;
    colliders[i] = colliders.back();
    colliders[i]->listIndex = i;
    colliders.pop_back();
}

void WorldImpl::ListRemoveBody(BodyState& b) {
    size_t i = b.listIndex;
    if (i >= bodies.size() || bodies[i] != &b) return;
    bodies[i] = bodies.back();
    bodies[i]->listIndex = i;
    bodies.pop_back();
}

// Frees the old leaves, so nothing in Bullet may still use them: Rehome and ColliderShapeChanged
// detach the collider first for this reason. parts, leaves and leafLocal are filled in step and
// share one index, which is also HostInfo::part.
void WorldImpl::BuildShape(ColliderState& s) {
    s.parts.clear();
    s.placedFor = ~0ull;
    s.leaves.clear();
    s.leafLocal.clear();
    int n = s.owner->partCount();
    for (int i = 0; i < n; ++i) {
        ShapePart p = shapes::Scaled(s.owner->part(i), s.scale);
        s.parts.push_back(p);
        std::unique_ptr<btCollisionShape> leaf(MakeLeaf(p));
        leaf->setUserIndex(kMagic);
        leaf->setUserPointer(&s);
        s.leaves.push_back(std::move(leaf));
        s.leafLocal.push_back(Pose(p.center, p.rotation));
    }
}

// The search starts at the object itself. A Rigidbody that is not in this world is passed over and
// the climb goes on, so a collider under a removed body ends up with one further up, or with none.
BodyState* WorldImpl::NearestBodyOf(const Object& start) const {
    for (const Object* o = &start; o; o = o->parentObject()) {
        for (const auto& comp : o->components()) {
            // Rigidbody is final: its exact type is the test.
            const Component& c = *comp;
            if (typeid(c) != typeid(Rigidbody)) continue;
            auto* rb = static_cast<Rigidbody*>(comp.get());
            if (rb->state_ && rb->state_->inWorld && rb->state_->world == this) return rb->state_.get();
        }
    }
    return nullptr;
}

// Gives the collider its own collision objects, one per leaf: static ones when it has no body, or
// kinematic ones that ride along when it is a trigger on a body. In the second case s.body and
// frameInBody must already be set.
void WorldImpl::MakeStaticHost(ColliderState& s, bool bodyTrigger) {
    DestroyOwnHost(s);
    BoxesMoved(false);
    if (bodyTrigger) s.body->triggerHostsStale = true;
    s.frame = bodyTrigger ? s.body->ObjectPose() * s.frameInBody : TransformPose(*s.xf);
    s.placedFor = ~0ull;
    size_t n = s.leaves.size();  // an empty box set: in the world, with nothing to touch
    // Sized in one go before the loop, since every object keeps a pointer to its entry; growing
    // the vector afterwards would move the entries.
    s.hosts.assign(n, HostInfo{});
    int flags = bodyTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    for (size_t i = 0; i < n; ++i) {
        HostInfo& h = s.hosts[i];
        h.kind = bodyTrigger ? HostKind::BodyTrigger : HostKind::Static;
        h.collider = &s;
        h.body = bodyTrigger ? s.body : nullptr;
        h.part = static_cast<int>(i);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s.leaves[i].get());
        o->setCollisionFlags(flags);
        o->setFriction(kFriction);
        o->setRestitution(0.0f);
        o->setUserPointer(&h);
        o->setWorldTransform(s.frame * s.leafLocal[i]);
        // A sleeping object is left out of Bullet's box updates, which suits one that stands
        // still. The trigger hosts of a body must stay active to be kept up to date with it.
        o->setActivationState(bodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world->addCollisionObject(o.get(), LayerBit(s.layer), static_cast<int>(CollideMask(s.layer)));
        if (!bodyTrigger) staticExtra.push_back(o.get());
        s.objects.push_back(std::move(o));
    }
    if (staticExtra.size() > kMaxStaticExtra) ++staticVersion;  // many new ones: build the grid again
}

void WorldImpl::DestroyOwnHost(ColliderState& s) {
    BoxesMoved(false);
    // A static host leaves the list of new ones, or else the static grid, which is then built again.
    if (!s.hosts.empty() && s.hosts.front().kind == HostKind::Static) {
        for (const auto& o : s.objects) {
            auto it = std::find(staticExtra.begin(), staticExtra.end(), o.get());
            if (it != staticExtra.end()) staticExtra.erase(it);
            else ++staticVersion;
        }
    }
    for (auto& o : s.objects)
        if (o->getBroadphaseHandle()) world->removeCollisionObject(o.get());
    // The objects go before the hosts their user pointers refer to, and both only after Bullet's
    // world has let go of the objects.
    s.objects.clear();
    s.hosts.clear();
}

void WorldImpl::AttachCollider(ColliderState& s) {
    BodyState* b = NearestBody(*s.owner);
    if (!b) {
        s.body = nullptr;
        MakeStaticHost(s, false);
        s.signature = TransformSignature(*s.xf);  // placed where the transform stands now
        return;
    }
    s.body = b;
    TakeFrameInBody(s, *b);
    // Inserting by id keeps the order of parts independent of the order of attaching. RebuildBody
    // compares shapes in order, so a steady order lets it recognise an unchanged body.
    auto it = std::lower_bound(b->colliders.begin(), b->colliders.end(), &s,
                               [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
    b->colliders.insert(it, &s);
    if (s.trigger) MakeStaticHost(s, true);
    else RebuildBody(*b);
}

void WorldImpl::DetachCollider(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) {
        DestroyOwnHost(s);
        return;
    }
    b->triggerHostsStale = true;
    auto& list = b->colliders;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    // The collider must be off the body's list before RebuildBody runs, or its leaves would go
    // straight back into the shape.
    s.body = nullptr;
    if (s.HasOwnHosts()) DestroyOwnHost(s);
    else RebuildBody(*b);
}

void WorldImpl::Rehome(ColliderState& s) {
    DetachCollider(s);
    ++s.epoch;
    s.scale = glm::abs(s.xf->lossyScale());
    BuildShape(s);
    AttachCollider(s);
    s.signature = TransformSignature(*s.xf);
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
    BoxesMoved(false);
    if (!c.state_ || c.state_->world != this || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    DetachCollider(s);
    BuildShape(s);
    AttachCollider(s);
}

void WorldImpl::ColliderTriggerChanged(Collider& c) {
    BoxesMoved(false);
    if (!c.state_ || c.state_->world != this || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    DetachCollider(s);
    // Changed between the two calls: detaching undoes the old arrangement, and AttachCollider
    // reads the flag to choose between own hosts and a place in the body's shape. The leaves are
    // the same either way and are not rebuilt.
    s.trigger = c.isTrigger();
    ++s.epoch;
    AttachCollider(s);
}

// ---- bodies ----

void WorldImpl::AddBody(Rigidbody& rb) {
    BoxesMoved(false);
    if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
    BodyState& b = *rb.state_;
    b.owner = &rb;
    b.xf = &rb.transform();
    if (!b.world) {
        b.world = this;
        b.id = nextId++;
        registeredBodies.push_back(&b);
    }
    if (b.world != this || b.inWorld) return;
    if (!b.compound) {
        b.compound = std::make_unique<btCompoundShape>(true);
        b.ghostShape = std::make_unique<btSphereShape>(0.01f);
        // The inertia of 1 is just a start; RebuildBody works out the real one and ApplyBodyFlags
        // sets it.
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get(), btVector3(1, 1, 1));
        b.rb = std::make_unique<btRigidBody>(info);
        b.host = HostInfo{};
        b.host.kind = HostKind::Body;
        b.host.body = &b;
        b.rb->setUserPointer(&b.host);
    }
    b.com = Vector3(0.0f);
    b.SetObjectPose(TransformPose(*b.xf), false);
    b.inWorld = true;
    b.listIndex = bodies.size();
    bodies.push_back(&b);

    // Colliders at or below this object whose nearest body is now this one move over to it.
    std::vector<ColliderState*> moving;
    for (Collider* c : rb.object().GetComponentsInChildren<Collider>(false)) {
        ColliderState* s = c->state_.get();
        // The body is already marked as in the world here, which NearestBodyOf asks for. Colliders
        // that have a nearer body of their own stay with it.
        if (s && s->inWorld && s->world == this && NearestBody(*c) == &b) moving.push_back(s);
    }
    std::sort(moving.begin(), moving.end(), [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
    // The colliders are moved by hand and not through AttachCollider, so the body is rebuilt once
    // for all of them instead of once for each.
    for (ColliderState* s : moving) {
        DetachCollider(*s);
        ++s->epoch;
        s->body = &b;
        TakeFrameInBody(*s, b);
        b.colliders.push_back(s);
    }
    std::sort(b.colliders.begin(), b.colliders.end(), [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
    RebuildBody(b);
    for (ColliderState* s : moving)
        if (s->trigger) MakeStaticHost(*s, true);
    world->addRigidBody(b.rb.get(), b.layerBits, b.collideMask);
    b.boxValid = false;
    // RemoveBody stores the velocities in the component, so a dynamic body that is taken out and
    // put back carries on at the speed it had. A kinematic one starts at rest.
    if (rb.isKinematic()) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.rb->setLinearVelocity(ToBt(rb.velocity_));
        b.rb->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b.signature = TransformSignature(*b.xf);
    b.lastWritten = b.ObjectPose();
    BodyMembershipChanged(b);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BoxesMoved(false);
    if (!rb.state_) return;
    BodyState& b = *rb.state_;
    if (b.world != this || !b.inWorld) return;
    rb.velocity_ = FromBt(b.rb->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.rb->getAngularVelocity());
    world->removeRigidBody(b.rb.get());
    // Cleared before the colliders look for a new home below, or they would find this body again.
    b.inWorld = false;
    b.host.listenVersion = ~0ull;
    b.triggerHostsStale = true;
    BodyMembershipChanged(b);
    ListRemoveBody(b);
    std::vector<ColliderState*> attached;
    attached.swap(b.colliders);
    b.childOwner.clear();
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.rb->setCollisionShape(b.compound.get());  // never left pointing at a collider's shape
    for (ColliderState* s : attached) {
        if (s->HasOwnHosts()) DestroyOwnHost(*s);
        s->body = nullptr;
        ++s->epoch;
        if (s->owner->isActiveAndEnabled()) {
            AttachCollider(*s);  // to a body further up, or static
            s->signature = TransformSignature(*s->xf);
        } else {
            s->inWorld = false;
            ListRemoveCollider(*s);
        }
    }
    b.movePosition.reset();
    b.moveRotation.reset();
    b.accumulated = false;
}

void WorldImpl::UnregisterBody(BodyState& b) {
    BoxesMoved(false);
    if (b.world != this) return;
    if (b.inWorld && b.owner) RemoveBody(*b.owner);
    registeredBodies.erase(std::remove(registeredBodies.begin(), registeredBodies.end(), &b), registeredBodies.end());
    b.world = nullptr;
}

// Derives everything that depends on the solid colliders: centre of mass, inertia, shape, layers
// and flags, while the object's pose stays put. It reads frameInBody, parts and leaves of the
// listed colliders, so these must be current. Called again with nothing changed, it keeps the
// shape and its contacts.
void WorldImpl::RebuildBody(BodyState& b) {
    b.host.listenVersion = ~0ull;  // its colliders may have changed
    b.triggerHostsStale = true;
    b.boundingRadius = -1.0f;
    b.boxValid = false;
    // Read while b.com is still the old centre. SetObjectPose further down uses the new one, so
    // the object stays where it was and only Bullet's frame moves.
    btTransform objectPose = b.ObjectPose();

    // Parts of the solid colliders in the body object's frame.
    struct BodyPart {
        ColliderState* s;
        size_t leaf;
        ShapePart part;
        float volume;
    };
    std::vector<BodyPart> parts;
    float totalVolume = 0.0f;
    Vector3 weighted(0.0f);
    int layerBits = 0, collideMask = 0;
    for (ColliderState* s : b.colliders) {
        if (s->trigger) continue;
        Vector3 fo = FromBt(s->frameInBody.getOrigin());
        Quaternion fr = FromBt(s->frameInBody.getRotation());
        for (size_t i = 0; i < s->parts.size(); ++i) {
            ShapePart p = shapes::Placed(s->parts[i], fo, fr);
            float v = p.Volume();
            parts.push_back({s, i, p, v});
            totalVolume += v;
            // Parts weigh by their volume, as if all were of one material: volume 1 at x = 0 and
            // volume 3 at x = 2 put the centre at 6 / 4 = 1.5. A centre set on the component takes
            // precedence.
            weighted += p.center * v;
        }
        layerBits |= LayerBit(s->layer);
        collideMask |= static_cast<int>(CollideMask(s->layer));
    }
    Rigidbody& owner = *b.owner;
    Vector3 autoCom = totalVolume > 0.0f ? weighted / totalVolume : Vector3(0.0f);
    b.com = owner.comSet_ ? owner.com_ : autoCom;

    // Inertia about the centre of mass in the body's axes (diagonal kept).
    float mass = owner.mass();
    glm::mat3 inertia(0.0f);
    for (const BodyPart& bp : parts) {
        float m = totalVolume > 0.0f ? mass * bp.volume / totalVolume : 0.0f;
        Vector3 local = PartInertia(bp.part, m);
        glm::mat3 r = glm::mat3_cast(bp.part.rotation);
        glm::mat3 li(0.0f);
        li[0][0] = local.x;
        li[1][1] = local.y;
        li[2][2] = local.z;
        glm::mat3 rotated = r * li * glm::transpose(r);
        Vector3 d = bp.part.center - b.com;
        // Parallel axis theorem: the squared distance on the diagonal, less the outer product of
        // the offset. For d = (1.5, 0, 0) it leaves (0, 2.25, 2.25), as a shift along X adds
        // nothing to the turn about X.
        glm::mat3 shift = glm::mat3(math::Dot(d, d)) - glm::outerProduct(d, d);
        inertia += rotated + shift * m;
    }
    // With no solid part the body turns like a ball of radius 0.5: 0.4 * mass * 0.5 squared.
    if (parts.empty()) inertia = glm::mat3(0.4f * mass * 0.25f);
    // The lower bound keeps the inverse finite for tiny or massless parts.
    b.inertia = glm::max(Vector3(inertia[0][0], inertia[1][1], inertia[2][2]), Vector3(1e-6f));

    // One part sitting at the centre of mass is the body's shape itself (the common crate); any other
    // set of parts is a compound. Same shapes in the same order (a new mass or centre, a moved
    // child): only the child frames change, and Bullet keeps its contact caches.
    btTransform toCom(btQuaternion::getIdentity(), ToBt(-b.com));
    bool ghost = parts.empty();
    btCollisionShape* single = nullptr;
    if (parts.size() == 1) {
        const BodyPart& bp = parts[0];
        btTransform t = toCom * bp.s->frameInBody * bp.s->leafLocal[bp.leaf];
        if (t.getOrigin().length2() < 1e-12f && SameFrame(t, btTransform::getIdentity())) single = bp.s->leaves[bp.leaf].get();
    }
    bool sameShapes = false;
    if (single) {
        // When the body already used this very leaf, its contact caches remain valid and the pairs
        // are left alone further down.
        sameShapes = b.rb->getCollisionShape() == single;
        b.childOwner.assign(1, parts[0].s);
    } else {
        sameShapes = b.rb->getCollisionShape() == b.compound.get() &&
                     static_cast<int>(ghost ? 1 : parts.size()) == b.compound->getNumChildShapes();
        for (size_t i = 0; sameShapes && i < parts.size(); ++i)
            sameShapes = b.compound->getChildShape(static_cast<int>(i)) == parts[i].s->leaves[parts[i].leaf].get();
        if (ghost && sameShapes) sameShapes = b.compound->getChildShape(0) == b.ghostShape.get();
        if (sameShapes) {
            for (size_t i = 0; i < parts.size(); ++i) {
                const BodyPart& bp = parts[i];
                b.compound->updateChildTransform(static_cast<int>(i), toCom * bp.s->frameInBody * bp.s->leafLocal[bp.leaf],
                                                 i + 1 == parts.size());
            }
        } else {
            while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
            b.childOwner.clear();
            for (const BodyPart& bp : parts) {
                b.compound->addChildShape(toCom * bp.s->frameInBody * bp.s->leafLocal[bp.leaf], bp.s->leaves[bp.leaf].get());
                b.childOwner.push_back(bp.s);
            }
            // Bullet needs some shape, so a body without solid parts gets a tiny sphere.
            // OverlapFilter rejects its pairs, and the null owner keeps childOwner in step with
            // the children.
            if (ghost) {
                b.compound->addChildShape(btTransform::getIdentity(), b.ghostShape.get());
                b.childOwner.push_back(nullptr);
            }
        }
    }
    b.ghost = ghost;
    // No solid collider has given a layer, so the body's own object does.
    if (ghost) {
        layerBits = LayerBit(owner.object().layer);
        collideMask = static_cast<int>(CollideMask(owner.object().layer));
    }
    b.layerBits = layerBits;
    b.collideMask = collideMask;
    b.rb->setCollisionShape(single ? single : b.compound.get());
    b.SetObjectPose(objectPose, false);
    ApplyBodyFlags(b);
    if (btBroadphaseProxy* h = b.rb->getBroadphaseHandle()) {
        // Cached pair data was built for the old shape and refers to its children, so it must go
        // when the shapes differ.
        if (!sameShapes) world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(h, dispatcher.get());
        h->m_collisionFilterGroup = layerBits;
        h->m_collisionFilterMask = collideMask;
        world->updateSingleAabb(b.rb.get());
    }
    UpdateTriggerHosts(b, true);
}

void WorldImpl::ApplyBodyFlags(BodyState& b) {
    Rigidbody& o = *b.owner;
    btRigidBody& rb = *b.rb;
    bool kinematic = o.isKinematic();
    b.kinematic = kinematic;
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term, our gravity
    rb.setGravity(btVector3(0, 0, 0));
    rb.setDamping(0, 0);
    rb.setFriction(kFriction);
    rb.setRestitution(0.0f);
    // Bullet takes mass 0 as immovable by forces, which is what a kinematic body needs.
    rb.setMassProps(kinematic ? 0.0f : o.mass(), kinematic ? btVector3(0, 0, 0) : ToBt(b.inertia));
    // setMassProps marks a massless body static; a kinematic body must stay kinematic only.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inv = rb.getInvInertiaDiagLocal();
        RigidbodyConstraints c = o.constraints();
        // An inverse inertia of 0 means that no torque turns the body about that axis of its own
        // frame. This has to follow setMassProps, which writes all three values anew.
        if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) inv.setX(0);
        if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) inv.setY(0);
        if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) inv.setZ(0);
        rb.setInvInertiaDiagLocal(inv);
        float st = o.sleepThreshold();
        // Only forceActivationState gets a body out of DISABLE_DEACTIVATION; setActivationState
        // leaves that state alone. A body that was kinematic would otherwise never sleep again. A
        // threshold of 0 or less asks for just that, and puts the state back.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        if (st <= 0.0f) rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setSleepingThresholds(st, st);
    }
    // Carries the local values edited above into the world-space tensor the solver uses.
    rb.updateInertiaTensor();
    RigidbodyConstraints c = o.constraints();
    rb.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    float minExtent = 0.0f;
    bool first = true;
    for (ColliderState* s : b.colliders) {
        if (s->trigger) continue;
        for (const ShapePart& p : s->parts) {
            // The thinnest solid part decides: a box with half extents (0.5, 0.1, 2) and a sphere
            // of radius 0.3 give 0.1. With no solid part it stays 0 and the sweep is off.
            float e = p.kind == ShapeKind::Box ? std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z}) : p.radius;
            minExtent = first ? e : std::min(minExtent, e);
            first = false;
        }
    }
    // Bullet's own sweep skips compound shapes, so continuous detection is ours (SweepContinuous).
    bool ccd = o.collisionDetectionMode() != CollisionDetectionMode::Discrete && minExtent > 0.0f;
    b.ccdRadius = ccd ? minExtent : 0.0f;
}

// Taking the body out drops its broadphase proxy with the pairs and contacts on it, so none made
// under the old flags remain when it comes back.
void WorldImpl::ReAddBody(BodyState& b) {
    if (!b.inWorld) return;
    b.boxValid = false;
    world->removeRigidBody(b.rb.get());
    ApplyBodyFlags(b);
    world->addRigidBody(b.rb.get(), b.layerBits, b.collideMask);
}

void WorldImpl::BodyMassChanged(BodyState& b) {
    BoxesMoved(false);
    if (b.world != this || !b.inWorld) return;
    RebuildBody(b);
}

void WorldImpl::BodyKinematicChanged(BodyState& b) {
    BoxesMoved(false);
    if (b.world != this || !b.inWorld) return;
    btTransform pose = b.ObjectPose();
    // The pose is the same as before; the call is there to bring the interpolation pose and
    // velocities level with it, so that the switch itself causes no motion.
    b.SetObjectPose(pose, false);
    if (b.owner->isKinematic()) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    ReAddBody(b);
}

void WorldImpl::BodyFlagsChanged(BodyState& b) {
    BoxesMoved(false);
    if (b.world != this || !b.inWorld) return;
    ApplyBodyFlags(b);
}

namespace {

// The local writes of the transforms from `from` up to (not including) `body`, summed: each count
// only grows, so the sum stays the same exactly while none of them is written.
uint64_t ChainWrites(const Transform& from, const Transform* body) {
    uint64_t n = 0;
    // The body's own writes are left out because moving it carries its colliders along and leaves
    // their frame in it as it was.
    for (const Transform* t = &from; t && t != body; t = t->parent()) n += t->changeCount();
    return n;
}

}  // namespace

void WorldImpl::TakeFrameInBody(ColliderState& s, const BodyState& b) {
    // Both poses come from the transforms, not from Bullet, so they describe the same moment. A
    // body at x = 10 and a collider at x = 12, both unrotated, give 2.
    s.frameInBody = TransformPose(*b.xf).inverse() * TransformPose(*s.xf);
    RecordFrameInBody(s, b);
}

void WorldImpl::RecordFrameInBody(ColliderState& s, const BodyState& b) const {
    s.chainWrites = ChainWrites(*s.xf, b.xf);
    s.chainHierarchy = HierarchyVersion();
    s.chainScale = b.xf->lossyScale();
}

// Needs s.body. The hierarchy number catches a new parent, the writes catch a move of the collider
// or of an object between, and the scale catches what the writes leave out: a child at local
// offset 1 sits 2 away once the body is scaled by 2.
bool WorldImpl::FrameInBodyCurrent(const ColliderState& s) const {
    const BodyState& b = *s.body;
    return s.chainHierarchy == HierarchyVersion() && s.chainWrites == ChainWrites(*s.xf, b.xf) &&
           s.chainScale == b.xf->lossyScale();
}

// The body's colliders need none: they follow what their frame in the body was taken from.
void WorldImpl::RecordSignatures(BodyState& b) { b.signature = TransformSignature(*b.xf); }

void WorldImpl::AddWheel(WheelCollider& w) {
    if (w.world_) return;
    w.world_ = this;
    // A wheel that comes back keeps the id it was first given.
    if (w.id_ == 0) w.id_ = nextId++;
    w.worldIndex_ = wheels.size();
    wheels.push_back(&w);
    ++members;
}

void WorldImpl::RemoveWheel(WheelCollider& w) {
    if (w.world_ != this) return;
    size_t i = w.worldIndex_;
    if (i < wheels.size() && wheels[i] == &w) {
        // The last wheel takes the free place and learns its new index, as in ListRemoveCollider.
        wheels[i] = wheels.back();
        wheels[i]->worldIndex_ = i;
        wheels.pop_back();
    }
    w.world_ = nullptr;
    ++members;
}

uint64_t WorldImpl::HierarchyVersion() const {
    const Engine* e = Engine::currentOrNull();
    return e ? e->hierarchyVersion() : 0;
}

// Two equal values mean that no parent has changed and no wheel, nor a body above one, has joined
// or left in between.
Topology WorldImpl::CurrentTopology() const { return Topology{HierarchyVersion(), members}; }

// A body that joins or leaves can change the body of the wheels below it only.
void WorldImpl::BodyMembershipChanged(const BodyState& b) {
    // One matching wheel is enough: a single bump already makes the topology differ for all of
    // them.
    for (const WheelCollider* w : wheels) {
        if (w->transform().IsChildOf(*b.xf)) {
            ++members;
            return;
        }
    }
}

}  // namespace engine::detail
