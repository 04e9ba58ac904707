// One physics step: sync from transforms, forces, wheels, the Bullet step, write-back, then the
// trigger and collision reports of the step.
#include "engine/physics/detail/backend.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kCollisionSlop = 0.01f;  // contact distance still counted as touching between solids
constexpr float kTriggerSlop = 0.0f;     // triggers report real overlaps only
constexpr int kMaxContactsPerPair = 8;
constexpr float kKinematicRoom = 0.4f;   // m a kinematic body's broadphase box reaches past its shape
constexpr float kDynamicRoom = 0.4f;     // the same for a dynamic body across the ground (X and Z),
constexpr float kDynamicRise = 0.02f;    // and up and down
constexpr float kTriggerRoom = 1.0f;     // m the box of a body's trigger reaches past its shape

// The values index the name tables in DeliverSide, so both must keep the same order.
enum Phase { kEnter = 0, kStay = 1, kExit = 2 };

bool IsIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin().isZero() && b[0] == btVector3(1, 0, 0) && b[1] == btVector3(0, 1, 0) && b[2] == btVector3(0, 0, 1);
}

// GatherPairs sorts by this order and Deliver walks two lists in it; both must use the same one,
// or pairs would be taken for new or ended.
bool PairLess(const PairRecord& x, const PairRecord& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

// An object some component of which overrides the report hooks of this kind.
bool AnyListener(const Object* o, unsigned hooks) { return o && (o->reportHooks() & hooks) != 0; }

// Whether a report of this kind for the pair reaches anyone: the objects of both colliders and of
// their bodies. A pair nobody hears is not kept (a listener added later hears a fresh enter).
bool Listened(const ColliderState& a, const ColliderState& b, unsigned hooks) {
    for (const ColliderState* s : {&a, &b}) {
        if (AnyListener(&s->owner->object(), hooks)) return true;
        if (s->body && AnyListener(&s->body->owner->object(), hooks)) return true;
    }
    return false;
}

// Frozen axes are the body's own, so w is turned into the body's frame, cleared there and turned
// back. Clearing world components instead would stop the wrong axis on any body that has rotated.
// The transpose serves as the inverse because the basis is a pure rotation.
btVector3 ProjectFrozen(const BodyState& b, const btVector3& w) {
    RigidbodyConstraints c = b.owner->constraints();
    if (!HasFlag(c, RigidbodyConstraints::FreezeRotation)) return w;
    const btMatrix3x3& r = b.rb->getWorldTransform().getBasis();
    btVector3 local = r.transpose() * w;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) local.setX(0);
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) local.setY(0);
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) local.setZ(0);
    return r * local;
}

// Also run for bodies that are not dynamic, so that input given meanwhile does not pile up and
// strike once they become dynamic.
void ClearAccumulators(BodyState& b) {
    b.force = b.torque = b.dv = b.angularImpulse = b.dw = b.angularAccel = Vector3(0.0f);
    b.accumulated = false;
}

}  // namespace

void WorldImpl::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ++steps;
    shortQueriesLastStep = shortQueries;
    shortQueries = 0;
    if (matrixDirty) ApplyMatrix();
    SyncPass();
    BoxesMoved(false);
    GroupWheels();
    ApplyForces(dt);
    RunWheels(dt);
    for (BodyState* b : bodies)
        if (b->ccdRadius > 0.0f) b->ccdFrom = b->rb->getCenterOfMassPosition();
    if (aabbsStale)
        for (BodyState* b : bodies) b->boxValid = false;  // Bullet computes every box exactly
    world->aabbsCurrent = !aabbsStale;
    triggerPairs.clear();
    world->stepSimulation(dt, 0, dt);
    SweepContinuous();
    WriteBack();  // refreshes the broadphase boxes of what moved: queries until the next step, and
    aabbsStale = false;  // that step's detection, use these
    BoxesMoved(false);
    GatherPairs();
    Deliver();
}

void WorldImpl::SyncTransforms() {
    BoxesMoved(false);
    if (matrixDirty) ApplyMatrix();
    SyncPass();
    aabbsStale = true;
    EnsureAabbs();
}

void WorldImpl::EnsureAabbs() {
    if (!aabbsStale) return;
    world->updateAabbs();  // every box exact again
    for (BodyState* b : bodies) b->boxValid = false;
    aabbsStale = false;
}

// ---- sync ----

void WorldImpl::SyncPass() {
    // Ends the one step of wakefulness that SyncCollider gave to moved statics. Entries are looked
    // up by slot and id because the collider may have gone since, and one that has joined a body
    // is left alone.
    for (auto [slot, id] : wokenStatics) {
        ColliderState* s = SlotState(slot, id);
        if (s && !s->body)
            for (auto& o : s->objects) o->forceActivationState(ISLAND_SLEEPING);
    }
    wokenStatics.clear();
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
}

void WorldImpl::SyncBody(BodyState& b) {
    Transform& t = *b.xf;
    uint64_t sig = TransformSignature(t);
    bool teleport = sig != b.signature;
    if (!teleport && !b.movePosition && !b.moveRotation) return;
    bool kinematic = b.owner->isKinematic();
    btTransform pose = b.ObjectPose();
    if (teleport) {
        pose = TransformPose(t);
        b.SetObjectPose(pose, false);
        b.signature = sig;
    }
    if (b.movePosition || b.moveRotation) {
        if (b.movePosition) pose.setOrigin(ToBt(*b.movePosition));
        if (b.moveRotation) pose.setRotation(ToBt(math::Normalize(*b.moveRotation)));
        b.SetObjectPose(pose, kinematic);
        b.kinematicMoved = kinematic;
        b.movePosition.reset();
        b.moveRotation.reset();
    }
    if (!kinematic) b.rb->activate(true);
    // A dynamic body placed by game code (a leaning two-wheeler's roll, written every step) keeps
    // the room its box has after a step, as after the step itself (WriteBack).
    if (kinematic) PadBodyAabb(b, btVector3(kKinematicRoom, kKinematicRoom, kKinematicRoom));
    else PadBodyAabb(b, btVector3(kDynamicRoom, kDynamicRise, kDynamicRoom));
    UpdateTriggerHosts(b, true);
}

// Bodies move a little every step: a kinematic body moved by game code (an agent's walker, a
// carried object) and a dynamic one across the ground (a car). Their broadphase box is given room
// to move in, so Bullet's tree is updated (and the box collided against the trees) only when the
// body leaves it. Every test on a candidate pair or hit is exact, so a larger box finds no more
// than more candidates; a dynamic body gets room across the ground only, so it meets the ground
// under it no sooner than its shape does.
// A body that moved and turned so little since its box was set that no point of its shape can
// have left the box (by the shape's bounding sphere) keeps it without the box being computed.
void WorldImpl::PadBodyAabb(BodyState& b, const btVector3& room) {
    btRigidBody& rb = *b.rb;
    if (b.boundingRadius < 0.0f) {
        btVector3 c;
        btScalar r = 0;
        rb.getCollisionShape()->getBoundingSphere(c, r);
        b.boundingRadius = static_cast<float>(r + c.length()) + gContactBreakingThreshold;
    }
    const btTransform& now = rb.getWorldTransform();
    const float moved = (now.getOrigin() - b.boxedAt.getOrigin()).length();
    const float dot = std::fabs(now.getRotation().dot(b.boxedAt.getRotation()));
    // Turning by angle a moves a point at radius r by at most r * a; a <= 2 acos(dot).
    const float turn = dot >= 1.0f ? 0.0f : 2.0f * std::acos(dot) * b.boundingRadius;
    const float slack = std::min({room.x(), room.y(), room.z()});
    if (b.boxValid && moved + turn < slack) return;
    if (PadAabb(rb, room)) {
        b.boxedAt = now;
        b.boxValid = true;
    }
}

// True when it set a new box (with room) for the object.
bool WorldImpl::PadAabb(btCollisionObject& o, const btVector3& room) {
    btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return false;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!((hi - lo).length2() < btScalar(1e12))) {  // as Bullet's own update: a runaway box is not listed
        world->updateSingleAabb(&o);
        return false;
    }
    const btVector3& pl = p->m_aabbMin;
    const btVector3& ph = p->m_aabbMax;
    if (pl.x() <= lo.x() && pl.y() <= lo.y() && pl.z() <= lo.z() && ph.x() >= hi.x() && ph.y() >= hi.y() && ph.z() >= hi.z())
        return false;
    broadphase->setAabb(p, lo - room, hi + room, dispatcher.get());
    return true;
}

// The hosts of the body's triggers follow the body. Their broadphase boxes get room as the body's
// own do (an overlap is decided by the exact test of the pair, never by the boxes), so Bullet's
// tree is updated only when a trigger leaves its box.
void WorldImpl::UpdateTriggerHosts(BodyState& b, bool refreshAabbs) {
    if (b.triggerHostsStale) {
        b.triggerHosts = false;
        for (ColliderState* s : b.colliders) b.triggerHosts = b.triggerHosts || s->HasOwnHosts();
        b.triggerHostsStale = false;
    }
    if (!b.triggerHosts) return;
    const btTransform pose = b.ObjectPose();
    const btVector3 room(kTriggerRoom, kTriggerRoom, kTriggerRoom);
    for (ColliderState* s : b.colliders) {
        if (!s->HasOwnHosts()) continue;
        const btTransform frame = pose * s->frameInBody;
        for (size_t i = 0; i < s->objects.size(); ++i) {
            btCollisionObject& o = *s->objects[i];
            // A part centred on the collider's frame (a sphere, a box without a centre) sits at it.
            const btTransform& local = s->leafLocal[i];
            o.setWorldTransform(IsIdentity(local) ? frame : frame * local);
            if (refreshAabbs) PadAabb(o, room);
        }
    }
}

void WorldImpl::SyncCollider(ColliderState& s) {
    if (s.owner->object().layer != s.layer) LayerChanged(s);
    Transform& t = *s.xf;
    if (s.body) {
        // A collider of a body moves with it (the body's own pose, written every step, leaves its
        // frame in the body as it was): only a write of a transform between the two, a new
        // hierarchy or a new scale can change that frame, or the body it belongs to.
        if (FrameInBodyCurrent(s)) return;
    } else {
        const uint64_t sig = TransformSignature(t);
        if (sig == s.signature) return;
        s.signature = sig;
    }
    // Which body the collider belongs to changes only with the hierarchy (bodies that join or
    // leave move their colliders themselves).
    const uint64_t now = HierarchyVersion();
    if (now != s.nearestChecked) {
        s.nearestChecked = now;
        BodyState* nearest = NearestBody(*s.owner);
        if (nearest != s.body) {
            Rehome(s);
            return;
        }
    }
    Vector3 scale = glm::abs(t.lossyScale());
    bool rescale = !math::Approximately(scale, s.scale, 1e-6f);
    if (s.body) {
        btTransform frame = TransformPose(*s.body->xf).inverse() * TransformPose(t);
        if (!rescale && (s.xf == s.body->xf || SameFrame(frame, s.frameInBody))) {
            RecordFrameInBody(s, *s.body);
            return;
        }
        if (!rescale && s.HasOwnHosts()) {
            // A trigger of the body moved on it: its hosts follow, nothing to rebuild.
            s.frameInBody = frame;
            RecordFrameInBody(s, *s.body);
            s.PlaceHosts(s.body->ObjectPose() * frame, world.get());
            return;
        }
        DetachCollider(s);
        s.scale = scale;
        BuildShape(s);
        AttachCollider(s);
        return;
    }
    // A static collider that moves is kept with the bodies by the queries from now on.
    if (!s.moves) ++staticVersion;
    s.moves = true;
    if (rescale) {
        DestroyOwnHost(s);
        s.scale = scale;
        BuildShape(s);
        MakeStaticHost(s, false);
    } else {
        s.frame = TransformPose(t);
        s.placedFor = ~0ull;
        s.PlaceHosts(s.frame, world.get());
    }
    if (s.HasOwnHosts()) {
        // Awake for one step so bodies asleep against it notice the move.
        for (auto& o : s.objects) o->forceActivationState(ACTIVE_TAG);
        wokenStatics.push_back({s.slot, s.id});
    }
}

// Bullet takes the layer bit and mask when an object is added, so changing them means removing and
// adding it again. Objects without a broadphase handle are not in the world and are only added.
void WorldImpl::ReAddObjects(ColliderState& s) {
    for (auto& o : s.objects) {
        if (o->getBroadphaseHandle()) world->removeCollisionObject(o.get());
        world->addCollisionObject(o.get(), LayerBit(s.layer), static_cast<int>(CollideMask(s.layer)));
    }
}

void WorldImpl::LayerChanged(ColliderState& s) {
    s.layer = s.owner->object().layer;
    if (s.HasOwnHosts()) {
        ReAddObjects(s);
    } else if (s.body) {
        // A solid collider shares its body's object, so the whole body is rebuilt and added again.
        RebuildBody(*s.body);
        ReAddBody(*s.body);
    }
}

void WorldImpl::ApplyMatrix() {
    matrixDirty = false;
    BoxesMoved(false);
    for (BodyState* b : bodies) {
        RebuildBody(*b);
        ReAddBody(*b);
    }
    for (ColliderState* s : colliders) ReAddObjects(*s);
}

// ---- forces and wheels ----

void WorldImpl::GroupWheels() {
    // Wheels keep their bodies until the hierarchy, the bodies or the wheels change.
    const Topology now = CurrentTopology();
    if (now != wheelsGrouped) {
        wheelsGrouped = now;
        wheelOrder.clear();
        for (WheelCollider* w : wheels) {
            BodyState* b = NearestBodyOf(w->object());
            wheelOrder.push_back({b ? b->id : 0, w->id_, w, b});
        }
        std::sort(wheelOrder.begin(), wheelOrder.end(), [](const WheelEntry& x, const WheelEntry& y) {
            return x.bodyId != y.bodyId ? x.bodyId < y.bodyId : x.wheelId < y.wheelId;
        });
    }
    for (BodyState* b : bodies) b->vehicle = false;
    for (const WheelEntry& e : wheelOrder)
        if (e.body && e.body->Dynamic()) e.body->vehicle = true;
}

// Turns the gathered input, gravity and drag into velocities before Bullet runs.
void WorldImpl::ApplyForces(float dt) {
    for (BodyState* bp : bodies) {
        BodyState& b = *bp;
        Rigidbody& o = *b.owner;
        btRigidBody& rb = *b.rb;
        if (!b.Dynamic()) {
            ClearAccumulators(b);
            continue;
        }
        // Gathered input wakes the body before the check below; gravity alone does not, so resting
        // bodies stay asleep.
        if (b.accumulated) rb.activate(true);
        if (!rb.isActive()) continue;
        btVector3 v = rb.getLinearVelocity();
        btVector3 w = rb.getAngularVelocity();
        if (b.accumulated) {
            // Force is scaled by dt and mass, dv by neither: a force of 10 on mass 2 for 0.02 s
            // adds 0.1, and dv is added as it is. The angular terms split likewise, with dw and
            // angularAccel bypassing the inertia.
            v += ToBt(b.force * (dt / o.mass()) + b.dv);
            w += rb.getInvInertiaTensorWorld() * ToBt(b.torque * dt + b.angularImpulse);
            w += ToBt(b.dw + b.angularAccel * dt);
            ClearAccumulators(b);
        }
        if (o.useGravity() && !b.vehicle) v += ToBt(gravity * dt);
        v = v * rb.getLinearFactor();
        w = ProjectFrozen(b, w);
        // Dividing can slow the velocity but not reverse it, however large the drag: with dt 0.02
        // and drag 50 the divisor is 2 and the speed halves. Multiplying by 1 - dt * drag would
        // turn it round once drag passed 50.
        v /= 1.0f + dt * o.drag();
        w /= 1.0f + dt * o.angularDrag();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
}

void WorldImpl::RunWheels(float dt) {
    size_t i = 0;
    // Each turn takes one run of entries with the same body, from i up to j, and then continues at
    // j.
    while (i < wheelOrder.size()) {
        BodyState* b = wheelOrder[i].body;
        wheelGroup.clear();
        size_t j = i;
        while (j < wheelOrder.size() && wheelOrder[j].body == b) wheelGroup.push_back(wheelOrder[j++].wheel);
        if (b && b->Dynamic()) {
            VehicleStep::Run(*this, *b, wheelGroup, dt);
            // The wheels may have turned the body about a frozen axis, so the constraint is
            // applied again after them.
            b->rb->setAngularVelocity(ProjectFrozen(*b, b->rb->getAngularVelocity()));
        } else {
            // b may be null here, or a body that is not dynamic.
            for (WheelCollider* w : wheelGroup) VehicleStep::Idle(*this, *w, b, dt);
        }
        i = j;
    }
}

// ---- write-back ----

void WorldImpl::SweepContinuous() {
    for (BodyState* bp : bodies) {
        BodyState& b = *bp;
        if (b.ccdRadius <= 0.0f || !b.Dynamic() || !b.rb->isActive()) continue;
        btVector3 to = b.rb->getCenterOfMassPosition();
        btVector3 motion = to - b.ccdFrom;
        float length = motion.length();
        // Short moves are left as they are: with a radius of 0.4 only moves over 0.2 are swept. As
        // the radius is positive, this also keeps the division by length below away from zero.
        if (length <= b.ccdRadius * 0.5f) continue;
        QueryFilter f;
        // The sweep is stopped only by what could stop the body itself: layers in its mask, no
        // triggers, and none of its own colliders.
        f.mask = LayerMask(static_cast<uint32_t>(b.collideMask));
        f.hitTriggers = false;
        f.excludeBody = &b;
        RaycastHit hit;
        Vector3 dir = FromBt(motion / length);
        if (!SphereCast(FromBt(b.ccdFrom), b.ccdRadius, dir, length, f, &hit)) continue;
        // Stop where the sweep first touches; the next step's contact takes the velocity.
        btTransform t = b.rb->getWorldTransform();
        // Stays 0.001 short of the touching point, so a hit at 0.75 places the centre at 0.749.
        // The lower bound of zero keeps a very near hit from pushing the body behind its start.
        t.setOrigin(b.ccdFrom + ToBt(dir) * std::max(0.0f, hit.distance - 1e-3f));
        b.rb->setWorldTransform(t);
        // Set along with the world transform, or Bullet would still hold the pose beyond the
        // obstacle for interpolation.
        b.rb->setInterpolationWorldTransform(t);
    }
}

void WorldImpl::WriteBack() {
    for (BodyState* bp : bodies) {
        BodyState& b = *bp;
        bool kinematic = b.kinematic;
        if (kinematic && !b.kinematicMoved) continue;
        b.kinematicMoved = false;
        btTransform pose = b.ObjectPose();
        if (!kinematic && pose == b.lastWritten) continue;
        b.lastWritten = pose;
        b.xf->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        PadBodyAabb(b, btVector3(kDynamicRoom, kDynamicRise, kDynamicRoom));
        UpdateTriggerHosts(b, true);
        RecordSignatures(b);
    }
}

// ---- reports ----

namespace {

bool Awake(const ColliderState* c) { return c->body && (c->body->kinematic || c->body->rb->isActive()); }

// The record of the pair (a, b), a the side of the lower id; its contacts are added by the caller.
PairRecord MakePair(const ColliderState& a, const ColliderState& b, bool trigger) {
    PairRecord r;
    r.idA = a.id;
    r.idB = b.id;
    r.slotA = a.slot;
    r.slotB = b.slot;
    r.epochA = a.epoch;
    r.epochB = b.epoch;
    r.trigger = trigger;
    r.awake = Awake(&a) || Awake(&b);
    return r;
}

// World parts of one collider (only `part` when >= 0).
void WorldParts(const ColliderState& s, int part, std::vector<ShapePart>& out) {
    out.clear();
    const btTransform f = s.WorldFrame();
    const Vector3 p = FromBt(f.getOrigin());
    const Quaternion q = FromBt(f.getRotation());
    for (size_t i = 0; i < s.parts.size(); ++i)
        if (part < 0 || static_cast<size_t>(part) == i) out.push_back(shapes::Placed(s.parts[i], p, q));
}

bool AnyOverlap(const ShapePart* a, size_t na, const ShapePart* b, size_t nb) {
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (shapes::Overlap(a[i], b[j])) return true;
    return false;
}

}  // namespace

// A body's colliders stand still during the step's narrowphase, and a static collider that never
// moved stands still until it changes: their parts are placed once for all the pairs they meet.
void WorldImpl::TriggerParts(ColliderState& s, int part, std::vector<ShapePart>& scratch, const ShapePart*& first,
                             size_t& count) {
    if (!s.body && s.moves) {
        WorldParts(s, part, scratch);
        first = scratch.data();
        count = scratch.size();
        return;
    }
    const uint64_t want = s.body ? steps : ColliderState::kPlacedStill;
    if (s.placedFor != want) {
        WorldParts(s, -1, s.placed);
        s.placedFor = want;
    }
    first = s.placed.data();
    count = s.placed.size();
    if (part < 0) return;
    if (static_cast<size_t>(part) < count) {
        first += part;
        count = 1;
    } else {
        count = 0;
    }
}

void WorldImpl::TestTriggerPair(const HostInfo& h0, const HostInfo& h1) {
    // One side as (collider, part) entries: a static or trigger host carries one part of one
    // collider, a body host every solid collider of the body.
    auto forSide = [](const HostInfo& h, auto&& fn) {
        if (h.kind != HostKind::Body) {
            if (h.collider) fn(*h.collider, h.part);
            return;
        }
        for (ColliderState* s : h.body->colliders)
            if (!s->trigger) fn(*s, -1);
    };
    forSide(h0, [&](ColliderState& c0, int part0) {
        const ShapePart* first0 = nullptr;
        size_t count0 = 0;
        bool parts0 = false;
        forSide(h1, [&](ColliderState& c1, int part1) {
            if (&c0 == &c1) return;
            ColliderState* a = c1.id < c0.id ? &c1 : &c0;
            ColliderState* b = a == &c0 ? &c1 : &c0;
            if (!PairValid(*a, *b) || !Listened(*a, *b, Component::kReportTrigger)) return;
            if (!parts0) {
                TriggerParts(c0, part0, partsA, first0, count0);
                parts0 = true;
            }
            const ShapePart* first1 = nullptr;
            size_t count1 = 0;
            TriggerParts(c1, part1, partsB, first1, count1);
            if (!AnyOverlap(first0, count0, first1, count1)) return;
            triggerPairs.push_back(MakePair(*a, *b, true));
        });
    });
}

void WorldImpl::GatherPairs() {
    current.assign(triggerPairs.begin(), triggerPairs.end());
    contacts.clear();
    // One record per pair of colliders met in a manifold (contacts kept together behind it);
    // the same pair from several manifolds is merged after sorting.
    const uint64_t version = ReportHooksVersion();
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A manifold whose reports reach nobody (a resting crate on the ground) is passed by.
        const HostInfo* h0 = HostOf(o0);
        const HostInfo* h1 = HostOf(o1);
        if (h0 && h1 && !((HostListens(*h0, version) | HostListens(*h1, version)) & Component::kReportCollision))
            continue;
        // Only a body made of several parts needs each point's child index.
        ColliderState* fixed0 = Resolve(o0, -1);
        ColliderState* fixed1 = Resolve(o1, -1);
        const ColliderState* last0 = nullptr;
        const ColliderState* last1 = nullptr;
        bool lastValid = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderState* c0 = fixed0 ? fixed0 : Resolve(o0, p.m_index0);
            ColliderState* c1 = fixed1 ? fixed1 : Resolve(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (p.getDistance() > (trigger ? kTriggerSlop : kCollisionSlop)) continue;
            bool swap = c1->id < c0->id;
            ColliderState* a = swap ? c1 : c0;
            ColliderState* b = swap ? c0 : c1;
            if (a != last0 || b != last1) {
                last0 = a;
                last1 = b;
                lastValid = PairValid(*a, *b) && Listened(*a, *b, trigger ? Component::kReportTrigger : Component::kReportCollision);
                if (lastValid) {
                    PairRecord r = MakePair(*a, *b, trigger);
                    r.contactBegin = static_cast<int>(contacts.size());
                    current.push_back(r);
                }
            }
            if (!lastValid || trigger) continue;
            PairRecord& r = current.back();
            ++r.contactCount;
            RawContact rc;
            rc.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            rc.normal = FromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);  // towards side A
            rc.separation = p.getDistance();
            rc.impulse = p.getAppliedImpulse();
            contacts.push_back(rc);
        }
    }
    std::sort(current.begin(), current.end(), PairLess);
    // Merge the records of one pair, gathering their contacts in order (at most a few per pair).
    groupedContacts.clear();
    size_t out = 0;
    for (size_t i = 0; i < current.size();) {
        size_t j = i;
        PairRecord merged = current[i];
        merged.contactBegin = static_cast<int>(groupedContacts.size());
        merged.contactCount = 0;
        for (; j < current.size() && current[j].idA == merged.idA && current[j].idB == merged.idB; ++j) {
            for (int k = 0; k < current[j].contactCount && merged.contactCount < kMaxContactsPerPair; ++k) {
                groupedContacts.push_back(contacts[static_cast<size_t>(current[j].contactBegin + k)]);
                ++merged.contactCount;
            }
        }
        current[out++] = merged;
        i = j;
    }
    current.resize(out);
    contacts.swap(groupedContacts);
}

// The epochs catch a collider that is still there but has left, rejoined or changed body since the
// record was made. Checked again around callbacks, as any of them can cause this.
bool WorldImpl::EventValid(const PairRecord& r) const {
    const ColliderState* a = SlotState(r.slotA, r.idA);
    const ColliderState* b = SlotState(r.slotB, r.idB);
    return a && b && a->inWorld && b->inWorld && a->epoch == r.epochA && b->epoch == r.epochB;
}

void WorldImpl::Deliver() {
    enters.clear();
    stays.clear();
    exits.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists side by side. Previous (1,2), (3,4) against current (1,2), (2,5)
    // gives a stay for (1,2), an enter for (2,5) and an exit for (3,4).
    while (i < previous.size() || j < current.size()) {
        if (j >= current.size() || (i < previous.size() && PairLess(previous[i], current[j]))) {
            const PairRecord& p = previous[i++];
            const ColliderState* a = SlotState(p.slotA, p.idA);
            const ColliderState* b = SlotState(p.slotB, p.idB);
            // A side that left, joined again or changed body since: dropped without an exit.
            if (a && b && a->epoch == p.epochA && b->epoch == p.epochB && PairValid(*a, *b)) exits.push_back(p);
        } else if (i >= previous.size() || PairLess(current[j], previous[i])) {
            // Enters and stays are kept as indices into current, which stay right after the swap
            // because the same list is then called previous.
            enters.push_back(static_cast<int>(j++));
        } else {
            const PairRecord& p = previous[i++];
            const PairRecord& c = current[j];
            // If a side rejoined or the pair changed between trigger and collision, it is reported
            // as a new enter, with no exit for the old one.
            bool same = p.epochA == c.epochA && p.epochB == c.epochB && p.trigger == c.trigger;
            (same ? stays : enters).push_back(static_cast<int>(j++));
        }
    }
    previous.swap(current);  // this step's pairs are the next step's previous ones
    for (int k : enters) DeliverPair(previous[static_cast<size_t>(k)], kEnter);
    for (int k : stays) {
        const PairRecord& r = previous[static_cast<size_t>(k)];
        // Trigger stays continue while both sides sleep; collision stays pause until one is awake.
        if (!r.trigger && !r.awake) continue;
        DeliverPair(r, kStay);
    }
    for (const PairRecord& r : exits) DeliverPair(r, kExit);
}

void WorldImpl::DeliverPair(const PairRecord& r, int phase) {
    if (!EventValid(r)) return;
    DeliverSide(r, true, phase);
    // The callbacks of side A may have removed a collider, and side B must then hear nothing.
    if (!EventValid(r)) return;
    DeliverSide(r, false, phase);
}

void WorldImpl::FillCollision(const PairRecord& r, const ColliderState& self, const ColliderState& other, bool sideA,
                              bool exit) {
    // One shared object is refilled for each side, which reuses its contact buffer. Receivers get
    // a reference to it, so its content holds only until the next fill.
    Collision& c = scratch;
    c.collider = Ref<Collider>(other.owner);
    c.thisCollider = Ref<Collider>(self.owner);
    c.rigidbody = other.body ? Ref<Rigidbody>(other.body->owner) : Ref<Rigidbody>();
    c.gameObject = Ref<Object>(&other.owner->object());
    c.transform = Ref<Transform>(other.body ? other.body->xf : other.xf);
    auto velocity = [](const ColliderState& s) {
        return s.body && s.body->rb ? FromBt(s.body->rb->getLinearVelocity()) : Vector3(0.0f);
    };
    // How self moves as seen from the other side; a side without a body counts as standing still.
    c.relativeVelocity = velocity(self) - velocity(other);
    c.impulse = Vector3(0.0f);
    c.contacts.clear();
    // An exit record comes from the step before, and its indices would point into this step's
    // contacts.
    if (exit) return;
    for (int k = 0; k < r.contactCount; ++k) {
        const RawContact& rc = contacts[static_cast<size_t>(r.contactBegin + k)];
        // Normals are stored towards side A and flipped for B, so each receiver sees them pointing
        // at itself. Upward contacts with impulses 3 and 2 give A (0, 5, 0) and B (0, -5, 0).
        Vector3 n = sideA ? rc.normal : -rc.normal;
        c.contacts.push_back({rc.point, n, rc.separation, c.thisCollider, c.collider});
        c.impulse += n * rc.impulse;
    }
}

void WorldImpl::DeliverSide(const PairRecord& r, bool sideA, int phase) {
    ColliderState* self = SlotState(sideA ? r.slotA : r.slotB, sideA ? r.idA : r.idB);
    ColliderState* other = SlotState(sideA ? r.slotB : r.slotA, sideA ? r.idB : r.idA);
    if (!self || !other) return;
    Object* receivers[2] = {&self->owner->object(), self->body ? &self->body->owner->object() : nullptr};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    const unsigned hooks = r.trigger ? Component::kReportTrigger : Component::kReportCollision;
    if (!AnyListener(receivers[0], hooks) && !AnyListener(receivers[1], hooks)) return;
    if (!r.trigger) FillCollision(r, *self, *other, sideA, phase == kExit);
    static constexpr const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static constexpr const char* kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    bool called = false;  // DeliverPair found the pair valid; only a callback can change that
    for (Object* o : receivers) {
        if (!AnyListener(o, hooks)) continue;  // (as it is after the other receiver's callbacks)
        for (size_t k = 0;; ++k) {
            // Anything may have changed in the last callback: look everything up again.
            if (called && !EventValid(r)) return;
            if (!o->activeInHierarchy() || k >= o->components().size()) break;
            Component* c = o->components()[k].get();
            // A component that overrides none of these hooks would receive a call that does nothing.
            if (!c->awoken() || !(c->reportHooks() & hooks)) continue;
            called = true;
            ColliderState* otherNow = SlotState(sideA ? r.slotB : r.slotA, sideA ? r.idB : r.idA);
            Collider& oc = *otherNow->owner;
            if (r.trigger) {
                GuardCall(c, kTriggerNames[phase], [&] {
                    if (phase == kEnter) c->OnTriggerEnter(oc);
                    else if (phase == kStay) c->OnTriggerStay(oc);
                    else c->OnTriggerExit(oc);
                });
            } else {
                GuardCall(c, kCollisionNames[phase], [&] {
                    if (phase == kEnter) c->OnCollisionEnter(scratch);
                    else if (phase == kStay) c->OnCollisionStay(scratch);
                    else c->OnCollisionExit(scratch);
                });
            }
        }
    }
}

}  // namespace engine::detail
