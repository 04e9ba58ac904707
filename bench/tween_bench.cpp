// Cost of one frame's tween update with many running tweens.
#include "engine/tween/tweening.h"

#include "engine/testing/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Float tweens through getter and setter, looping forever so none ends during the run.
void BM_FloatTweensPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::World w;
    auto& target = w.Create("Target");
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        engine::Tween::Float(target, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
    w.StepFrames(1);
    for (auto _ : state) {
        w.StepFrames(1);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloatTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Local moves and shortest-way rotations on 1,000 transforms (ten tweens each kind per five objects).
void BM_TransformTweensPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::World w;
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < 1000; ++i) transforms.push_back(&w.Create("T").transform());
    for (int i = 0; i < count; ++i) {
        engine::Transform& t = *transforms[static_cast<size_t>(i) % transforms.size()];
        if (i % 2 == 0) engine::tween::DOLocalMove(t, engine::Vector3(1, 2, 3), 3.0f).SetLoops(-1);
        else engine::tween::DOLocalRotate(t, engine::Vector3(0, 90, 0), 3.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    w.StepFrames(1);
    for (auto _ : state) w.StepFrames(1);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
