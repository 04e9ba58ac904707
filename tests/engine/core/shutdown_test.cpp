// Ending a run: a clean quit tears the scenes down before the services' last step (which saves
// what the teardown wrote); a kill skips that step.
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the tests of this process, so each test clears it before it builds a world.
std::vector<std::string> g_trace;

class TraceService : public engine::Service {
public:
    void OnShutdown() override { g_trace.push_back("service.OnShutdown"); }
};

class TraceComponent : public engine::Behaviour {
public:
    void OnDisable() override { g_trace.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(name() + ".OnDestroy"); }
};

}  // namespace

TEST(Shutdown, ACleanQuitTearsScenesDownBeforeTheServicesLastStep) {
    // Clearing comes before the world exists, so entries left by an earlier test's teardown cannot
    // leak into the comparison.
    g_trace.clear();
    engine::testing::World w;
    w.engine().Get<TraceService>();
    w.Create("scene").AddComponent<TraceComponent>();
    auto& survivor = w.Create("survivor");
    survivor.AddComponent<TraceComponent>();
    // Keeps this object out of the ordinary scene teardown; the expected trace has it torn down
    // after the scene object and still before the service.
    engine::DontDestroyOnLoad(survivor);
    w.StepFrames(1);
    w.engine().Shutdown();
    w.engine().Shutdown();  // twice is harmless
    // Comparing the whole list checks order and count together: a second round of hooks from the
    // repeated Shutdown would add entries and fail.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"scene.OnDisable", "scene.OnDestroy", "survivor.OnDisable",
                                                 "survivor.OnDestroy", "service.OnShutdown"}));
}

TEST(Shutdown, AKillTearsScenesDownWithoutTheServicesLastStep) {
    g_trace.clear();
    engine::testing::World w;
    w.engine().Get<TraceService>();
    w.Create("scene").AddComponent<TraceComponent>();
    w.StepFrames(1);
    w.RestartAfterKill();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"scene.OnDisable", "scene.OnDestroy"}));
    g_trace.clear();
    // The service is fetched again for the run that follows the kill. That run has no traced
    // objects, so a clean restart records the service's line alone.
    w.engine().Get<TraceService>();
    w.Restart();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"service.OnShutdown"}));
}
