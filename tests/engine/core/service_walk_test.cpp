// A service hook that creates another service (first use of an SDK from a click or a callback)
// must not disturb the walk over the services.
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {
struct Late : engine::Service {
    int frames = 0;
    void OnEndOfFrame() override { ++frames; }
};
struct Spawner : engine::Service {
    int created = 0;
    void OnInput() override {
        // Enough new services to force the vector to reallocate during the walk.
        auto& e = engine::Engine::current();
        if (created++ == 0) {
            e.Get<Late>();
            e.Get<Padding<1>>(); e.Get<Padding<2>>(); e.Get<Padding<3>>(); e.Get<Padding<4>>();
            e.Get<Padding<5>>(); e.Get<Padding<6>>(); e.Get<Padding<7>>(); e.Get<Padding<8>>();
        }
    }
    template <int N>
    struct Padding : engine::Service {};
};
}  // namespace

TEST(ServiceWalk, ServiceCreatedInsideAHookJoinsTheSameFrame) {
    engine::testing::World w;
    w.engine().Get<Spawner>();
    w.StepFrames(2);
    ASSERT_NE(w.engine().Find<Late>(), nullptr);
    EXPECT_EQ(w.engine().Find<Late>()->frames, 2);
}
