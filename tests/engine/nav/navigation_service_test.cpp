/*
 * Drives the navigation service and its agents end to end: bake a mesh, put agents on it, replace
 * or clear the mesh, then step frames and look at where the agents stand. The order matters, as an
 * agent needs a mesh before it accepts a destination. Paths are also asked for directly through
 * the static NavMesh calls, which answer from the mesh baked last in the test's world.
 */
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "nav_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::Vector3;
namespace math = engine::math;

// The position is set before the component is added, so the agent joins the mesh at that spot.
// Callers give it a destination straight after, with no frame stepped between.
NavMeshAgent& MakeAgent(engine::testing::World& w, const std::string& name, const Vector3& at) {
    auto& o = w.Create(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
}

TEST(NavigationService, RebakeKeepsAgentsWhereTheyStandAndTheirDestinations) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshAgent& a = MakeAgent(w, "Walker", {-15, 0, 0});
    ASSERT_TRUE(a.SetDestination({15, 0, 0}));
    w.StepSeconds(1.0f);
    const Vector3 before = a.transform().position();

    // A block appears across the way: bake again.
    engine::NavBuildInput in;
    navtest::AddGround(in);
    // The block covers x -1 to 1 and z -8 to 8, so the straight way along z = 0 is shut and the
    // agent has to go round an end.
    navtest::AddBlock(in, -1, 1, -8, 8);
    ASSERT_TRUE(navtest::Nav(w).Bake(in));
    EXPECT_TRUE(a.isOnNavMesh());
    // No frame has run since `before` was read, so any shift here comes from the bake itself.
    EXPECT_LT(math::Distance(a.transform().position(), before), 0.05f);
    EXPECT_TRUE(math::Approximately(a.destination(), {15, 0, 0}, 0.01f));
    bool entered = false;
    // Looks after every one of the 1200 frames, as checking only the end position would miss an
    // agent that cut through the block.
    for (int i = 0; i < 60 * 20; ++i) {
        w.StepFrames(1);
        const Vector3 p = a.transform().position();
        entered = entered || (std::abs(p.x) < 1.0f && std::abs(p.z) < 8.0f);
    }
    EXPECT_FALSE(entered);
    EXPECT_LT(math::Distance(a.transform().position(), {15, 0, 0}), 0.2f);
}

TEST(NavigationService, ClearTakesEveryAgentOffTheMesh) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshAgent& a = MakeAgent(w, "Walker", {0, 0, 0});
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    navtest::Nav(w).Clear();
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    // Without a mesh a destination is refused, even the one accepted before the clear.
    EXPECT_FALSE(a.SetDestination({5, 0, 0}));
    w.StepFrames(3);  // nothing to step, nothing breaks
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    // A new bake puts it back.
    ASSERT_TRUE(navtest::BakeGround(w));
    // The same component is back on the mesh without being added again.
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST(NavigationService, ManyAgentsGrowTheSimulationAndKeepWalking) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Fifteen columns 2.5 m apart and ten rows 1.2 m apart. Agent 37 is column 7, row 2: x =
        // -18 + 17.5 = -0.5, z = -18 + 2.4 = -15.6, and it walks to z = -0.6.
        const float x = -18.0f + static_cast<float>(i % 15) * 2.5f, z = -18.0f + static_cast<float>(i / 15) * 1.2f;
        NavMeshAgent& a = MakeAgent(w, fmt::format("A{}", i), {x, 0, z});
        a.radius = 0.3f;
        ASSERT_TRUE(a.SetDestination({x, 0, z + 15.0f}));
        agents.push_back(&a);
    }
    EXPECT_EQ(navtest::Nav(w).activeAgentCount(), 150);
    w.StepSeconds(12.0f);
    int arrived = 0;
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        if (a->remainingDistance() < 1.0f) ++arrived;
    }
    EXPECT_GE(arrived, 140);  // a crowded column may leave a few jostling at the end
}

TEST(NavigationService, AreaCostsSteerPathsOffDearAreas) {
    engine::testing::World w;
    engine::NavBuildInput in;
    navtest::AddGround(in);
    // The sizes are half extents: the road reaches 1.5 m to each side of z = 0, and its top lies
    // at y = 0.01, just above the ground, so it decides the area there.
    in.AddBox({0, -0.49f, 0}, {20, 0.5f, 1.5f}, math::Identity(), NavArea::Road);  // a road along x
    ASSERT_TRUE(navtest::Nav(w).Bake(in));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    // The cost counts from the next path query on; the mesh isn't baked again.
    NavMesh::SetAreaCost(NavArea::Road, 20.0f);
    EXPECT_EQ(NavMesh::GetAreaCost(NavArea::Road), 20.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    float side = 0;
    for (const auto& c : path.corners) side = std::max(side, std::abs(c.z));
    EXPECT_GE(side, 1.5f);  // it leaves the road at once and walks beside it
    NavMesh::SetAreaCost(NavArea::Road, -1.0f);
    EXPECT_TRUE(w.log().Contains("area cost -1 for area 1 refused"));
}

TEST(NavigationService, SummaryNamesTheMesh) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    MakeAgent(w, "Walker", {0, 0, 0});
    std::vector<std::string> lines;
    w.engine().Summarize(lines);
    bool found = false;
    for (const auto& l : lines) found = found || l.find("Navigation:") != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_TRUE(w.log().Contains("Navigation mesh baked"));
}

}  // namespace
