// Scene queries: Bullet's broadphase finds the candidate objects, the exact tests of shapes.h give
// the answer (so hit points are exact and a ray that starts inside a shape skips it).
#include "engine/physics/detail/backend.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// PrepareRay cuts every longer request down to this. An infinite maxDistance becomes 100000, which
// keeps the ray's end point, computed as origin plus direction times distance, from turning
// infinite.
constexpr float kMaxQueryDistance = 100000.0f;

// Only gathers pointers. The exact shape tests run over the list once the broadphase walk is over,
// so out must be set before the walk starts.
struct RayCollector : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Ray direction and length checked and normalised; false when the query can hit nothing.
bool PrepareRay(const Vector3& direction, float& maxDistance, const QueryFilter& f, Vector3& dir) {
    // An empty layer mask could accept no collider, so the search is skipped altogether.
    if (f.mask.empty()) return false;
    dir = math::Normalized(direction);
    // A direction that normalises to zero has no heading to follow. Past this point the code
    // treats dir as unit length, so that distances along it are world distances.
    if (math::SqrMagnitude(dir) == 0.0f) return false;
    if (!(maxDistance > 0.0f)) return false;  // also NaN
    // maxDistance is a reference, so the caller goes on with the shortened value.
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// Nearest wins, and equal distances go to the lower id whatever order the candidates arrive in:
// with both at t = 2, id 7 replaces id 9 but 9 does not replace 7. haveBest is needed because
// bestT starts as the query's limit with id 0, and a first hit exactly at that limit would
// otherwise lose the tie.
bool Better(float t, uint64_t id, float bestT, uint64_t bestId, bool haveBest) {
    if (!haveBest) return true;
    return t < bestT || (t == bestT && id < bestId);
}

}  // namespace

bool WorldImpl::Accepts(const ColliderState& s, const QueryFilter& f) const {
    if (!s.inWorld || !f.mask.Contains(s.layer)) return false;
    if (s.trigger && !f.hitTriggers) return false;
    // excludeBody is checked for null first. Colliders without a body have a null body too, and a
    // bare comparison would drop all of them whenever nothing is excluded.
    if (f.excludeBody && s.body == f.excludeBody) return false;
    return true;
}

// Rebuilds a grid only when its version has moved on since the last build, each of the two on its
// own. The boxes are read from the broadphase proxies, so both callers of CollectFromGrids run
// EnsureAabbs before they get here.
void WorldImpl::EnsureGrids() {
    auto add = [](QueryGrid& grid, const btCollisionObject& o, bool trigger) {
        // An object without a proxy has no box to file, so it is left out.
        if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) grid.Add(&o, p->m_aabbMin, p->m_aabbMax, trigger);
    };
    if (staticBuilt != staticVersion) {
        staticBuilt = staticVersion;
        staticGrid.Clear();
        for (const ColliderState* s : colliders) {
            // Colliders on a body, and bodiless ones that move, belong to the moving grid. Filing
            // them here as well would make every movement a reason to rebuild the static one.
            if (s->body || s->moves) continue;
            for (const auto& o : s->objects) add(staticGrid, *o, s->trigger);
        }
        staticGrid.Finish();
        // CollectFromGrids walks this list one by one beside the static grid. A rebuild from the
        // full collider list starts it empty again.
        staticExtra.clear();
    }
    if (movingBuilt != movingVersion) {
        movingBuilt = movingVersion;
        movingGrid.Clear();
        for (const BodyState* b : bodies) {
            // The rigid body goes in as one object marked as no trigger, and ForCandidates later
            // expands it to its solid colliders. A ghost body contributes only the objects of its
            // colliders.
            if (!b->ghost) add(movingGrid, *b->rb, false);
            for (const ColliderState* s : b->colliders)
                for (const auto& o : s->objects) add(movingGrid, *o, s->trigger);
        }
        for (const ColliderState* s : colliders) {
            if (s->body || !s->moves) continue;
            for (const auto& o : s->objects) add(movingGrid, *o, s->trigger);
        }
        movingGrid.Finish();
    }
}

// Appends to out the objects whose box overlaps lo..hi and passes accept. The result is still
// coarse: callers must run the exact tests.
template <class Accept>
void WorldImpl::CollectFromGrids(const btVector3& lo, const btVector3& hi, bool triggers, Accept&& accept,
                                 std::vector<const btCollisionObject*>& out) {
    EnsureGrids();
    // Each object once: a box may lie in several cells (the few found are searched, not marked).
    auto take = [&](const GridBox& box) {
        // accept runs first, so the linear search through out is spent only on boxes that would be
        // added.
        if (!accept(box) || std::find(out.begin(), out.end(), box.o) != out.end()) return;
        out.push_back(box.o);
    };
    staticGrid.Query(lo, hi, triggers, take);
    movingGrid.Query(lo, hi, triggers, take);
    for (const btCollisionObject* o : staticExtra) {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        const HostInfo* h = HostOf(o);
        if (!p || !h) continue;
        const GridBox box{o,
                          {p->m_aabbMin.x(), p->m_aabbMin.y(), p->m_aabbMin.z()},
                          {p->m_aabbMax.x(), p->m_aabbMax.y(), p->m_aabbMax.z()},
                          h->collider && h->collider->trigger};
        // These objects are in no grid cell, so the trigger and overlap conditions handed to Query
        // above are applied by hand.
        if ((triggers || !box.trigger) && box.Overlaps(lo, hi)) take(box);
    }
}

// Calls fn(collider, part) for each candidate, where part -1 means all parts. fn may see the same
// collider more than once and also colliders the filter rejects, so callers apply Accepts and
// settle duplicates themselves. A radius passed as inflate turns a sphere sweep into a plain ray
// against boxes grown by that radius.
template <class Fn>
void WorldImpl::ForCandidates(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate, bool triggers,
                              Fn&& fn) {
    EnsureAabbs();
    std::vector<const btCollisionObject*> found;
    found.swap(candidates);  // reuse the buffer; a query never runs inside another
    found.clear();
    RayCollector cb;
    cb.out = &found;
    // The broadphase gets a little slack: its box test is strict at the ends and the faces,
    // and the exact tests below apply the real limits.
    constexpr float kSlack = 1e-3f;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * (maxDistance + kSlack));
    btVector3 rd = ToBt(dir);
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to an axis would divide by zero here, so a huge finite number stands in
        // for the inverse.
        cb.m_rayDirectionInverse[i] = rd[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rd[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    // dir has unit length, so this is the ray's length with slack: 10.001 for a maxDistance of 10.
    cb.m_lambda_max = rd.dot(to - from);
    btVector3 grow(inflate + kSlack, inflate + kSlack, inflate + kSlack);
    // The box around the whole segment, sorted per axis because the ray may run backwards: from x
    // = 5 to x = 2 gives lo 2 and hi 5 before growing.
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= grow;
    hi += grow;
    const bool small = QueryGrid::Small(lo, hi);
    shortQueries += small ? 1 : 0;
    if (small && UseGrids()) {
        // A short query: the grids' candidates whose (grown) box the ray meets.
        const float reach = maxDistance + kSlack;
        const float g = inflate + kSlack;
        auto meets = [&](const GridBox& box) {
            float d = 0;
            return shapes::RayAabb(origin, dir, Vector3(box.min[0] - g, box.min[1] - g, box.min[2] - g),
                                   Vector3(box.max[0] + g, box.max[1] + g, box.max[2] + g), reach, d);
        };
        CollectFromGrids(lo, hi, triggers, meets, found);
    } else {
        // This path does not look at triggers; unwanted ones are dropped later by Accepts.
        broadphase->rayTest(from, to, cb, -grow, grow);
    }
    for (const btCollisionObject* o : found) {
        const HostInfo* h = HostOf(o);
        if (!h) continue;
        // An object that is not a body stands for one collider, or for the single part of it given
        // by h->part.
        if (h->kind != HostKind::Body) {
            if (h->collider) fn(*h->collider, h->part);
            continue;
        }
        for (ColliderState* s : h->body->colliders)
            if (!s->trigger) fn(*s, -1);
    }
    // Hands the buffer back with its capacity for the next query. A return added above this line
    // would lose it.
    found.swap(candidates);
}

void WorldImpl::FillHit(const ColliderState& s, const Vector3& point, const Vector3& normal, float distance,
                        RaycastHit& out) const {
    out.collider = Ref<Collider>(s.owner);
    out.point = point;
    out.normal = normal;
    out.distance = distance;
    out.rigidbody = s.body ? Ref<Rigidbody>(s.body->owner) : Ref<Rigidbody>();
    // With a body the hit reports the body's transform, otherwise the collider's own.
    out.transform = Ref<Transform>(s.body ? &*s.body->xf : &*s.xf);
}

namespace {

// Nearest hit of one collider's parts, in world space.
bool RayCollider(const ColliderState& s, int part, const Vector3& origin, const Vector3& dir, float maxDistance, float& t,
                 Vector3& normal) {
    // The ray is moved into the collider's frame instead of moving every part into the world.
    // Rotation and translation keep lengths, so the t found there holds in world space unchanged.
    btTransform frame = s.WorldFrame();
    Quaternion rot = FromBt(frame.getRotation());
    Quaternion inv = math::Inverse(rot);
    Vector3 o = inv * (origin - FromBt(frame.getOrigin()));
    Vector3 d = inv * dir;
    bool hit = false;
    float best = maxDistance;
    Vector3 bestNormal(0.0f);
    for (size_t i = 0; i < s.parts.size(); ++i) {
        if (part >= 0 && static_cast<size_t>(part) != i) continue;
        const ShapePart& p = s.parts[i];
        float tc = 0;
        Vector3 n(0.0f);
        // best is also the length limit for the next part, so farther parts drop out early.
        // Without the !hit case, a first hit exactly at maxDistance would fail tc < best.
        if (shapes::Ray(p, o, d, best, tc, n) && (!hit || tc < best)) {
            best = tc;
            bestNormal = n;
            hit = true;
        }
    }
    if (!hit) return false;
    t = best;
    normal = rot * bestNormal;
    return true;
}

bool SweepCollider(const ColliderState& s, int part, const Vector3& origin, float radius, const Vector3& dir,
                   float maxDistance, float& t, Vector3& point, Vector3& normal) {
    btTransform frame = s.WorldFrame();
    Quaternion rot = FromBt(frame.getRotation());
    Vector3 pos = FromBt(frame.getOrigin());
    Quaternion inv = math::Inverse(rot);
    Vector3 o = inv * (origin - pos);
    Vector3 d = inv * dir;
    // A sweep whose start sphere touches any part of this collider (box sets: that box) skips it.
    bool hit = false;
    float best = maxDistance;
    Vector3 bp(0.0f), bn(0.0f);
    for (size_t i = 0; i < s.parts.size(); ++i) {
        if (part >= 0 && static_cast<size_t>(part) != i) continue;
        const ShapePart& p = s.parts[i];
        float tc = 0;
        Vector3 pc(0.0f), nc(0.0f);
        if (shapes::SphereSweep(p, o, radius, d, best, tc, pc, nc) && (!hit || tc < best)) {
            best = tc;
            bp = pc;
            bn = nc;
            hit = true;
        }
    }
    if (!hit) return false;
    t = best;
    // A point needs rotation and translation, a normal only rotation. With pos (10,0,0) and a
    // quarter turn about z, local point (1,0,0) becomes (10,1,0), while a normal (1,0,0) becomes
    // (0,1,0).
    point = pos + rot * bp;
    normal = rot * bn;
    return true;
}

}  // namespace

// hit may be null when only yes or no matters; on a miss it is left untouched.
bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& f,
                        RaycastHit* hit) {
    float distance = 0;
    Vector3 point(0.0f), normal(0.0f);
    const ColliderState* best = NearestRayHit(origin, direction, maxDistance, f, distance, point, normal);
    if (!best) return false;
    if (hit) FillHit(*best, point, normal, distance, *hit);
    return true;
}

// Returns null on a miss and then leaves distance, point and normal as they were.
ColliderState* WorldImpl::NearestRayHit(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   const QueryFilter& f, float& distance, Vector3& point, Vector3& normal) {
    Vector3 dir;
    if (!PrepareRay(direction, maxDistance, f, dir)) return nullptr;
    ColliderState* best = nullptr;
    float bestT = maxDistance;
    Vector3 bestN(0.0f);
    ForCandidates(origin, dir, maxDistance, 0.0f, f.hitTriggers, [&](ColliderState& s, int part) {
        if (!Accepts(s, f)) return;
        float t = 0;
        Vector3 n(0.0f);
        // bestT shrinks with each accepted hit, so later candidates are tested only up to the
        // nearest one so far.
        if (!RayCollider(s, part, origin, dir, bestT, t, n)) return;
        if (!Better(t, s.id, bestT, best ? best->id : 0, best != nullptr)) return;
        best = &s;
        bestT = t;
        bestN = n;
    });
    if (!best) return nullptr;
    distance = bestT;
    point = origin + dir * bestT;
    normal = bestN;
    return best;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              const QueryFilter& f) {
    std::vector<RaycastHit> out;
    Vector3 dir;
    if (!PrepareRay(direction, maxDistance, f, dir)) return out;
    struct Found {
        const ColliderState* s;
        float t;
        Vector3 n;
    };
    std::vector<Found> found;
    ForCandidates(origin, dir, maxDistance, 0.0f, f.hitTriggers, [&](ColliderState& s, int part) {
        if (!Accepts(s, f)) return;
        float t = 0;
        Vector3 n(0.0f);
        // The full maxDistance is used for each candidate, since farther hits are wanted too.
        if (RayCollider(s, part, origin, dir, maxDistance, t, n)) found.push_back({&s, t, n});
    });
    // One hit per collider (a box set's parts come as separate candidates): its nearest.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Sorting by id, then distance, puts each collider's nearest hit first in its run, and
        // unique keeps that one. Hits (id 3, t 5), (3, 2), (1, 4) become (1, 4), (3, 2), (3, 5),
        // then lose (3, 5).
        return a.s->id != b.s->id ? a.s->id < b.s->id : a.t < b.t;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.s == b.s; }),
                found.end());
    // The second sort restores the order callers get, nearest first with ties by id: (3, 2), then
    // (1, 4).
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.t != b.t ? a.t < b.t : a.s->id < b.s->id;
    });
    out.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) FillHit(*found[i].s, origin + dir * found[i].t, found[i].n, found[i].t, out[i]);
    return out;
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           const QueryFilter& f, RaycastHit* hit) {
    Vector3 dir;
    if (!PrepareRay(direction, maxDistance, f, dir)) return false;
    // Written as a negation so that NaN is refused as well; a radius of zero is allowed.
    if (!(radius >= 0.0f)) return false;
    const ColliderState* best = nullptr;
    float bestT = maxDistance;
    Vector3 bestP(0.0f), bestN(0.0f);
    ForCandidates(origin, dir, maxDistance, radius, f.hitTriggers, [&](ColliderState& s, int part) {
        if (!Accepts(s, f)) return;
        float t = 0;
        Vector3 p(0.0f), n(0.0f);
        if (!SweepCollider(s, part, origin, radius, dir, bestT, t, p, n)) return;
        if (!Better(t, s.id, bestT, best ? best->id : 0, best != nullptr)) return;
        best = &s;
        bestT = t;
        bestP = p;
        bestN = n;
    });
    if (!best) return false;
    // The contact point comes from the sweep itself, because origin + dir * bestT is the sphere's
    // centre at contact, not the place it touches.
    if (hit) FillHit(*best, bestP, bestN, bestT, *hit);
    return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vector3& center, float radius, const QueryFilter& f,
                                                bool firstOnly) {
    std::vector<Collider*> out;
    if (f.mask.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return out;
    EnsureAabbs();
    std::vector<const btCollisionObject*> found;
    found.swap(candidates);
    found.clear();
    AabbCollector cb;
    cb.out = &found;
    // Half the side of the search box, a little over the radius: 2.001 for a radius of 2. The
    // exact test below still compares with the plain radius.
    float slack = radius + 1e-3f;
    btVector3 c = ToBt(center), r(slack, slack, slack);
    const bool small = QueryGrid::Small(c - r, c + r);
    shortQueries += small ? 1 : 0;
    // Every box that overlaps is accepted, including those near the cube's corners that the sphere
    // does not reach; the distance test removes them.
    if (small && UseGrids()) CollectFromGrids(c - r, c + r, f.hitTriggers, [](const GridBox&) { return true; }, found);
    else broadphase->aabbTest(c - r, c + r, cb);
    std::vector<const ColliderState*> hits;
    auto test = [&](const ColliderState& s, int part) {
        if (!Accepts(s, f)) return;
        btTransform frame = s.WorldFrame();
        Vector3 local = math::Inverse(FromBt(frame.getRotation())) * (center - FromBt(frame.getOrigin()));
        for (size_t i = 0; i < s.parts.size(); ++i) {
            if (part >= 0 && static_cast<size_t>(part) != i) continue;
            // A shape exactly radius away counts as overlapping. One matching part is enough, so
            // the collider is recorded once per call.
            if (shapes::Distance(s.parts[i], local) <= radius) {
                hits.push_back(&s);
                return;
            }
        }
    };
    for (const btCollisionObject* o : found) {
        const HostInfo* h = HostOf(o);
        if (!h) continue;
        if (h->kind != HostKind::Body) {
            if (h->collider) test(*h->collider, h->part);
        } else {
            for (ColliderState* s : h->body->colliders)
                if (!s->trigger) test(*s, -1);
        }
    }
    found.swap(candidates);
    // Sorting by id puts repeats of a collider side by side, as unique requires, and makes the
    // result independent of candidate order. With firstOnly the collider kept is therefore the one
    // with the lowest id, not the nearest.
    std::sort(hits.begin(), hits.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    // erase, not resize(1): GCC 12 at -O3 warns (-Warray-bounds) on resize's unused growth path.
    if (firstOnly && hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
    for (const ColliderState* s : hits) out.push_back(s->owner);
    return out;
}

}  // namespace engine::detail
