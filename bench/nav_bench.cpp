// Navigation benchmarks: the bake of the demo city, and agents walking to random sidewalk
// destinations (50, 200, 1000): the cost of a whole engine frame with our agent layer, beside the
// raw DetourCrowd update of the same agents on the same mesh doing the same per-agent reads, frame
// by frame alternately.
#include "bench/cpu_clock.h"
#include "engine/nav/internal/detour_mesh.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_service.h"
#include "engine/testing/world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using engine::NavArea;
using engine::Vector3;
namespace math = engine::math;

// The demo city's layout in plain boxes: an n x n grid of 60 m blocks (3 x 3 is the demo city,
// a 240 m ground), the 12 m roads between them, and three buildings set back in every block.
engine::NavBuildInput DemoCityInput(int n = 3) {
    engine::NavBuildInput in;
    const float half = 36.0f * static_cast<float>(n) - 6.0f + 18.0f;  // 120 for the demo's 3 x 3
    const float first = -36.0f * static_cast<float>(n - 1);           // centre of the west column
    in.AddBox({0, -0.5f, 0}, {half, 0.5f, half}, math::Identity(), NavArea::Walkable);
    for (int i = 0; i + 1 < n; ++i) {
        const float c = first + 72.0f * static_cast<float>(i) + 36.0f;
        in.AddBox({c, -0.49f, 0}, {6, 0.5f, half}, math::Identity(), NavArea::Road);
        in.AddBox({0, -0.49f, c}, {half, 0.5f, 6}, math::Identity(), NavArea::Road);
    }
    for (int bx = 0; bx < n; ++bx) {
        for (int bz = 0; bz < n; ++bz) {
            const float cx = first + 72.0f * static_cast<float>(bx), cz = first + 72.0f * static_cast<float>(bz);
            in.AddBox({cx - 12, 10, cz - 12}, {9, 10, 9}, math::Identity(), NavArea::NotWalkable);
            in.AddBox({cx + 12, 15, cz + 10}, {8, 15, 10}, math::Identity(), NavArea::NotWalkable);
            in.AddBox({cx + 10, 6, cz - 14}, {7, 6, 6}, math::Euler(0, 20, 0), NavArea::NotWalkable);
        }
    }
    return in;
}

// Random points on the sidewalks of a mesh, drawn once.
std::vector<Vector3> SidewalkPoints(engine::NavMeshData& mesh, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-115.0f, 115.0f);
    std::vector<Vector3> out;
    engine::NavMeshHit hit;
    while (static_cast<int>(out.size()) < count)
        if (mesh.SamplePosition({u(rng), 0, u(rng)}, hit, 2.0f, NavArea::Mask(NavArea::Walkable))) out.push_back(hit.position);
    return out;
}

// Range: blocks per side (3 is the demo city).
void BM_BakeDemoCity(benchmark::State& state) {
    const engine::NavBuildInput input = DemoCityInput(static_cast<int>(state.range(0)));
    int polys = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMeshBuilder::Build(input, {});
        polys = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeDemoCity)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

// The engine side: a whole engine frame (1/60 s) with N agents on the city.
struct EngineAgents {
    engine::testing::World w;
    std::vector<engine::NavMeshAgent*> agents;
    const std::vector<Vector3>* points = nullptr;
    size_t next = 0;

    EngineAgents(int n, const std::vector<Vector3>& pts) : points(&pts) {
        auto& nav = w.engine().Get<engine::NavigationService>();
        nav.Bake(DemoCityInput());
        for (int i = 0; i < n; ++i) {
            auto& o = w.Create("Agent");
            o.transform().SetPosition(pts[static_cast<size_t>(i)]);
            auto& a = o.AddComponent<engine::NavMeshAgent>();
            a.radius = 0.35f;
            a.speed = 1.5f;
            a.obstacleAvoidanceType = engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
            a.autoBraking = false;  // as the city's NPCs walk; DetourCrowd has no braking of its own
            a.SetDestination(pts[static_cast<size_t>(i + n) % pts.size()]);
            agents.push_back(&a);
        }
        next = static_cast<size_t>(2 * n);
        w.StepFrames(30);
    }
    // Arrived agents get a new destination; then one frame.
    void Frame() {
        for (auto* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->SetDestination((*points)[next++ % points->size()]);
        w.StepFrames(1);
    }
};

// The same agents on a bare DetourCrowd with the same settings, reading the same per agent: whether
// its path is still pending, and the distance left along its path (the look-ahead corners when they
// reach the end, else the straight path over the whole corridor).
struct RawAgents {
    std::unique_ptr<engine::NavMeshData> mesh;
    dtCrowd* crowd = nullptr;
    const std::vector<Vector3>* points = nullptr;
    std::vector<Vector3> targets;
    size_t next = 0;
    int n = 0;

    RawAgents(int count, const std::vector<Vector3>& pts) : points(&pts), n(count) {
        mesh = engine::NavMeshBuilder::Build(DemoCityInput(), {});
        crowd = dtAllocCrowd();
        crowd->init(n, 2.0f, mesh->impl().nav);
        dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &oa);
        targets.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            dtCrowdAgentParams p{};
            p.radius = 0.35f;
            p.height = 2.0f;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = 1.5f;
            p.collisionQueryRange = std::max(0.35f * 12.0f, 1.0f);
            p.pathOptimizationRange = std::max(0.35f * 30.0f, 5.0f);
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE;
            const int idx = crowd->addAgent(&pts[static_cast<size_t>(i)].x, &p);
            Target(idx, pts[static_cast<size_t>(i + n) % pts.size()]);
        }
        next = static_cast<size_t>(2 * n);
        for (int k = 0; k < 30; ++k) crowd->update(1.0f / 60.0f, nullptr);
    }
    ~RawAgents() { dtFreeCrowd(crowd); }

    void Target(int idx, const Vector3& p) {
        const float ext[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float near[3];
        mesh->impl().query->findNearestPoly(&p.x, ext, crowd->getFilter(0), &ref, near);
        if (ref && crowd->requestMoveTarget(idx, ref, near)) targets[static_cast<size_t>(idx)] = engine::ToVec(near);
    }

    float Remaining(const dtCrowdAgent& ag, int idx) const {
        float d = 0.0f;
        const float* prev = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            d += dtVdist(prev, &ag.cornerVerts[i * 3]);
            prev = &ag.cornerVerts[i * 3];
        }
        if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return d;
        const dtPathCorridor& c = ag.corridor;
        if (c.getPathCount() == 0) return dtVdist(ag.npos, &targets[static_cast<size_t>(idx)].x);
        float verts[256 * 3];
        int count = 0;
        const dtStatus st = mesh->impl().query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(),
                                                                 verts, nullptr, nullptr, &count, 256);
        if (dtStatusFailed(st) || count <= 0) return dtVdist(c.getPos(), c.getTarget());
        float total = 0.0f;
        for (int i = 1; i < count; ++i) total += dtVdist(&verts[(i - 1) * 3], &verts[i * 3]);
        return total;
    }

    void Frame() {
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            // A path still being made, or a failed one, reads as infinitely far (as the engine's does).
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && Remaining(*ag, i) < 0.5f)
                Target(i, (*points)[next++ % points->size()]);
        }
        crowd->update(1.0f / 60.0f, nullptr);
    }
};

// Both sides frame by frame alternately in thread CPU time; the time is the engine's frame,
// `overhead` ours / raw.
void BM_Navigation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> points;
    {
        auto mesh = engine::NavMeshBuilder::Build(DemoCityInput(), {});
        points = SidewalkPoints(*mesh, 4096, 7);
    }
    EngineAgents ours(n, points);
    RawAgents raw(n, points);
    double oursTotal = 0, rawTotal = 0, crowdTotal = 0;
    auto& nav = ours.w.engine().Get<engine::NavigationService>();
    for (auto _ : state) {
        const double t0 = bench::ThreadSeconds();
        ours.Frame();
        const double t1 = bench::ThreadSeconds();
        raw.Frame();
        const double t2 = bench::ThreadSeconds();
        const double a = t1 - t0;
        oursTotal += a;
        rawTotal += t2 - t1;
        crowdTotal += nav.lastCrowdUpdateMicros() * 1e-6;
        state.SetIterationTime(a);
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTotal / iters * 1e6;
    state.counters["raw_us"] = rawTotal / iters * 1e6;
    state.counters["crowd_us"] = crowdTotal / iters * 1e6;
    state.counters["overhead"] = rawTotal > 0 ? oursTotal / rawTotal : 0;
}
BENCHMARK(BM_Navigation)->Arg(50)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
