/*
 * Checks DynamicArrowPath, which lays arrows at even spacing along the nav mesh path from a start
 * transform to a target. Most tests bake a flat ground, announce a player through
 * PunchController's static event, set a target and step a frame, after which the trail has been
 * remade. The start moves with the player announcement and with GameManager's vehicle entry and
 * exit events. Those events are not replayed, so the component must have subscribed before one is
 * raised.
 */
#include "content/gameplay_rig.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/testing/world.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/game_manager.h"
#include "player/player_detector_.h"
#include "player/punch_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

// The build function adds nothing, since these tests look only at the arrows' transforms and
// active flags.
engine::Prefab ArrowPrefab() { return {"Arrow", [](engine::Object&) {}}; }

// A flat walkable square of 40 m centred on the origin, optionally with a solid wall across
// x = 10 from z = -20 to z = 6, so a path to the far side bends round its north end.
bool BakeGround(bool wall = false) {
    engine::NavBuildInput in;
    // Boxes are given as centre and half extents, so this one reaches from -20 to 20 on x and z
    // with its top at y = 0.
    in.AddBox({0, -0.5f, 0}, {20, 0.5f, 20}, engine::math::Identity(), 0);
    // Spans x from 9 to 11, y from 0 to 3 and z from -20 to 6, leaving the gap at the north end as
    // the only way past.
    if (wall) in.AddBox({10, 1.5f, -7}, {1, 1.5f, 13}, engine::math::Identity(), -1);
    return engine::NavMesh::Bake(in);
}

// Distance on the ground plane; height is ignored so that a small offset of the baked surface
// cannot upset the checks.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The arrow component, a player and a target on a baked ground. The player is announced the
// way a live model announces itself.
struct ArrowFixture {
    engine::testing::World w;
    engine::Ref<DynamicArrowPath> arrow;
    engine::Ref<engine::Object> player, target;

    explicit ArrowFixture(bool wall = false) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(BakeGround(wall));
        w.Build([&](engine::Scene& s) {
            engine::Object& o = s.CreateObject("GuideArrow");
            arrow = &o.AddComponent<DynamicArrowPath>();
            arrow->arrowPrefab = ArrowPrefab();
            player = &s.CreateObject("Player");
            target = &s.CreateObject("Target");
        });
        // One frame lets the component start and subscribe. Raising the announcement earlier would
        // leave the trail without a start.
        w.StepFrames(1);
        PunchController::OnPlayerEnable.raise(player->transform(), 1);
    }
    // Skips empty and hidden entries but keeps the list's order, so index 0 is the arrow nearest
    // the start. The raw pointers hold only until the trail shrinks and destroys its surplus.
    std::vector<engine::Object*> Active() const {
        std::vector<engine::Object*> out;
        for (auto& a : arrow->arrowObjects())
            if (a && a->activeSelf()) out.push_back(a.get());
        return out;
    }
};

TEST(DynamicArrowPath, ArrowPointsPerLeg) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        float spacing;
        std::vector<Vector3> expected;
    };
    // Each leg gets points at whole multiples of the spacing from its own first corner, and the
    // remainder is not carried over. In the case with two 3 m legs, the 1 m left after x = 2 is
    // dropped, so the second leg's arrow stands at z = 2, not z = 1.
    const Case cases[] = {
        {"5 m straight", {{0, 0, 0}, {5, 0, 0}}, 2.0f, {{2, 0, 0}, {4, 0, 0}}},
        {"6 m: the end corner gets one", {{0, 0, 0}, {6, 0, 0}}, 2.0f, {{2, 0, 0}, {4, 0, 0}, {6, 0, 0}}},
        {"legs of 3 and 3 count afresh", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}, 2.0f, {{2, 0, 0}, {3, 0, 2}}},
        {"short leg has none", {{0, 0, 0}, {1.9f, 0, 0}}, 2.0f, {}},
        {"zero leg has none", {{1, 0, 1}, {1, 0, 1}}, 2.0f, {}},
        {"one corner", {{0, 0, 0}}, 2.0f, {}},
        {"zero spacing", {{0, 0, 0}, {5, 0, 0}}, 0.0f, {}},
        {"negative spacing", {{0, 0, 0}, {5, 0, 0}}, -2.0f, {}},
        {"NaN spacing", {{0, 0, 0}, {5, 0, 0}}, std::nanf(""), {}},
    };
    // Shared by all the cases, so ArrowPoints must empty it first; otherwise those expecting no
    // points would still hold earlier ones.
    std::vector<Vector3> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicArrowPath::ArrowPoints(c.corners, c.spacing, out);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_LT(engine::math::Distance(out[i], c.expected[i]), 1e-4f);
    }
    // A spacing far too fine for the path is bounded instead of flooding the scene.
    DynamicArrowPath::ArrowPoints({{0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}}, 1e-6f, out);
    // 2000 m at this spacing would ask for about two billion points; the cap covers the whole
    // path, not each leg.
    EXPECT_EQ(static_cast<int>(out.size()), DynamicArrowPath::kMaxArrows);
}

TEST(DynamicArrowPath, StraightTrailOnTheNavMesh) {
    ArrowFixture f;
    // At the default spacing of 2 m, a 5 m path gives arrows at 2 and 4.
    f.target->transform().SetPosition({5, 0, 0});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    auto active = f.Active();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_NEAR(Flat(active[0]->transform().position(), {0, 0, 0}), 2.0f, 0.05f);
    EXPECT_NEAR(Flat(active[1]->transform().position(), {0, 0, 0}), 4.0f, 0.05f);
    for (engine::Object* a : active) {
        EXPECT_EQ(a->transform().parent(), &f.arrow->transform());
        EXPECT_GT(a->transform().forward().x, 0.99f);  // points on toward the target
    }

    // Farther away: more arrows, the first ones kept as the same objects.
    engine::Object* first = active[0];
    // UpdateTarget is not called again: the trail reads the target's position every frame. Nine
    // metres give arrows at 2, 4, 6 and 8.
    f.target->transform().SetPosition({9, 0, 0});
    f.w.StepFrames(1);
    active = f.Active();
    ASSERT_EQ(active.size(), 4u);
    EXPECT_EQ(active[0], first);
    EXPECT_NEAR(Flat(active[3]->transform().position(), {0, 0, 0}), 8.0f, 0.05f);

    // Closer: the surplus is destroyed, not kept.
    f.target->transform().SetPosition({3, 0, 0});
    f.w.StepFrames(1);
    // The list itself shrinks to the single arrow that fits in 3 m, and the survivor is the
    // original first object.
    EXPECT_EQ(f.arrow->arrowObjects().size(), 1u);
    EXPECT_EQ(f.arrow->arrowObjects()[0].get(), first);
}

TEST(DynamicArrowPath, TrailBendsRoundAWall) {
    ArrowFixture f(true);
    f.target->transform().SetPosition({16, 0, 0});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath({0, 0, 0}, {16, 0, 0}, engine::NavMesh::AllAreas, path));
    // More than two corners proves that the path really bends; a straight one would make the
    // checks below meaningless.
    ASSERT_GT(path.corners.size(), 2u);
    std::vector<Vector3> points;
    // Feeding the same path through ArrowPoints gives the expected positions, so this test checks
    // that the component places its arrows there.
    DynamicArrowPath::ArrowPoints(path.corners, 2.0f, points);
    auto active = f.Active();
    ASSERT_EQ(active.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_LT(engine::math::Distance(active[i]->transform().position(), points[i]), 1e-3f);
        EXPECT_FALSE(std::abs(points[i].x - 10) < 1.0f && points[i].z < 6.0f) << "arrow inside the wall";
    }
    // The last arrow looks at the target.
    const Vector3 toTarget = engine::math::Normalized(f.target->transform().position() - active.back()->transform().position());
    // The last arrow has no successor to face, so it turns to the target; a dot product above 0.9
    // allows about 26 degrees of error.
    EXPECT_GT(glm::dot(active.back()->transform().forward(), toTarget), 0.9f);
}

TEST(DynamicArrowPath, AutoClearDropsTheTargetOnArrival) {
    for (bool autoClear : {true, false}) {
        SCOPED_TRACE(autoClear ? "auto-clear" : "no auto-clear");
        ArrowFixture f;
        f.target->transform().SetPosition({8, 0, 0});
        f.arrow->UpdateTarget(&f.target->transform(), autoClear);
        f.w.StepFrames(1);
        EXPECT_EQ(f.Active().size(), 4u);
        // Only 1.5 m remain, which is less than one spacing, so the trail empties in both rounds.
        f.player->transform().SetPosition({6.5f, 0, 0});
        f.w.StepFrames(1);
        EXPECT_TRUE(f.Active().empty());
        // Arrival forgets the target only when auto-clear was asked for.
        EXPECT_EQ(static_cast<bool>(f.arrow->target), !autoClear);
        // Walking away again brings the trail back only while the target is kept.
        f.player->transform().SetPosition({0, 0, 0});
        f.w.StepFrames(1);
        EXPECT_EQ(f.Active().size(), autoClear ? 0u : 4u);
        // False in both rounds: arrival resets the flag in the first, and the second never set it.
        EXPECT_FALSE(f.arrow->autoClear());
    }
}

TEST(DynamicArrowPath, SameOrNullTarget) {
    ArrowFixture f;
    f.target->transform().SetPosition({0, 0, 7});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    auto before = f.Active();
    ASSERT_EQ(before.size(), 3u);
    const Vector3 p = before[1]->transform().position();
    // Naming the current target again must neither remake nor move the arrows.
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    EXPECT_EQ(f.Active(), before);
    EXPECT_LT(engine::math::Distance(before[1]->transform().position(), p), 1e-5f);

    f.arrow->UpdateTarget(nullptr, false);
    f.w.StepFrames(1);
    EXPECT_TRUE(f.Active().empty());
    // Losing the target only hides the arrows, unlike a shorter path, which destroys the surplus.
    EXPECT_EQ(f.arrow->arrowObjects().size(), 3u);  // hidden, kept
    // A new target shows the kept arrows at once, before the next frame re-makes them.
    f.arrow->UpdateTarget(&f.target->transform(), false);
    EXPECT_EQ(f.Active().size(), 3u);
}

TEST(DynamicArrowPath, NoPathKeepsTheTarget) {
    ArrowFixture f;
    f.target->transform().SetPosition({200, 0, 0});  // off the mesh
    // Auto-clear is on to show that an empty trail caused by a missing path does not count as
    // arrival; the target survives and the trail appears once it can be reached.
    f.arrow->UpdateTarget(&f.target->transform(), true);
    f.w.StepFrames(2);
    EXPECT_TRUE(f.Active().empty());
    EXPECT_TRUE(f.arrow->target);
    f.target->transform().SetPosition({5, 0, 0});
    f.w.StepFrames(1);
    EXPECT_EQ(f.Active().size(), 2u);
    // A destroyed target ends the trail without harm.
    engine::Destroy(*f.target);
    f.w.StepFrames(2);
    EXPECT_TRUE(f.Active().empty());
}

// Entering a vehicle makes it the start of the trail, and leaving restores the start used before,
// with no new player announcement.
TEST(DynamicArrowPath, FollowsVehicleEntryAndExit) {
    ArrowFixture f;
    engine::Ref<engine::Object> car = &engine::CreateObject("Car");
    car->transform().SetPosition({0, 0, -10});
    f.target->transform().SetPosition({0, 0, 5});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    EXPECT_EQ(f.Active().size(), 2u);
    GameManager::OnEnterVehicleAction.raise(car->transform());
    f.w.StepFrames(1);
    EXPECT_EQ(f.arrow->trailStart(), &car->transform());
    // From z = -10 to z = 5 arrows stand every 2 m up to 14, which makes seven.
    EXPECT_EQ(f.Active().size(), 7u);  // 15 m from the car
    GameManager::OnExitVehicleAction.raise();
    f.w.StepFrames(1);
    EXPECT_EQ(f.arrow->trailStart(), &f.player->transform());
    EXPECT_EQ(f.Active().size(), 2u);
}

TEST(DynamicArrowPath, ExitWithoutEntryLeavesNoStart) {
    ArrowFixture f;
    GameManager::OnExitVehicleAction.raise();
    f.target->transform().SetPosition({0, 0, 5});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(1);
    // Exit puts back the start saved on entry. With no entry nothing was saved, so even the
    // announced player is lost as the start.
    EXPECT_EQ(f.arrow->trailStart(), nullptr);
    EXPECT_TRUE(f.Active().empty());
    // The next announcement gives the trail its start again.
    PunchController::OnPlayerEnable.raise(f.player->transform(), 0);
    f.w.StepFrames(1);
    EXPECT_EQ(f.Active().size(), 2u);
}

TEST(DynamicArrowPath, UnsubscribesWhenDestroyed) {
    ArrowFixture f;
    // The events are static and outlive the component, so a listener left behind would call into a
    // destroyed object. Counts are compared with those taken beforehand because other listeners
    // may exist.
    const int punch = PunchController::OnPlayerEnable.listenerCount();
    const int enter = GameManager::OnEnterVehicleAction.listenerCount();
    const int exit = GameManager::OnExitVehicleAction.listenerCount();
    engine::Destroy(f.arrow->object());
    f.w.StepFrames(1);
    EXPECT_EQ(PunchController::OnPlayerEnable.listenerCount(), punch - 1);
    EXPECT_EQ(GameManager::OnEnterVehicleAction.listenerCount(), enter - 1);
    EXPECT_EQ(GameManager::OnExitVehicleAction.listenerCount(), exit - 1);
}

TEST(DynamicArrowPath, TakesTheLivePlayerInTheGameplayRig) {
    engine::testing::World w;
    ASSERT_TRUE(BakeGround());
    content::GameplayRig rig;
    engine::Ref<DynamicArrowPath> arrow;
    w.Build([&](engine::Scene& s) {
        // Nothing is raised by hand here. The arrow is in the scene before the first frame, so it
        // can hear the rig's live model announce itself.
        arrow = &s.CreateObject("GuideArrow").AddComponent<DynamicArrowPath>();
        arrow->arrowPrefab = ArrowPrefab();
        rig = content::BuildGameplayRig(s);
    });
    w.StepFrames(2);
    EXPECT_EQ(DynamicArrowPath::Instance.get(), arrow.get());
    ASSERT_NE(arrow->trailStart(), nullptr);
    EXPECT_EQ(arrow->trailStart(), GameManager::instance->player.get());
}

TEST(DynamicArrowPath, FallsBackToThePlayerProxy) {
    engine::testing::World w;
    ASSERT_TRUE(BakeGround());
    engine::Ref<engine::Object> model;
    engine::Ref<DynamicArrowPath> arrow;
    w.Build([&](engine::Scene& s) {
        model = &s.CreateObject("Model");
        // No player is announced in this scene, so the start comes from the detector's target: the
        // model's transform, not the detector's own.
        s.CreateObject("PlayerDetector").AddComponent<PlayerDetector_>().target = &model->transform();
        arrow = &s.CreateObject("GuideArrow").AddComponent<DynamicArrowPath>();
    });
    w.StepFrames(1);
    EXPECT_EQ(arrow->trailStart(), &model->transform());
}

TEST(DynamicArrowPath, NoTemplateMakesNoArrows) {
    ArrowFixture f;
    // With an empty prefab the trail has nothing to copy, so a reachable target yields a warning
    // and an empty list instead of a failure.
    f.arrow->arrowPrefab = {};
    f.target->transform().SetPosition({6, 0, 0});
    f.arrow->UpdateTarget(&f.target->transform(), false);
    f.w.StepFrames(3);
    EXPECT_TRUE(f.arrow->arrowObjects().empty());
    EXPECT_TRUE(f.w.log().Contains("no arrow template"));
}

}  // namespace
