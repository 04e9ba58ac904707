// The navigation service. Sections: crowd slots and parameters; mesh and bake; agent commands;
// obstacles; the per-frame step.
#include "engine/nav/navigation_service.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/internal/detour_mesh.h"
#include "engine/nav/internal/yaw_turn.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_scene_gatherer.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

// Runs one navigation mesh and one Detour crowd on top of it, and keeps agents, obstacles and area
// costs in step with both. A bake gathers scene input, builds a mesh or copies the cached one,
// swaps it in and puts agents back with their destinations. Each frame, obstacles first recarve a
// limited number of tiles, then moved bodies are synced, parameters are sent, the crowd advances
// and its results return to the agents. Slot i always describes crowd agent i, and agents and
// obstacle entries store that index. The crowd points into the mesh, so it is destroyed before the
// mesh is replaced.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents store polygon references in 32 bits");

namespace {

// The crowd's size is fixed at init, so this is a starting point rather than a limit. Grow doubles
// it each time a slot is needed and none is free: 64, 128, 256 and so on.
constexpr int kInitialCapacity = 64;
constexpr float kCrowdMaxRadius = 2.0f;  // agents and crowd obstacles are clamped to this radius
constexpr int kMaxStraight = 256;
// Distance in metres, here one millimetre, that a body may stray from the position last written
// before Sync takes it for a teleport.
constexpr float kTeleportEpsilon = 1e-3f;

// Replaces NaN and infinities from game code before they reach the crowd, where one bad number
// would spread through later arithmetic. Negative values pass through, so callers clamp them
// afterwards.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// One crowd slot: a NavMeshAgent, or a non-carving obstacle standing in the crowd.
// What an agent's crowd parameters are made from: unchanged, they are the ones applied.
struct ParamInputs {
    float radius = 0, height = 0, acceleration = 0, maxSpeed = 0;
    int avoidance = 0, areaMask = 0;
    // The float members compare exactly, so an input holding NaN is unequal even to itself.
    // ApplyParams then makes the parameters again, and its second test, on the cleaned values,
    // still spares the crowd an update.
    bool operator==(const ParamInputs&) const = default;
};

// Mirrors the crowd agent with the same index. A used slot is filled with either an agent or an
// obstacle, and Step frees it if neither reference is alive. `applied` holds the parameters the
// crowd has now, while `inputs` allows an unchanged agent to be skipped before they are computed
// at all.
struct Slot {
    Ref<NavMeshAgent> agent;
    Ref<NavMeshObstacle> obstacle;
    dtCrowdAgentParams applied{};
    bool used = false;
    ParamInputs inputs{};
    bool inputsValid = false;
};

// Two volumes are tracked because they drift apart while an obstacle moves. Pushed from x = 0 to x
// = 3, it has `seen` near 3 at once, but `carved` stays at 0 until it may carve again. The old
// position is needed then to find the tiles whose hole must be closed.
struct ObstacleEntry {
    Ref<NavMeshObstacle> obstacle;
    NavVolume carved;  // what the mesh has cut out for it
    bool carvedValid = false;
    NavVolume seen;    // where it stood when last checked
    bool seenValid = false;
    float stillTime = 0.0f;
    int slot = -1;     // crowd slot while not carving
};

bool Moved(const NavVolume& a, const NavVolume& b, float threshold) {
    // The floor keeps rounding noise from counting as movement when the threshold is zero or
    // negative. One number serves metres and degrees alike: with 0.1, a shift of 0.2 m or a turn
    // of 0.2 degrees is a move.
    const float t = std::max(threshold, 1e-4f);
    return a.shape != b.shape || math::Distance(a.center, b.center) > t ||
           math::Magnitude(a.halfExtents - b.halfExtents) > t || std::abs(a.radius - b.radius) > t ||
           std::abs(a.height - b.height) > t || math::Angle(a.rotation, b.rotation) > t;
}

// Compares the fields that MakeParams fills, apart from the user data it leaves null. A further
// parameter set there must be added here too, or a change in it alone would not reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

// The last bake, kept as baked so a bake of the same input is a copy of it.
struct BakeCache {
    uint64_t key = 0;
    NavBuildInput input;
    NavBuildSettings settings;
    std::vector<NavVolume> carve;
    // Bake puts copies of this mesh into use, not the mesh itself, so tiles rebuilt for obstacles
    // and changed area costs leave the cached one as it was baked.
    std::unique_ptr<NavMeshData> mesh;
};

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        // Hashing raw bytes suits plain numbers. Composite types get their own overloads below,
        // which add member by member, so padding bytes cannot make equal values hash differently.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const NavVolume& v) {
        Add(static_cast<int>(v.shape));
        Add(v.center);
        Add(v.halfExtents);
        Add(v.rotation.x);
        Add(v.rotation.y);
        Add(v.rotation.z);
        Add(v.rotation.w);
        Add(v.radius);
        Add(v.height);
    }
    template <class T>
    void AddAll(const std::vector<T>& list) {
        // The length goes in first so that neighbouring lists cannot run together: {1},{2,3} and
        // {1,2},{3} hold the same values in the same order but hash differently.
        Add(list.size());
        for (const T& v : list) Add(v);
    }
};

// Must cover every input that shapes the mesh, as SameBake does; a setting added to the bake
// belongs in both. Order counts as well, so the same obstacles listed in another order give
// another key and a new bake.
uint64_t BakeKey(const NavBuildInput& in, const NavBuildSettings& s, const std::vector<NavVolume>& carve) {
    Hasher h;
    h.AddAll(in.vertices);
    h.AddAll(in.indices);
    h.AddAll(in.areas);
    h.AddAll(in.obstacles);
    h.AddAll(carve);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.Add(f);
    h.Add(s.tileSize);
    return h.h;
}

// Exact, ordered comparison. The sizes are tested first because std::equal with three iterators
// would otherwise read past the end of a shorter second list.
bool SameVolumes(const std::vector<NavVolume>& a, const std::vector<NavVolume>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const NavVolume& x, const NavVolume& y) {
               return x.shape == y.shape && x.center == y.center && x.halfExtents == y.halfExtents &&
                      x.rotation == y.rotation && x.radius == y.radius && x.height == y.height;
           });
}

// The key matched; the inputs themselves decide (a hash collision never reuses a wrong mesh).
bool SameBake(const BakeCache& c, const NavBuildInput& in, const NavBuildSettings& s, const std::vector<NavVolume>& carve) {
    const NavBuildSettings& t = c.settings;
    const bool sameSettings = s.agentRadius == t.agentRadius && s.agentHeight == t.agentHeight &&
                              s.agentMaxClimb == t.agentMaxClimb && s.agentMaxSlope == t.agentMaxSlope &&
                              s.cellSize == t.cellSize && s.cellHeight == t.cellHeight && s.tileSize == t.tileSize &&
                              s.minRegionArea == t.minRegionArea && s.mergeRegionArea == t.mergeRegionArea &&
                              s.maxEdgeLength == t.maxEdgeLength && s.maxSimplificationError == t.maxSimplificationError &&
                              s.detailSampleDistance == t.detailSampleDistance &&
                              s.detailSampleMaxError == t.detailSampleMaxError;
    return sameSettings && in.vertices == c.input.vertices && in.indices == c.input.indices &&
           in.areas == c.input.areas && SameVolumes(in.obstacles, c.input.obstacles) && SameVolumes(carve, c.carve);
}

}  // namespace

// State behind the service. The mesh, the crowd, the slots and the filter masks depend on each
// other: DestroyCrowd clears the last two along with the crowd and resets the indices held by
// agents and obstacles, so none of them should be replaced alone.
struct NavigationService::Impl {
    NavigationSettings settings;
    std::unique_ptr<NavMeshData> mesh;
    BakeCache cache;
    // Cache entries are numbered as they are baked; the mesh in use records the entry it was
    // copied from (0: none) and its revision then.
    uint64_t cacheGeneration = 0;
    uint64_t meshGeneration = 0;
    uint64_t meshRevision = 0;
    // Set even when the bake finds nothing walkable or Clear drops the mesh, so that a scene
    // without a mesh does not bake again on every query. Unloading a scene resets it.
    bool attempted = false;  // a bake ran for the scenes loaded now
    bool baking = false;
    float lastBakeMs = 0.0f;
    // Kept apart from the mesh so that costs survive a new bake, which copies them onto the new
    // mesh, and a new crowd, whose filters read them from here.
    float areaCosts[NavArea::kMaxAreas];

    dtCrowd* crowd = nullptr;
    int capacity = kInitialCapacity;
    std::vector<Slot> slots;
    std::vector<int> filterMasks;  // crowd filter index -> area mask
    bool filterWarned = false;

    std::vector<Ref<NavMeshAgent>> agents;  // every enabled agent, on the mesh or not
    std::vector<ObstacleEntry> obstacles;
    // Tiles waiting to be rebuilt, as (x, z) without duplicates. The list outlives a frame when
    // there are more tiles than the budget allows.
    std::vector<std::pair<int, int>> dirtyTiles;

    std::vector<Ref<NavMeshAgent>> scratch;
    std::vector<NavMeshAgent*> stepAgents;
    std::vector<std::pair<int, int>> tileScratch;
    std::vector<NavVolume> carveScratch;
    double crowdMicros = 0.0;

    Impl() { std::fill(std::begin(areaCosts), std::end(areaCosts), 1.0f); }
    ~Impl() { DestroyCrowd(); }

    // ---- crowd slots and parameters ----

    void ConfigureFilter(int index) {
        dtQueryFilter* f = crowd->getEditableFilter(index);
        if (!f) return;
        const int mask = filterMasks[index];
        // Each area is one bit of the 16-bit polygon flags, and a polygon passes when it shares a
        // bit with the mask. A mask of 3 admits areas 0 and 1; -1 becomes 0xFFFF and admits all
        // 16.
        f->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(mask) & 0xFFFFu));
        f->setExcludeFlags(0);
        for (int a = 0; a < NavArea::kMaxAreas; ++a) f->setAreaCost(a, areaCosts[a]);
    }

    // Agents carry an area mask, but the crowd wants the index of one of its few filters, so equal
    // masks share an index. Entries are not freed one by one: a mask no agent uses any more keeps
    // its place until the crowd is destroyed.
    int FilterIndex(int mask) {
        for (size_t i = 0; i < filterMasks.size(); ++i)
            if (filterMasks[i] == mask) return static_cast<int>(i);
        if (filterMasks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
            if (!filterWarned) LogWarning("Navigation: more than {} distinct agent area masks; the rest walk all areas",
                                          DT_CROWD_MAX_QUERY_FILTER_TYPE);
            filterWarned = true;
            return 0;
        }
        filterMasks.push_back(mask);
        ConfigureFilter(static_cast<int>(filterMasks.size()) - 1);
        return static_cast<int>(filterMasks.size()) - 1;
    }

    // Creates the crowd on first need. It returns false while there is no walkable mesh, and
    // callers then leave the agent or obstacle out of the crowd. A second call with a live crowd
    // changes nothing.
    bool EnsureCrowd() {
        if (crowd) return true;
        if (!mesh || mesh->empty()) return false;
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(capacity, kCrowdMaxRadius, mesh->impl().nav)) {
            LogError("Navigation: the agent simulation could not be set up for {} agents", capacity);
            if (crowd) dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        // Avoidance qualities: low, medium, good, high (more velocity samples each).
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        // Starts from the crowd's own defaults so that the fields not set in the loop keep
        // workable values. Index 0 is the low quality and 3 the high one, matching the index made
        // in MakeParams.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
        slots.assign(static_cast<size_t>(capacity), Slot{});
        // Index 0 must stay the filter for every area, because FilterIndex falls back to it when
        // the filters run out.
        filterMasks.assign(1, -1);  // filter 0: every area
        ConfigureFilter(0);
        return true;
    }

    void DestroyCrowd() {
        // Agents and obstacles must forget their indices before the crowd goes; a kept one would
        // later address a stranger's slot in the next crowd. Destinations are left alone so that
        // callers can request them again.
        for (auto& s : slots) {
            if (NavMeshAgent* a = s.agent.get()) a->slot_ = -1;
        }
        for (auto& e : obstacles) e.slot = -1;
        slots.clear();
        filterMasks.clear();
        if (crowd) dtFreeCrowd(crowd);
        crowd = nullptr;
    }

    // Turns agent settings into values the crowd can work with, whatever game code wrote. The
    // speed is passed in because it may be the braked one. It can also register a new area filter,
    // so it needs a live crowd.
    dtCrowdAgentParams MakeParams(const NavMeshAgent& a, float maxSpeed) {
        dtCrowdAgentParams p{};
        p.radius = math::Clamp(Finite(a.radius, 0.5f), 0.01f, kCrowdMaxRadius);
        p.height = std::max(0.01f, Finite(a.height, 2.0f));
        p.maxAcceleration = std::max(0.0f, Finite(a.acceleration, 0.0f));
        p.maxSpeed = std::max(0.0f, Finite(maxSpeed, 0.0f));
        // The ranges grow with the body but have a floor for small ones. A radius of 0.5 gives 6 m
        // for neighbours and 15 m for path shortcuts; a radius of 0.05 would give 0.6 and 1.5, so
        // 1 m and 5 m are used.
        p.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
        p.pathOptimizationRange = std::max(p.radius * 30.0f, 5.0f);
        p.separationWeight = 0.0f;
        unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Velocity planning needs a speed to plan with; a held agent simply brakes.
        const bool avoid = a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance;
        if (avoid && p.maxSpeed > 0.0f) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.updateFlags = flags;
        // The enum starts with "none", so the crowd's index is one lower: low quality, value 1,
        // uses set 0 and high quality, value 4, uses set 3. The clamp keeps a value cast from a
        // stray integer inside the four sets.
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(avoid ? std::clamp(static_cast<int>(a.obstacleAvoidanceType) - 1, 0, 3) : 0);
        p.queryFilterType = static_cast<unsigned char>(FilterIndex(a.areaMask));
        p.userData = nullptr;
        return p;
    }

    // Describes an obstacle as an upright cylinder around half its longer ground side: a 1 by 3 m
    // box gets radius 1.5, and a 6 m wall is held to 2. Speed, acceleration and update flags stay
    // zero, so it neither steers nor plans.
    static dtCrowdAgentParams ObstacleParams(const NavVolume& v) {
        Vector3 lo, hi;
        v.Bounds(lo, hi);
        dtCrowdAgentParams p{};
        p.radius = math::Clamp(std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f, 0.05f, kCrowdMaxRadius);
        p.height = std::max(0.1f, hi.y - lo.y);
        p.collisionQueryRange = 1.0f;
        p.pathOptimizationRange = 1.0f;
        return p;
    }

    int AddToCrowd(const Vector3& p, const dtCrowdAgentParams& params);

    // A crowd cannot be enlarged in place, so this saves who stands where, destroys it and builds
    // one twice the size. Slot indices change on the way: after a call that may add to the crowd,
    // indices and slot references taken earlier are stale.
    void Grow() {
        struct Saved {
            Ref<NavMeshAgent> agent;
            Ref<NavMeshObstacle> obstacle;
            Vector3 pos, vel;
        };
        std::vector<Saved> saved;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            // Positions and velocities have to be read here, since DestroyCrowd frees the crowd
            // agents and empties the slots.
            if (!slots[i].used) continue;
            const dtCrowdAgent* ag = crowd->getAgent(i);
            saved.push_back({slots[i].agent, slots[i].obstacle, ToVec(ag->npos), ToVec(ag->vel)});
        }
        DestroyCrowd();
        capacity *= 2;
        if (!EnsureCrowd()) return;
        for (auto& s : saved) {
            if (NavMeshAgent* a = s.agent.get()) {
                const dtCrowdAgentParams prm = MakeParams(*a, a->speed);
                const int idx = crowd->addAgent(&s.pos.x, &prm);
                if (idx < 0) continue;
                slots[idx] = Slot{s.agent, {}, prm, true};
                a->slot_ = idx;
                // A newly added crowd agent starts at rest. Putting the velocity back lets walking
                // agents carry on instead of halting whenever somebody else joins a full crowd.
                FromVec(s.vel, crowd->getEditableAgent(idx)->vel);
                if (a->hasDestination_) RequestTarget(*a);
            } else if (s.obstacle) {
                for (auto& e : obstacles)
                    if (e.obstacle == s.obstacle) AddObstacleSlot(e);
            }
        }
    }

    // ---- mesh ----

    bool Bake(const NavBuildInput& input) {
        if (baking) return false;
        baking = true;
        std::vector<NavVolume> carve;
        for (auto& e : obstacles) {
            NavMeshObstacle* o = e.obstacle.get();
            e.carvedValid = false;
            if (!o || !o->carving || !o->isActiveAndEnabled()) continue;
            // Carving obstacles are cut in at once, without waiting for them to stand still.
            // Marking them as seen, carved and already still long enough keeps the next
            // UpdateObstacles from rebuilding the same tiles again.
            e.carved = e.seen = o->WorldVolume();
            e.carvedValid = e.seenValid = true;
            e.stillTime = o->carvingTimeToStationary;
            carve.push_back(e.carved);
        }
        // The same geometry, settings and carving as the last bake (a scene loaded again): its mesh
        // is copied instead of baked anew.
        const uint64_t key = BakeKey(input, settings.build, carve);
        // The cheap key comparison comes first and the full comparison of inputs runs when it
        // matches. A NaN among the settings fails the full test, which costs a new bake but never
        // reuses a mesh by mistake.
        const bool reuse = cache.mesh && cache.key == key && SameBake(cache, input, settings.build, carve);
        if (!reuse) {
            cache.mesh = NavMeshBuilder::Build(input, settings.build, carve);
            // The new number makes the mesh in use stop matching the cache, so it cannot be kept
            // for the new input by accident.
            ++cacheGeneration;
            cache.key = key;
            cache.input = input;
            cache.settings = settings.build;
            cache.carve = carve;
        }
        // The mesh in use already is that copy when it came from this cache entry and no tile of
        // it was rebuilt since (a restart of a scene without carving): it is kept as it is.
        const bool keep = reuse && mesh && meshGeneration == cacheGeneration && mesh->revision() == meshRevision;
        // When kept, the mesh object is moved out and back in below, so the tile data is not
        // copied. Even then the crowd is rebuilt, which returns agents and obstacles to a fresh
        // state.
        std::unique_ptr<NavMeshData> baked = keep ? std::move(mesh) : NavMeshBuilder::Copy(*cache.mesh);
        for (int a = 0; a < NavArea::kMaxAreas; ++a) baked->SetAreaCost(a, areaCosts[a]);
        DestroyCrowd();
        mesh = std::move(baked);
        meshGeneration = cacheGeneration;
        // Taken after the swap as the mark to compare with: a later tile rebuild moves the mesh's
        // count past it, and the next bake of the same input then makes a copy instead of keeping
        // the mesh.
        meshRevision = mesh->revision();
        // Tiles queued for the former mesh mean nothing now, since the new one already has the
        // current obstacles cut out.
        dirtyTiles.clear();
        attempted = true;
        lastBakeMs = mesh->bakeMilliseconds();
        if (!mesh->empty() && reuse)
            LogInfo("Navigation mesh reused: {} tiles, {} polygons (the same scene geometry)", mesh->tileCount(),
                    mesh->polygonCount());
        else if (!mesh->empty())
            LogInfo("Navigation mesh baked: {} tiles, {} polygons in {:.1f} ms", mesh->tileCount(), mesh->polygonCount(),
                    lastBakeMs);
        ReplaceAgents();
        baking = false;
        return !mesh->empty();
    }

    // After a new mesh: every enabled agent goes back near where it stands, keeping its goal.
    void ReplaceAgents() {
        // Walks all registered agents, not just those that had a slot, so an agent that was too
        // far from the old mesh can join the new one. An agent that finds no mesh nearby loses its
        // destination.
        scratch = agents;
        for (auto& r : scratch) {
            NavMeshAgent* a = r.get();
            if (!a) continue;
            const bool had = a->hasDestination_;
            a->slot_ = -1;
            if (!Place(*a, Feet(*a))) {
                ClearPath(*a);
                continue;
            }
            if (had) RequestTarget(*a);
        }
        // Obstacles without carving live in the crowd alone, which was just destroyed, so they are
        // added again here.
        for (auto& e : obstacles) {
            NavMeshObstacle* o = e.obstacle.get();
            if (o && !o->carving && o->isActiveAndEnabled()) AddObstacleSlot(e);
        }
    }

    void EnsureMesh(NavigationService& self) {
        if (attempted || baking) return;
        self.Rebake();
    }

    // ---- agents ----

    static void ClearPath(NavMeshAgent& a) {
        a.hasDestination_ = a.requestPending_ = a.requestFailed_ = a.partial_ = false;
    }

    static Vector3 Feet(const NavMeshAgent& a) {
        return a.transform().position() - math::Up * Finite(a.baseOffset, 0.0f);
    }

    // Moves the body to a mesh point and remembers the result. The position is read back from the
    // transform rather than taken from the sum, so any rounding in the transform is not mistaken
    // by Sync for a move by game code.
    static void WriteTransform(NavMeshAgent& a, const Vector3& p) {
        a.transform().SetPosition(p + math::Up * Finite(a.baseOffset, 0.0f));
        a.lastWritten_ = a.transform().position();
    }

    // Finds the mesh point for a position among the areas of the mask. Zero means no polygon
    // within reach or no mesh, and `out` should not be used then.
    dtPolyRef SnapFor(int areaMask, const Vector3& p, float radius, Vector3& out) const {
        if (!mesh || mesh->empty()) return 0;
        dtQueryFilter f;
        mesh->impl().MakeFilter(areaMask, f);
        return mesh->impl().Snap(p, radius, f, out);
    }

    // Puts an agent without a slot onto the mesh near a point, at rest. Callers remove a slot it
    // still holds first. The destination fields are left untouched, so a caller wanting the agent
    // to walk on must call RequestTarget, and one giving up must call ClearPath.
    bool Place(NavMeshAgent& a, const Vector3& near) {
        Vector3 p;
        if (!SnapFor(a.areaMask, near, settings.snapRadius, p)) return false;
        if (!EnsureCrowd()) return false;
        dtCrowdAgentParams prm = MakeParams(a, a.speed);
        // Adding may rebuild the whole crowd, so the slot is written through the index returned,
        // not through a reference taken before.
        const int idx = AddToCrowd(p, prm);
        if (idx < 0) return false;
        slots[idx] = Slot{Ref<NavMeshAgent>(a), {}, prm, true};
        a.slot_ = idx;
        a.nextPosition_ = a.steeringTarget_ = p;
        a.velocity_ = a.desiredVelocity_ = Vector3(0.0f);
        a.warned_ = 0;
        if (a.updatePosition) WriteTransform(a, p);
        return true;
    }

    // Can be called for an agent that is not in the crowd. The checks also cover an index without
    // a crowd behind it.
    void Remove(NavMeshAgent& a) {
        if (a.slot_ >= 0 && crowd && a.slot_ < static_cast<int>(slots.size())) {
            crowd->removeAgent(a.slot_);
            slots[a.slot_] = Slot{};
        }
        a.slot_ = -1;
        a.velocity_ = a.desiredVelocity_ = Vector3(0.0f);
    }

    // Sends the stored destination to the crowd again (after a new mesh, a teleport, a regrow).
    void RequestTarget(NavMeshAgent& a) {
        Vector3 p;
        const dtPolyRef ref = SnapFor(a.areaMask, a.destination_, settings.snapRadius, p);
        // On failure the destination stays stored and is marked as failed. The agent then reports
        // an infinite remaining distance, and sending the same destination again makes a new
        // request instead of being skipped as a repeat.
        if (!ref || a.slot_ < 0 || !crowd->requestMoveTarget(a.slot_, ref, &p.x)) {
            a.requestPending_ = false;
            a.requestFailed_ = true;
            return;
        }
        a.destination_ = p;
        a.destinationRef_ = ref;
        a.hasDestination_ = true;
        a.requestPending_ = true;
        a.requestFailed_ = false;
        a.partial_ = false;
    }

    // Adds up the legs from the agent through the few corners the crowd looks ahead. The sum is
    // the whole remaining distance if the last corner carries the end flag; otherwise it covers
    // just the near part of the path.
    float CornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) const {
        reachesEnd = false;
        float d = 0.0f;
        const float* prev = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            d += dtVdist(prev, &ag.cornerVerts[i * 3]);
            prev = &ag.cornerVerts[i * 3];
        }
        if (ag.ncorners > 0) reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        return d;
    }

    // Walks the agent's whole corridor, which costs more than CornerDistance, so callers try that
    // first. With no corridor or a failed query it falls back to the straight line.
    float FullRemaining(const NavMeshAgent& a) const {
        const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
        const dtPathCorridor& c = ag->corridor;
        if (c.getPathCount() == 0) return dtVdist(ag->npos, &a.destination_.x);
        float verts[kMaxStraight * 3];
        int n = 0;
        const dtStatus st = mesh->impl().query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(),
                                                                  c.getPathCount(), verts, nullptr, nullptr, &n,
                                                                  kMaxStraight);
        if (dtStatusFailed(st) || n <= 0) return dtVdist(c.getPos(), c.getTarget());
        // More corners than the buffer holds means the sum would be too short. Infinity is the
        // careful answer: the agent counts as far away and does not brake early.
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return math::Infinity;
        float d = 0.0f;
        for (int i = 1; i < n; ++i) d += dtVdist(&verts[(i - 1) * 3], &verts[i * 3]);
        return d;
    }

    // Top speed this frame: held, braking for the stopping point, or the agent's speed.
    float BrakedSpeed(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
        const float v = std::max(0.0f, Finite(a.speed, 0.0f));
        if (a.isStopped_) return 0.0f;
        if (!a.hasDestination_ || a.requestFailed_) return v;
        const float stop = std::max(0.0f, Finite(a.stoppingDistance, 0.0f));
        const float accel = std::max(0.0f, Finite(a.acceleration, 0.0f));
        // Without a stopping distance or braking the distance left changes nothing: not walked.
        if (stop <= 0.0f && !(a.autoBraking && accel > 0.0f)) return v;
        float remaining;
        if (a.requestPending_ || ag.ncorners == 0) {
            remaining = dtVdist(ag.npos, &a.destination_.x);
        } else {
            bool reachesEnd = false;
            remaining = CornerDistance(ag, reachesEnd);
            const float brakeDistance = accel > 0.0f ? v * v / (2.0f * accel) : 0.0f;
            // The full walk is worth its cost when the visible corners are too short to rule out
            // braking. At speed 3.5 and acceleration 8 the braking distance is 3.5 * 3.5 / 16,
            // about 0.77 m, so from about 1.27 m of visible path beyond the stopping distance the
            // short sum is enough.
            if (!reachesEnd && remaining - stop < brakeDistance + 0.5f) remaining = FullRemaining(a);
        }
        const float left = remaining - stop;
        if (stop > 0.0f && left <= 0.0f) return 0.0f;
        // The highest speed from which the agent can still stop in the distance left, from v * v =
        // 2 * a * d. With acceleration 8 and 0.25 m left that is 2 m/s. Infinity is harmless, as
        // the agent's own speed then wins.
        if (a.autoBraking && accel > 0.0f) return std::min(v, std::sqrt(2.0f * accel * std::max(left, 0.0f)));
        return v;
    }

    // Sends parameters to the crowd when they changed. Raw inputs are compared first, then the
    // finished parameters, since different inputs can clamp to the same values: radii 3 and 4 both
    // become 2.
    void ApplyParams(int i, NavMeshAgent& a) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        const float maxSpeed = BrakedSpeed(a, *ag);
        Slot& slot = slots[i];
        const ParamInputs in{a.radius, a.height, a.acceleration, maxSpeed, static_cast<int>(a.obstacleAvoidanceType), a.areaMask};
        if (slot.inputsValid && in == slot.inputs) return;
        slot.inputs = in;
        slot.inputsValid = true;
        dtCrowdAgentParams p = MakeParams(a, maxSpeed);
        if (SameParams(p, slot.applied)) return;
        crowd->updateAgentParameters(i, &p);
        slot.applied = p;
    }

    // Copies the crowd's result for one slot to its agent. Agents without valid ground are put on
    // a list instead of being placed again here, because placing can grow the crowd and rebuild
    // the slots the caller is walking over.
    void ReadBack(int i, NavMeshAgent& a, float dt, std::vector<Ref<NavMeshAgent>>& lost) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            lost.emplace_back(a);
            return;
        }
        a.nextPosition_ = ToVec(ag->npos);
        a.velocity_ = ToVec(ag->vel);
        a.desiredVelocity_ = ToVec(ag->dvel);
        a.steeringTarget_ = ag->ncorners > 0 ? ToVec(ag->cornerVerts) : a.nextPosition_;
        if (a.hasDestination_) {
            switch (ag->targetState) {
                case DT_CROWDAGENT_TARGET_VALID:
                    a.requestPending_ = false;
                    a.requestFailed_ = false;
                    a.partial_ = ag->partial;
                    a.destinationRef_ = ag->targetRef;
                    break;
                case DT_CROWDAGENT_TARGET_FAILED:
                case DT_CROWDAGENT_TARGET_NONE:  // the crowd gave the target up (its polygon vanished)
                    a.requestPending_ = false;
                    a.requestFailed_ = true;
                    break;
                // The remaining states mean the path is still being worked out, so the pending
                // flag stays as it is.
                default: break;
            }
        }
        if (a.updatePosition) WriteTransform(a, a.nextPosition_);
        if (a.updateRotation && dt > 0.0f) Turn(a, dt);
    }

    // Turns the body toward its horizontal velocity; an upright body (the usual case) by its yaw alone.
    static void Turn(NavMeshAgent& a, float dt) {
        const float vx = a.velocity_.x, vz = a.velocity_.z;
        // Below 0.01 m/s the direction is mostly noise, and at zero there is none, so the body
        // keeps its heading instead of twitching.
        if (vx * vx + vz * vz < 1e-4f) return;
        Transform& t = a.transform();
        const Quaternion from = t.rotation();
        // The turn allowed this frame: 120 degrees per second over 0.05 s gives 6 degrees.
        // Negative or unusable speeds give none.
        const float maxDegrees = std::max(0.0f, Finite(a.angularSpeed, 0.0f)) * dt;
        if (!nav_internal::IsYawOnly(from)) {
            t.SetRotation(math::RotateTowards(from, math::LookRotation(Vector3(vx, 0.0f, vz)), maxDegrees));
            return;
        }
        // The half yaw of the rotation this turn wrote last is kept while the rotation stays it.
        const float half = from == a.turned_ ? a.turnedHalf_ : std::atan2(from.y, from.w);
        float newHalf = half;
        const Quaternion to = nav_internal::TurnYawTowards(from, half, vx, vz, maxDegrees, newHalf);
        if (to == from) return;
        t.SetRotation(to);
        // Read back from the transform because the next frame compares against what the transform
        // returns, which may differ slightly from the value set.
        a.turned_ = t.rotation();
        a.turnedHalf_ = newHalf;
    }

    // ---- obstacles ----

    void MarkDirty(const NavVolume& v) {
        if (!mesh) return;
        Vector3 lo, hi;
        v.Bounds(lo, hi);
        mesh->TilesTouching(lo, hi, tileScratch);
        // A tile touched by several obstacles, or by both ends of a short move, is queued once and
        // so rebuilt once.
        for (const auto& t : tileScratch)
            if (std::find(dirtyTiles.begin(), dirtyTiles.end(), t) == dirtyTiles.end()) dirtyTiles.push_back(t);
    }

    void AddObstacleSlot(ObstacleEntry& e) {
        NavMeshObstacle* o = e.obstacle.get();
        if (!o || e.slot >= 0 || !EnsureCrowd()) return;
        const NavVolume v = o->WorldVolume();
        Vector3 lo, hi, p;
        v.Bounds(lo, hi);
        // Snaps from the bottom of the volume because the mesh lies on the ground; measured from
        // its centre, a tall obstacle could be out of reach. The mask -1 accepts any area. Without
        // mesh nearby the obstacle stays out, and UpdateObstacles tries again next step.
        if (!SnapFor(-1, Vector3(v.center.x, lo.y, v.center.z), settings.snapRadius, p)) return;
        const dtCrowdAgentParams prm = ObstacleParams(v);
        const int idx = AddToCrowd(p, prm);
        if (idx < 0) return;
        slots[idx] = Slot{{}, e.obstacle, prm, true};
        e.slot = idx;
        e.seen = v;
        e.seenValid = true;
    }

    void RemoveObstacleSlot(ObstacleEntry& e) {
        if (e.slot >= 0 && crowd && e.slot < static_cast<int>(slots.size())) {
            crowd->removeAgent(e.slot);
            slots[e.slot] = Slot{};
        }
        e.slot = -1;
    }

    void UpdateObstacles(float dt) {
        for (auto& e : obstacles) {
            NavMeshObstacle* o = e.obstacle.get();
            if (!o) continue;
            const NavVolume v = o->WorldVolume();
            const float threshold = Finite(o->carvingMoveThreshold, 0.1f);
            if (!o->carving) {
                // Covers carving switched off at run time: the hole is queued for closing and the
                // obstacle moves over to the crowd.
                if (e.carvedValid) MarkDirty(e.carved);
                e.carvedValid = false;
                // A moved obstacle is taken out and added again at its new place, since its slot
                // is not steered and would stay behind.
                if (e.slot >= 0 && Moved(v, e.seen, threshold)) RemoveObstacleSlot(e);
                if (e.slot < 0) AddObstacleSlot(e);
                continue;
            }
            // The opposite switch: an obstacle that carves must not stand in the crowd as well.
            RemoveObstacleSlot(e);
            if (!e.seenValid || Moved(v, e.seen, threshold)) {
                e.seen = v;
                e.seenValid = true;
                // Each move beyond the threshold restarts the wait. With a wait of 0.5 s and steps
                // of 0.25 s, the step that notices the move sets 0, the next gives 0.25, and the
                // one after reaches 0.5 and carves.
                e.stillTime = 0.0f;
            } else {
                e.stillTime += dt;
            }
            const bool still = !o->carveOnlyStationary || e.stillTime >= o->carvingTimeToStationary;
            // Until the obstacle may carve, the old hole stays in the mesh where it was. Once it
            // may, nothing happens if it stands practically where it was last cut, for example
            // after being pushed away and back.
            if (!still || (e.carvedValid && !Moved(e.seen, e.carved, threshold))) continue;
            if (e.carvedValid) MarkDirty(e.carved);
            e.carved = e.seen;
            e.carvedValid = true;
            MarkDirty(e.carved);
        }
        RebuildDirtyTiles();
    }

    void RebuildDirtyTiles() {
        if (!mesh || dirtyTiles.empty()) return;
        carveScratch.clear();
        // Every carved volume is passed, not just those that changed. A tile is rebuilt from the
        // bake geometry, so a volume left out would lose its hole there.
        for (const auto& e : obstacles)
            if (e.carvedValid) carveScratch.push_back(e.carved);
        // Spreads a burst of changes over frames: ten dirty tiles with a budget of four take three
        // steps. At least one tile is done, so a budget of zero cannot stall the queue.
        const size_t n = std::min(dirtyTiles.size(), static_cast<size_t>(std::max(1, settings.maxTileRebuildsPerFrame)));
        for (size_t i = 0; i < n; ++i) mesh->RebuildTile(dirtyTiles[i].first, dirtyTiles[i].second, carveScratch);
        dirtyTiles.erase(dirtyTiles.begin(), dirtyTiles.begin() + static_cast<std::ptrdiff_t>(n));
    }

    // ---- the step ----

    void Step(NavigationService& self, float dt) {
        UpdateObstacles(dt);
        if (!crowd) return;
        // Nothing is destroyed during the step (no game code runs in it), so plain pointers serve
        // for the walk; Sync may move agents between slots, hence the list first.
        stepAgents.clear();
        for (auto& s : slots)
            if (NavMeshAgent* a = s.used ? s.agent.get() : nullptr) stepAgents.push_back(a);
        for (NavMeshAgent* a : stepAgents) self.Sync(*a);
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            Slot& s = slots[i];
            if (!s.used) continue;
            if (NavMeshAgent* a = s.agent.get()) {
                ApplyParams(i, *a);
            } else if (s.obstacle) {
                // Keeps the obstacle at rest in the crowd's eyes, so that neighbours plan around a
                // standing body rather than a moving one.
                FromVec(Vector3(0.0f), crowd->getEditableAgent(i)->vel);
            } else {
                crowd->removeAgent(i);  // its owner is gone without saying so
                s = Slot{};
            }
        }
        if (dt > 0.0f) {
            const float maxStep = std::max(0.005f, Finite(settings.maxStep, 0.1f));
            // Long frames are split into equal parts: 0.25 s with a maximum of 0.1 gives three
            // steps of about 0.083 s. The cap of 16 bounds the cost, so a 2 s frame runs 16 steps
            // of 0.125 s, longer than the maximum.
            const int steps = std::clamp(static_cast<int>(std::ceil(dt / maxStep)), 1, 16);
            const auto t0 = std::chrono::steady_clock::now();
            for (int k = 0; k < steps; ++k) crowd->update(dt / static_cast<float>(steps), nullptr);
            crowdMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        }
        scratch.clear();
        for (int i = 0; i < static_cast<int>(slots.size()); ++i)
            if (NavMeshAgent* a = slots[i].used ? slots[i].agent.get() : nullptr) ReadBack(i, *a, dt, scratch);
        // Agents whose ground was cut away go to the nearest mesh within reach, or off it.
        for (auto& r : scratch) {
            NavMeshAgent* a = r.get();
            if (!a) continue;
            // Read before the agent is taken out and placed, so that an agent that finds ground
            // again goes on toward its destination.
            const bool had = a->hasDestination_;
            const Vector3 at = a->nextPosition_;
            Remove(*a);
            if (Place(*a, at)) {
                if (had) RequestTarget(*a);
            } else {
                ClearPath(*a);
                LogWarning("Navigation: agent {} lost the navigation mesh under it", a->object().name);
            }
        }
    }
};

// A negative index from the crowd means that it is full, so it is doubled and the agent tried once
// more. The crowd can be gone after Grow if the larger one could not be set up, hence the check in
// between.
int NavigationService::Impl::AddToCrowd(const Vector3& p, const dtCrowdAgentParams& params) {
    int idx = crowd->addAgent(&p.x, &params);
    if (idx >= 0) return idx;
    Grow();
    if (!crowd) return -1;
    return crowd->addAgent(&p.x, &params);
}

// ---- the service ----

NavigationService::NavigationService() : impl_(std::make_unique<Impl>()) {}
NavigationService::~NavigationService() = default;

NavigationSettings& NavigationService::settings() { return impl_->settings; }

// Bakes on demand if no bake has run for the loaded scenes, so the first call can take long. The
// result can be null, after Clear for example, and callers check for that.
NavMeshData* NavigationService::mesh() {
    impl_->EnsureMesh(*this);
    return impl_->mesh.get();
}

bool NavigationService::Bake(const NavBuildInput& input) { return impl_->Bake(input); }

// Without a running engine the input stays empty, and the bake then gives an empty mesh rather
// than an error.
bool NavigationService::Rebake() {
    Engine* e = Engine::currentOrNull();
    NavBuildInput input;
    if (e) GatherSceneNavInput(*e, input);
    return impl_->Bake(input);
}

// The crowd goes before the mesh it points into. Marking a bake as attempted keeps the next query
// from bringing a mesh straight back; an explicit bake still works.
void NavigationService::Clear() {
    impl_->DestroyCrowd();
    impl_->mesh.reset();
    impl_->dirtyTiles.clear();
    for (auto& r : impl_->agents)
        if (NavMeshAgent* a = r.get()) Impl::ClearPath(*a);
    impl_->attempted = true;
}

float NavigationService::lastBakeMilliseconds() const { return impl_->lastBakeMs; }

bool NavigationService::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    // The result is reset before anything can fail, so a caller reusing a path object does not see
    // old corners after a false return.
    path.ClearCorners();
    NavMeshData* m = mesh();
    return m && m->CalculatePath(from, to, areaMask, impl_->settings.snapRadius, path);
}

bool NavigationService::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavMeshData* m = mesh();
    return m && m->SamplePosition(position, hit, maxDistance, areaMask);
}

void NavigationService::SetAreaCost(int area, float cost) {
    // Written as !(cost > 0) so that NaN is refused too, since any comparison with it is false.
    if (area < 0 || area >= NavArea::kMaxAreas || !(cost > 0.0f) || !std::isfinite(cost)) {
        LogWarning("Navigation: area cost {} for area {} refused", cost, area);
        return;
    }
    // Three places hold the cost: this table for later bakes and crowds, the mesh for direct
    // queries and each crowd filter for agents. All are updated here, or agents and path queries
    // would choose different routes.
    impl_->areaCosts[area] = cost;
    if (impl_->mesh) impl_->mesh->SetAreaCost(area, cost);
    if (impl_->crowd)
        for (int i = 0; i < static_cast<int>(impl_->filterMasks.size()); ++i) impl_->ConfigureFilter(i);
}

float NavigationService::GetAreaCost(int area) const {
    if (area < 0 || area >= NavArea::kMaxAreas) return 0.0f;
    return impl_->areaCosts[area];
}

int NavigationService::activeAgentCount() const {
    int n = 0;
    for (const auto& s : impl_->slots)
        if (s.used && s.agent) ++n;
    return n;
}

double NavigationService::lastCrowdUpdateMicros() const { return impl_->crowdMicros; }

// ---- agents ----

void NavigationService::Register(NavMeshAgent& agent) {
    // Registering twice would list the agent twice, so a repeat is ignored. An agent too far from
    // the mesh is still registered and gets another chance at the next bake.
    if (agent.registered_) return;
    impl_->EnsureMesh(*this);
    impl_->agents.emplace_back(agent);
    agent.registered_ = true;
    agent.service_ = this;
    agent.slot_ = -1;
    if (!impl_->Place(agent, Impl::Feet(agent)))
        LogWarning("Failed to create agent {} because it is not close enough to the NavMesh", agent.object().name);
}

void NavigationService::Unregister(NavMeshAgent& agent) {
    impl_->Remove(agent);
    auto& list = impl_->agents;
    // Also drops references to agents that are already gone, so dead entries do not pile up.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; }),
               list.end());
    agent.registered_ = false;
    agent.service_ = nullptr;
    Impl::ClearPath(agent);
    agent.isStopped_ = false;
}

// True means the request was accepted, not that the destination can be reached; the path is found
// during later crowd updates. On false the agent keeps the destination it had.
bool NavigationService::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    Impl& m = *impl_;
    if (agent.slot_ < 0 || !m.crowd) return false;
    Vector3 p;
    const dtPolyRef ref = m.SnapFor(agent.areaMask, target, m.settings.snapRadius, p);
    if (!ref) return false;
    // The same destination again (a follower re-sending it every tick) keeps the path being made.
    if (agent.hasDestination_ && !agent.requestFailed_ && math::Distance(p, agent.destination_) < 1e-3f) return true;
    if (!m.crowd->requestMoveTarget(agent.slot_, ref, &p.x)) return false;
    agent.destination_ = p;
    agent.destinationRef_ = ref;
    agent.hasDestination_ = true;
    agent.requestPending_ = true;
    agent.requestFailed_ = false;
    agent.partial_ = false;
    return true;
}

bool NavigationService::ResetPath(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (agent.slot_ < 0 || !m.crowd) return false;
    m.crowd->resetMoveTarget(agent.slot_);
    Impl::ClearPath(agent);
    return true;
}

// Checks the target first, so a warp to a place off the mesh returns false with the agent still
// where it was and its path intact. A successful one clears the destination, unlike the teleport
// handling in Sync.
bool NavigationService::Warp(NavMeshAgent& agent, const Vector3& position) {
    Impl& m = *impl_;
    m.EnsureMesh(*this);
    Vector3 p;
    if (!m.SnapFor(agent.areaMask, position, m.settings.snapRadius, p)) return false;
    m.Remove(agent);
    Impl::ClearPath(agent);
    return m.Place(agent, p);
}

// Infinity stands for "not known" as well as "far": off the mesh, path pending or request failed.
// A plain test for a small distance therefore does not take such an agent as arrived; one without
// a destination gives 0.
float NavigationService::RemainingDistance(const NavMeshAgent& agent) {
    const Impl& m = *impl_;
    if (agent.slot_ < 0 || !m.crowd || !m.mesh) return math::Infinity;
    if (agent.requestPending_ || agent.requestFailed_) return math::Infinity;
    if (!agent.hasDestination_) return 0.0f;
    // The crowd's look-ahead corners give the answer when they reach the end; else walk the corridor.
    bool reachesEnd = false;
    const float near = m.CornerDistance(*m.crowd->getAgent(agent.slot_), reachesEnd);
    return reachesEnd ? near : m.FullRemaining(agent);
}

// Compares the body with the position last written by the agent. With updatePosition off the body
// is expected to stand elsewhere, so nothing is checked.
void NavigationService::Sync(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (!agent.updatePosition || agent.slot_ < 0) return;
    const Vector3 now = agent.transform().position();
    if (math::Distance(now, agent.lastWritten_) <= kTeleportEpsilon) return;
    // Game code moved the body: the agent follows it onto the mesh and keeps its destination.
    const bool had = agent.hasDestination_;
    m.Remove(agent);
    if (!m.Place(agent, Impl::Feet(agent))) {
        Impl::ClearPath(agent);
        return;
    }
    if (had) m.RequestTarget(agent);
}

// ---- obstacles ----

void NavigationService::Register(NavMeshObstacle& obstacle) {
    if (obstacle.registered_) return;
    ObstacleEntry e;
    e.obstacle = Ref<NavMeshObstacle>(obstacle);
    impl_->obstacles.push_back(e);
    obstacle.registered_ = true;
}

void NavigationService::Unregister(NavMeshObstacle& obstacle) {
    auto& list = impl_->obstacles;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->obstacle.raw() != &obstacle) continue;
        // The tiles must be queued while the carved volume is still known. With the entry erased,
        // the rebuild in a later step no longer includes this volume and the hole closes.
        if (it->carvedValid) impl_->MarkDirty(it->carved);
        impl_->RemoveObstacleSlot(*it);
        list.erase(it);
        break;
    }
    obstacle.registered_ = false;
}

// ---- frame and scene hooks ----

void NavigationService::OnAgents() {
    // Steps an existing mesh but does not ask for one, so a frame by itself does not start a bake.
    if (!impl_->mesh) return;
    impl_->Step(*this, Time::deltaTime());
}

void NavigationService::OnSceneLoaded(Scene&) {
    if (impl_->settings.bakeOnSceneLoad && !impl_->attempted) Rebake();
}

// The mesh stays in use for now. Clearing the mark lets the next scene load or mesh request bake
// for the scenes present then.
void NavigationService::OnSceneUnloading(Scene&) { impl_->attempted = false; }

void NavigationService::OnShutdown() {
    // Agents can outlive the service's data, so their pointers back to it are cleared first. The
    // crowd then goes before the mesh, as everywhere else.
    for (auto& r : impl_->agents)
        if (NavMeshAgent* a = r.get()) a->service_ = nullptr;
    impl_->DestroyCrowd();
    impl_->mesh.reset();
    impl_->cache = BakeCache{};
    impl_->attempted = true;  // nothing bakes while the scenes go
}

void NavigationService::Summarize(std::vector<std::string>& lines) {
    if (!impl_->mesh || impl_->mesh->empty()) return;
    lines.push_back(fmt::format("Navigation: {} tiles, {} polygons (baked in {:.1f} ms), {} agents",
                                impl_->mesh->tileCount(), impl_->mesh->polygonCount(), impl_->lastBakeMs,
                                activeAgentCount()));
}

}  // namespace engine
