// Transform benchmarks: reading the world position and rotation of an unchanged object at a root
// and 10 levels deep (a chain of 10 parents, each offset, turned and scaled), timed in alternating
// batches within each iteration (thread CPU time); deep_over_root is the ratio of the two. BM_WorldPoseWrite moves
// the chain's root every time and reads the leaf: the cost of a change seen through the chain.
#include "bench/cpu_clock.h"
#include "engine/testing/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using engine::Vector3;

constexpr int kDepth = 10;
constexpr int kBatch = 20000;

struct Chain {
    engine::testing::World w;
    engine::Transform* root = nullptr;
    engine::Transform* leaf = nullptr;
    engine::Transform* lone = nullptr;

    Chain() {
        lone = &w.Create("Lone").transform();
        lone->SetPositionAndRotation({1, 2, 3}, engine::math::Euler(10, 20, 30));
        root = &w.Create("Level0").transform();
        engine::Transform* parent = root;
        for (int i = 1; i <= kDepth; ++i) {
            engine::Transform& t = w.Create("Level" + std::to_string(i), parent).transform();
            t.SetLocalPosition({0.5f, 1.0f, 0.25f * static_cast<float>(i)});
            t.SetLocalRotation(engine::math::Euler(3.0f * static_cast<float>(i), 7.0f, 0));
            t.SetLocalScale(Vector3(1.01f));
            parent = &t;
        }
        leaf = parent;
    }
};

double ReadBatch(const engine::Transform& t) {
    const double t0 = bench::ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) {
        Vector3 p = t.position();
        engine::Quaternion q = t.rotation();
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(q);
    }
    return (bench::ThreadSeconds() - t0) * 1e9;
}

void BM_WorldPoseRead(benchmark::State& state) {
    Chain c;
    double rootNs = 0, deepNs = 0;
    for (auto _ : state) {
        rootNs += ReadBatch(*c.lone);
        deepNs += ReadBatch(*c.leaf);
    }
    const double reads = static_cast<double>(state.iterations()) * kBatch;
    state.counters["root_ns"] = rootNs / reads;
    state.counters["deep_ns"] = deepNs / reads;
    state.counters["deep_over_root"] = rootNs > 0 ? deepNs / rootNs : 0;
}
BENCHMARK(BM_WorldPoseRead)->Unit(benchmark::kMicrosecond);

void BM_WorldPoseWrite(benchmark::State& state) {
    Chain c;
    float x = 0;
    for (auto _ : state) {
        c.root->SetPosition({x, 0, 0});
        x += 0.001f;
        Vector3 p = c.leaf->position();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_WorldPoseWrite)->Unit(benchmark::kNanosecond);

}  // namespace
