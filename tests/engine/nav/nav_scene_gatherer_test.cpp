#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/static_box_set.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::Vector3;
namespace math = engine::math;

// Position is the box's centre and size its full extent. The collider is returned so that a caller
// can turn it into a trigger or reach its object to add a body.
engine::BoxCollider& Box(engine::Scene& s, const std::string& name, const Vector3& at, const Vector3& size, int area) {
    auto& o = s.CreateObject(name);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.SetSize(size);
    c.navArea = area;
    return c;
}

// A 40 m ground, the L-shaped block of two solid boxes, and things that must not block: a
// trigger and a box on a body across the open ground east of the L.
void BuildYard(engine::Scene& s) {
    // Centre y -0.5 and height 1 put the surface at y 0, with x and z from -20 to 20.
    Box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}, NavArea::Walkable);
    // Covers x -6..6, z -2..2. BarNorth covers x 2..6, z 2..10, so the two meet at z 2 and leave
    // no gap to slip through.
    Box(s, "BarWest", {0, 1.5f, 0}, {12, 3, 4}, NavArea::NotWalkable);
    Box(s, "BarNorth", {4, 1.5f, 6}, {4, 3, 8}, NavArea::NotWalkable);
    Box(s, "Trigger", {12, 1, 0}, {2, 2, 30}, NavArea::NotWalkable).SetIsTrigger(true);
    auto& crate = Box(s, "Crate", {15, 1, 0}, {2, 2, 30}, NavArea::NotWalkable);
    crate.object().AddComponent<engine::Rigidbody>().SetIsKinematic(true);
}

// Measures how far a path strays from the line z = 0, so it suits paths that start and end there.
// Corners suffice: on a straight piece |z| is largest at one end.
float Detour(const NavMeshPath& p) {
    float d = 0;
    for (const auto& c : p.corners) d = std::max(d, std::abs(c.z));
    return d;
}

TEST(NavSceneGatherer, SceneLoadBakesFromWalkableAndSolidColliders) {
    engine::testing::World w;
    w.engine().Get<engine::NavigationService>();
    w.engine().AddScene(0, "Yard", BuildYard);
    w.engine().LoadNow(0);
    EXPECT_EQ(w.log().Count("Navigation mesh baked"), 1);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 6}, {0, 0, -6}, NavMesh::AllAreas, path));
    ASSERT_GE(path.corners.size(), 4u);
    // The first and last corners are the given ends at x 0, so only the turns between them are
    // held to the west side.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_LT(path.corners[i].x, -6.0f);
    // Nothing on a roof, the trigger and the body stand in nobody's way.
    engine::NavMeshHit hit;
    // The point is on the bar's roof (1.5 + 1.5 = 3 m), so a walkable roof would be the nearest
    // answer.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3, 0}, hit, 10, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    // The line crosses the trigger (x 11..13) and the crate (x 14..16). Two corners mean it runs
    // straight through both.
    ASSERT_TRUE(NavMesh::CalculatePath({9, 0, 0}, {18, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavSceneGatherer, EachLoadPlacesItsAgentsOnceAndDropsTheOldScenesAgents) {
    engine::testing::World w;
    auto& nav = w.engine().Get<engine::NavigationService>();
    w.engine().AddScene(0, "Yard", [](engine::Scene& s) {
        BuildYard(s);
        for (int i = 0; i < 3; ++i) {
            auto& o = s.CreateObject("Walker");
            o.transform().SetPosition({-15.0f + 3.0f * static_cast<float>(i), 0, -15});
            o.AddComponent<engine::NavMeshAgent>();
        }
    });
    w.engine().LoadNow(0);
    EXPECT_EQ(w.log().Count("Navigation mesh baked"), 1);  // the first agent baked it; the load did not again
    EXPECT_EQ(nav.activeAgentCount(), 3);
    w.engine().LoadNow(0);
    // The same geometry again: the mesh of the first load is reused, not baked anew.
    EXPECT_EQ(w.log().Count("Navigation mesh baked"), 1);
    EXPECT_EQ(w.log().Count("Navigation mesh reused"), 1);
    EXPECT_EQ(nav.activeAgentCount(), 3);
    w.StepSeconds(0.5f);
    auto* walker = engine::FindObjectOfType<engine::NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->SetDestination({15, 0, -15}));
}

// A load reuses the last bake only for the very same input: moved geometry bakes anew, and a
// mesh carved while its scene ran comes back as baked.
TEST(NavSceneGatherer, ALoadReusesTheMeshOfTheSameGeometryOnly) {
    engine::testing::World w;
    auto& nav = w.engine().Get<engine::NavigationService>();
    float barX = 0;
    w.engine().AddScene(0, "Yard", [&barX](engine::Scene& s) {
        BuildYard(s);
        Box(s, "Bar", {barX, 1.5f, -12}, {4, 3, 4}, NavArea::NotWalkable);
    });
    w.engine().LoadNow(0);
    const int polygons = nav.mesh()->polygonCount();
    NavMeshPath first;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, -12}, {15, 0, -12}, NavMesh::AllAreas, first));
    // Carve the running mesh: a tile rebuilt without the ground under the bar's west side.
    ASSERT_TRUE(nav.mesh()->RebuildTile(0, 0, {engine::NavVolume{.center = {-10, 1, -12}, .halfExtents = {3, 2, 3}}}));

    w.engine().LoadNow(0);
    EXPECT_EQ(w.log().Count("Navigation mesh baked"), 1);
    EXPECT_EQ(w.log().Count("Navigation mesh reused"), 1);
    EXPECT_EQ(nav.mesh()->polygonCount(), polygons);
    NavMeshPath again;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, -12}, {15, 0, -12}, NavMesh::AllAreas, again));
    EXPECT_EQ(again.corners, first.corners);

    barX = 6;  // the geometry differs: a bake of its own
    w.engine().LoadNow(0);
    EXPECT_EQ(w.log().Count("Navigation mesh baked"), 2);
    EXPECT_EQ(w.log().Count("Navigation mesh reused"), 1);
    engine::NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0, -12}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -12}, hit, 0.5f, NavMesh::AllAreas));
}

TEST(NavSceneGatherer, TestScenesBakeOnFirstUse) {
    engine::testing::World w;
    Box(w.scene(), "Ground", {0, -0.5f, 0}, {40, 1, 40}, NavArea::Walkable);
    auto& set = w.Create("Roads").AddComponent<engine::StaticBoxSet>();
    set.AddBox({0, -0.49f, 0}, {6, 1, 40});
    // Set after AddBox, yet still in time, as the bake waits for the first query below.
    set.navArea = NavArea::Road;
    auto& pole = w.Create("Pole");
    pole.transform().SetPosition({-10, 1, 0});
    // Neither the pole nor the ball sets navArea, so this also checks that a collider's default
    // area blocks.
    pole.AddComponent<engine::CapsuleCollider>().SetRadius(1.0f);
    auto& ball = w.Create("Ball");
    ball.transform().SetPosition({10, 1, 0});
    ball.AddComponent<engine::SphereCollider>().SetRadius(1.0f);

    engine::NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 5}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, NavArea::Mask(NavArea::Road));
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 0, 0}, hit, 1, NavMesh::AllAreas));  // under the pole
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 0}, hit, 1, NavMesh::AllAreas));   // under the ball
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {-5, 0, 0}, NavMesh::AllAreas, path));
    // The pole's radius of 1 m plus the 0.5 m agent radius asks for about 1.5 m of clearance; 1.4
    // leaves some slack.
    EXPECT_GT(Detour(path), 1.4f);
}

}  // namespace
