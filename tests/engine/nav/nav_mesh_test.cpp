#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_data.h"
#include "nav_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;
namespace math = engine::math;

float PathLength(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) d += math::Distance(p.corners[i - 1], p.corners[i]);
    return d;
}

// True when any point of the path (sampled every 5 cm) lies inside [x0, x1] x [z0, z1].
bool PathEnters(const NavMeshPath& p, float x0, float x1, float z0, float z1) {
    for (size_t i = 1; i < p.corners.size(); ++i) {
        const Vector3 a = p.corners[i - 1], b = p.corners[i];
        const int steps = static_cast<int>(math::Distance(a, b) / 0.05f) + 1;
        for (int k = 0; k <= steps; ++k) {
            Vector3 q = math::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
            if (q.x > x0 && q.x < x1 && q.z > z0 && q.z < z1) return true;
        }
    }
    return false;
}

std::unique_ptr<engine::NavMeshData> BakeL() {
    engine::NavBuildInput in;
    navtest::AddGround(in);
    navtest::AddLBlock(in);
    return engine::NavMeshBuilder::Build(in, {});
}

TEST(NavMeshPath, AroundAnLShapedBlockGivesItsCorners) {
    auto mesh = BakeL();
    ASSERT_FALSE(mesh->empty());
    NavMeshPath path;
    const Vector3 from(0, 0, 6), to(0, 0, -6);
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMesh::AllAreas, 2.0f, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_TRUE(math::Approximately(path.corners.front(), from, 0.01f));
    EXPECT_TRUE(math::Approximately(path.corners.back(), to, 0.01f));

    // The way round is past the west end of the bar, an agent radius (0.5 m) clear of it: it
    // turns at both of the bar's west corners and never cuts through a block.
    const Vector3 westCorners[2] = {{-6.5f, 0, 2.5f}, {-6.5f, 0, -2.5f}};
    for (const Vector3& c : westCorners) {
        float nearest = math::Infinity;
        for (size_t i = 1; i + 1 < path.corners.size(); ++i) nearest = std::min(nearest, math::Distance(path.corners[i], c));
        EXPECT_LT(nearest, 0.6f) << "no turn near (" << c.x << ", " << c.z << ")";
    }
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_LT(path.corners[i].x, -6.0f);
        EXPECT_NEAR(path.corners[i].y, 0.0f, 0.05f);
    }
    EXPECT_FALSE(PathEnters(path, -6, 6, -2, 2));
    EXPECT_FALSE(PathEnters(path, 2, 6, 2, 10));
    const float shortest = 2.0f * std::hypot(6.5f, 3.5f) + 5.0f;  // start -> corner -> corner -> end
    EXPECT_NEAR(PathLength(path), shortest, shortest * 0.03f);
}

TEST(NavMeshPath, StraightPathHasTwoCornersOnTheFloor) {
    auto mesh = BakeL();
    NavMeshPath path;
    // Ends given a metre above the floor are snapped down onto it.
    ASSERT_TRUE(mesh->CalculatePath({-15, 1, -15}, {-15, 1, 5}, NavMesh::AllAreas, 2.0f, path));
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_TRUE(math::Approximately(path.corners[0], {-15, 0, -15}, 0.01f));
    EXPECT_TRUE(math::Approximately(path.corners[1], {-15, 0, 5}, 0.01f));
}

TEST(NavMeshPath, UnreachableEndGivesAPartialPathThatCounts) {
    engine::NavBuildInput in;
    in.AddBox({-10, -0.5f, 0}, {10, 0.5f, 10}, math::Identity(), NavArea::Walkable);  // x -20..0
    in.AddBox({15, -0.5f, 0}, {10, 0.5f, 10}, math::Identity(), NavArea::Walkable);   // x 5..25, apart
    auto mesh = engine::NavMeshBuilder::Build(in, {});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, 2.0f, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_TRUE(math::Approximately(path.corners.front(), {-10, 0, 0}, 0.01f));
    // Ends at the closest reachable point: the east edge of the first ground.
    EXPECT_GT(path.corners.back().x, -1.5f);
    EXPECT_LT(path.corners.back().x, 0.0f);
}

TEST(NavMeshPath, EndsOffTheMeshFail) {
    auto mesh = BakeL();
    struct Case {
        const char* what;
        Vector3 from, to;
        int mask;
    };
    const Case cases[] = {
        {"start far outside the ground", {0, 0, 60}, {0, 0, -6}, NavMesh::AllAreas},
        {"end far outside the ground", {0, 0, 6}, {60, 0, 0}, NavMesh::AllAreas},
        {"end inside a block, beyond the snap radius", {0, 0, 6}, {0, 0, 0}, NavMesh::AllAreas},
        {"end high above the floor", {0, 0, 6}, {-15, 5, 0}, NavMesh::AllAreas},
        {"no area in the mask", {0, 0, 6}, {0, 0, -6}, 0},
        {"only an area the mesh lacks", {0, 0, 6}, {0, 0, -6}, NavArea::Mask(NavArea::Road)},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        path.corners.push_back({1, 2, 3});
        EXPECT_FALSE(mesh->CalculatePath(c.from, c.to, c.mask, 2.0f, path)) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
    }
}

TEST(NavMeshPath, AreaMaskKeepsAgentsOffOtherAreas) {
    engine::NavBuildInput in;
    navtest::AddGround(in);
    // A road across the ground, its surface a centimetre above it.
    in.AddBox({0, -0.49f, 0}, {3, 0.5f, 20}, math::Identity(), NavArea::Road);
    auto mesh = engine::NavMeshBuilder::Build(in, {});

    engine::NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, NavArea::Mask(NavArea::Road));
    ASSERT_TRUE(mesh->SamplePosition({-10, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, NavArea::Mask(NavArea::Walkable));

    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, 2.0f, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, NavArea::Mask(NavArea::Walkable), 2.0f, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, -2.9f);
    // Starting on the road with a sidewalk-only mask: the start itself is off the allowed mesh.
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {10, 0, 0}, NavArea::Mask(NavArea::Walkable), 2.0f, path));
}

TEST(NavMeshSample, NearestPointWithinTheDistance) {
    auto mesh = BakeL();
    engine::NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({-10, 1, -10}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_TRUE(math::Approximately(hit.position, {-10, 0, -10}, 0.01f));
    EXPECT_NEAR(hit.distance, 1.0f, 0.01f);
    // 3 m beyond the ground's edge: out of reach at 2 m, found at 5 m on the edge.
    EXPECT_FALSE(mesh->SamplePosition({23, 0, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.distance, math::Infinity);
    ASSERT_TRUE(mesh->SamplePosition({23, 0, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_GT(hit.position.x, 18.5f);
    EXPECT_LT(hit.position.x, 20.0f);
}

TEST(NavMeshBake, NothingWalkableGivesAnEmptyMesh) {
    engine::NavBuildInput in;
    navtest::AddBlock(in, 0, 1, 0, 1);
    auto mesh = engine::NavMeshBuilder::Build(in, {});
    EXPECT_TRUE(mesh->empty());
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, 2.0f, path));
    engine::NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, hit, 100.0f, NavMesh::AllAreas));
}

TEST(NavMeshBake, SteepSlopesAndBlockRoofsAreNotWalkable) {
    engine::NavBuildInput in;
    navtest::AddGround(in);
    navtest::AddBlock(in, -5, 5, -5, 5);  // roof at 3 m
    // A ramp tilted 60 degrees, marked walkable: too steep all the same.
    in.AddBox({12, 2, 0}, {0.1f, 3, 3}, math::Euler(0, 0, 30), NavArea::Walkable);
    auto mesh = engine::NavMeshBuilder::Build(in, {});
    engine::NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 3, 0}, hit, 10.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);  // down on the ground beside the block, not on its roof
    EXPECT_GT(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 5.4f);
    ASSERT_TRUE(mesh->SamplePosition({12, 3, 0}, hit, 4.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
}

TEST(NavMeshStatic, QueriesGoThroughTheCurrentEngine) {
    engine::testing::World w;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 6}, {0, 0, -6}, NavMesh::AllAreas, path));  // nothing baked
    ASSERT_TRUE(navtest::BakeGround(w, true));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 6}, {0, 0, -6}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 4u);
    // The snap radius is a setting.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 6}, {0, 0, 0}, NavMesh::AllAreas, path));
    navtest::Nav(w).settings().snapRadius = 3.0f;
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, 6}, {0, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(NavMesh::GetAreaFromName("Road"), NavArea::Road);
    EXPECT_EQ(NavMesh::AreaMask(NavArea::Road), 2);
}

}  // namespace
