// Navigation benchmarks: the bake of the demo city, and agents walking to random sidewalk
// destinations (50, 200, 1000): the cost of a whole engine frame with our agent layer, beside the
// cost of the raw DetourCrowd update for the same agents on the same mesh.
#include "engine/nav/internal/detour_mesh.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_service.h"
#include "engine/testing/world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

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

// A whole engine frame (1/60 s) with N agents on the city; arrived agents get a new destination.
void BM_AgentsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World w;
    auto& nav = w.engine().Get<engine::NavigationService>();
    nav.Bake(DemoCityInput());
    const auto points = SidewalkPoints(*nav.mesh(), 4096, 7);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& o = w.Create("Agent");
        o.transform().SetPosition(points[static_cast<size_t>(i)]);
        auto& a = o.AddComponent<engine::NavMeshAgent>();
        a.radius = 0.35f;
        a.speed = 1.5f;
        a.obstacleAvoidanceType = engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        a.SetDestination(points[static_cast<size_t>(i + n) % points.size()]);
        agents.push_back(&a);
    }
    w.StepFrames(30);
    size_t next = static_cast<size_t>(2 * n);
    double crowdMicros = 0;
    for (auto _ : state) {
        for (auto* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->SetDestination(points[next++ % points.size()]);
        w.StepFrames(1);
        crowdMicros += nav.lastCrowdUpdateMicros();
    }
    state.counters["crowd_us"] = benchmark::Counter(crowdMicros, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AgentsFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same agents on a bare DetourCrowd: its update alone, with the same settings.
void BM_RawCrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto mesh = engine::NavMeshBuilder::Build(DemoCityInput(), {});
    const auto points = SidewalkPoints(*mesh, 4096, 7);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(n, 2.0f, mesh->impl().nav);
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float ext[3] = {2, 2, 2};
    auto target = [&](int idx, const Vector3& p) {
        dtPolyRef ref = 0;
        float near[3];
        mesh->impl().query->findNearestPoly(&p.x, ext, filter, &ref, near);
        crowd->requestMoveTarget(idx, ref, near);
    };
    for (int i = 0; i < n; ++i) {
        dtCrowdAgentParams p{};
        p.radius = 0.35f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 1.5f;
        p.collisionQueryRange = 0.35f * 12.0f;
        p.pathOptimizationRange = 0.35f * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        const int idx = crowd->addAgent(&points[static_cast<size_t>(i)].x, &p);
        target(idx, points[static_cast<size_t>(i + n) % points.size()]);
    }
    for (int k = 0; k < 30; ++k) crowd->update(1.0f / 60.0f, nullptr);
    size_t next = static_cast<size_t>(2 * n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist(ag->npos, ag->targetPos) < 0.5f)
                target(i, points[next++ % points.size()]);
        }
        state.ResumeTiming();
        crowd->update(1.0f / 60.0f, nullptr);
    }
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawCrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
