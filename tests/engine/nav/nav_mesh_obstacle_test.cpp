/*
 * Checks that obstacles change a baked ground mesh: a carving one cuts a hole that paths go round,
 * and one with carving off is left to the agents' own steering. Each test bakes the flat ground,
 * puts a box in the way and steps time, because a box added after the bake carves once it has
 * stood still for a while. Results are read through path queries, point sampling near the box, or
 * the track of a walking agent.
 */
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "nav_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshPath;
using engine::Vector3;
namespace math = engine::math;

// The widest sideways step of the path from the line z = 0.
float Detour(const NavMeshPath& p) {
    // The paths measured here run between points on z = 0, so a straight one gives 0, as does a
    // path without corners.
    float d = 0;
    for (const auto& c : p.corners) d = std::max(d, std::abs(c.z));
    return d;
}

// The size is the full extent of the box: {2, 2, 12} at the origin covers x -1..1 and z -6..6.
// Carving is left at its default, which these tests rely on being on.
NavMeshObstacle& Wall(engine::testing::World& w, const Vector3& at, const Vector3& size) {
    auto& o = w.Create("Wall");
    o.transform().SetPosition(at);
    auto& ob = o.AddComponent<NavMeshObstacle>();
    ob.size = size;
    return ob;
}

TEST(NavMeshObstacle, CarvingReroutesPathsUntilDestroyed) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    // Two corners are the start and the end, hence a straight line.
    EXPECT_EQ(path.corners.size(), 2u);

    NavMeshObstacle& wall = Wall(w, {0, 1, 0}, {2, 2, 12});
    w.StepSeconds(0.25f);  // not yet stationary long enough
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    w.StepSeconds(0.5f);
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    // Start, two corners round one end of the wall, and the end.
    EXPECT_GE(path.corners.size(), 4u);
    // The wall ends at z = 6 and the agent radius adds 0.5; the bound of 6.4 allows for rounding
    // of the mesh.
    EXPECT_GT(Detour(path), 6.4f);  // round an end of the wall, an agent radius clear
    // A point inside the wall is off the mesh now.
    engine::NavMeshHit hit;
    // The hole reaches about 1.5 m from the centre along x, half the wall's width plus the radius,
    // so a 1 m search finds no mesh.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));

    engine::Destroy(wall.object());
    w.StepFrames(2);
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavMeshObstacle, MovedObstacleCarvesWhereItComesToRest) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshObstacle& box = Wall(w, {0, 1, 0}, {2, 2, 2});
    w.StepSeconds(1.0f);
    engine::NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    box.transform().SetPosition({8, 1, 8});
    // The box has to rest again at its new place before it carves there, and the old hole must be
    // closed by then.
    w.StepSeconds(1.0f);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({8, 0, 8}, hit, 0.5f, NavMesh::AllAreas));
    // Disabling the component gives the ground back.
    box.SetEnabled(false);
    // Giving ground back needs no resting time, so one frame is enough.
    w.StepFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({8, 0, 8}, hit, 0.5f, NavMesh::AllAreas));
}

TEST(NavMeshObstacle, PresentAtBakeIsCarvedAtOnce) {
    engine::testing::World w;
    Wall(w, {0, 1, 0}, {2, 2, 12});
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshPath path;
    // No time is stepped after the bake, so the wait for a resting obstacle plays no part here.
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GT(Detour(path), 6.4f);
}

TEST(NavMeshObstacle, WalkingAgentGoesRoundAWallThatAppears) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    auto& o = w.Create("Walker");
    o.transform().SetPosition({-15, 0, 0});
    auto& a = o.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(a.SetDestination({15, 0, 0}));
    w.StepSeconds(0.5f);
    // Appears when the agent already has a straight path and is still some 13 m away, which leaves
    // time for the carving and a new path.
    Wall(w, {0, 1, 0}, {2, 2, 12});
    bool entered = false;
    for (int i = 0; i < 60 * 20; ++i) {
        w.StepFrames(1);
        const Vector3 p = a.transform().position();
        // Tests the wall's own footprint without the agent radius, and remembers an entry in any
        // frame of the 20 s.
        if (std::abs(p.x) < 1.0f && std::abs(p.z) < 6.0f) entered = true;
    }
    EXPECT_FALSE(entered);
    EXPECT_LT(math::Distance(a.transform().position(), {15, 0, 0}), 0.2f);
}

TEST(NavMeshObstacle, WithoutCarvingAgentsSteerRoundIt) {
    engine::testing::World w;
    ASSERT_TRUE(navtest::BakeGround(w));
    NavMeshObstacle& post = Wall(w, {0, 1, 0}, {1, 2, 1});
    post.carving = false;
    auto& o = w.Create("Walker");
    // Slightly off the post's centre line, so the approach is not exactly head-on.
    o.transform().SetPosition({-10, 0, 0.1f});
    auto& a = o.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(a.SetDestination({10, 0, 0.1f}));
    float closest = math::Infinity;
    for (int i = 0; i < 60 * 10; ++i) {
        w.StepFrames(1);
        const Vector3 p = a.transform().position();
        // The post stands at the origin, so this is the distance to its centre. Touching a flat
        // side would be 1.0 m; the 0.8 checked below leaves some tolerance.
        closest = std::min(closest, std::hypot(p.x, p.z));
    }
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);  // paths ignore it
    EXPECT_GT(closest, 0.8f);            // the walker keeps clear of it (post 0.5 + agent 0.5)
    EXPECT_LT(math::Distance(a.transform().position(), {10, 0, 0.1f}), 0.3f);
}

}  // namespace
