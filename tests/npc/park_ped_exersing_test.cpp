// The park exerciser on the real engine: exercising, a hit that sends it walking, its route
// orders, the tick and the turning toward its walk.
#include "npc_fixture.h"

#include "engine/anim/animator.h"
#include "npc/npc_driver.h"
#include "npc/park_ped_exersing.h"

#include <gtest/gtest.h>

#include <algorithm>

using npctest::Fixture;
using npctest::Vector3;

namespace {

// The object must carry the component, as the pointer is dereferenced without a check.
ParkPedExersing& Ped(engine::Object& o) { return *o.GetComponent<ParkPedExersing>(); }

// An empty route is allowed and leaves the NPC without waypoints; with exercise false it starts on
// its route at once.
content::NpcOptions Exerciser(std::vector<Vector3> route, bool exercise = true) {
    return {.name = "Jogger", .kind = content::NpcKind::Exerciser, .route = std::move(route), .exercise = exercise,
            .exerciseIndex = 3, .tickInterval = 0.5f};
}

// The hit must switch from exercise to patrol inside TakeDamage itself: the flags and the trigger
// count are read before another frame runs.
TEST(ParkPed, HitStopsTheExerciseAndSendsItWalking) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc(Exerciser({{0, 0, 8}, {8, 0, 8}, {8, 0, 0}}));
    ParkPedExersing& ped = Ped(npc);
    auto& anim = *npc.GetComponent<engine::Animator>();
    auto& agent = *npc.GetComponent<engine::NavMeshAgent>();
    f.w.StepSeconds(1.0f);
    EXPECT_TRUE(anim.GetBool("PlayAction"));
    EXPECT_EQ(anim.GetFloat("ActionIndex"), 3.0f);
    EXPECT_FALSE(ped.isPatrolling());
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(engine::math::Magnitude(npc.transform().position()), 0.2f) << "exercising on the spot";

    ped.TakeDamage(25.0f);
    EXPECT_FALSE(anim.GetBool("PlayAction"));
    EXPECT_EQ(anim.triggerCount("hit"), 1);
    EXPECT_TRUE(ped.isPatrolling());
    int furthest = 0;
    float fastest = 0.0f;
    // The condition returns false each time, so StepUntil serves as a per-frame sampler over the
    // full 12 s and its result is ignored. Maxima are kept because the speed varies and the index
    // wraps back to 0 after the last waypoint.
    f.StepUntil(
        [&] {
            furthest = std::max(furthest, ped.currentIndex());
            fastest = std::max(fastest, anim.GetFloat("Speed"));
            return false;
        },
        12.0f);
    EXPECT_EQ(furthest, 2) << "walks its route from the current waypoint";
    EXPECT_GT(fastest, 3.0f) << "the feed shows the walk";

    // Switching the component off and on starts the exercise again and ends the patrol, both
    // within these two calls.
    ped.SetEnabled(false);
    ped.SetEnabled(true);
    EXPECT_TRUE(anim.GetBool("PlayAction")) << "exercises again only once enabled again";
    EXPECT_FALSE(ped.isPatrolling());
}

TEST(ParkPed, HitWithoutARouteLeavesItStanding) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc(Exerciser({}));
    f.w.StepSeconds(0.5f);
    EXPECT_TRUE(f.w.log().Contains(
        "[Jogger] ParkPedExersing: No waypoints set. NPC will stand still unless exercise enabled."));
    // With no waypoint to walk to, the hit still ends the exercise but must not start a patrol, so
    // both flags are false afterwards.
    Ped(npc).TakeDamage(10.0f);
    EXPECT_FALSE(npc.GetComponent<engine::Animator>()->GetBool("PlayAction"));
    EXPECT_FALSE(Ped(npc).isPatrolling());
    f.w.StepSeconds(2.0f);
    EXPECT_LT(engine::math::Magnitude(npc.transform().position()), 0.2f);
}

TEST(ParkPed, RouteOrderTable) {
    struct Case {
        int waypoints;
        bool followLoop;
        std::vector<int> expected;
    };
    // With followLoop true the route turns round at its ends, 0 1 2 1 0; with false it wraps from
    // the last waypoint to the first, 0 1 2 0. A single waypoint stays at index 0 either way,
    // which guards the step past the end.
    const Case cases[] = {
        {3, false, {1, 2, 0, 1, 2}},
        {3, true, {1, 2, 1, 0, 1, 2}},
        {1, false, {0, 0}},
        {1, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.waypoints << (c.followLoop ? " ping-pong" : " loop"));
        Fixture f;
        ParkPedExersing* ped = nullptr;
        // The ped is bare, with no ground and no agent added here, and the waypoints all stay
        // where they are created: the order must come from the index alone. The long tick interval
        // keeps its own ticks out of the hand-made calls.
        f.Build([&](engine::Scene& s) {
            ped = &s.CreateObject("Ped").AddComponent<ParkPedExersing>();
            ped->tickInterval = 1000.0f;
            ped->followLoop = c.followLoop;
            for (int i = 0; i < c.waypoints; ++i) ped->waypoints.emplace_back(s.CreateObject("WP").transform());
        });
        f.w.StepFrames(1);
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Each call stands for one arrival and moves the index one step; the start index 0 is
            // not recorded, so the lists for three waypoints begin with 1.
            ped->OnReachWaypoint();
            got.push_back(ped->currentIndex());
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ParkPed, TickIntervalAtOrBelowZeroBecomesOneSecond) {
    Fixture f;
    f.Ground();
    auto options = Exerciser({{0, 0, 5}});
    options.tickInterval = 0.0f;
    options.driver = true;  // the linked driver's state line marks every tick
    auto& npc = f.Npc(options);
    npc.GetComponent<NPC_Driver>()->canDriveCar = false;
    // The interval is already corrected when the build returns, before the first frame; a zero
    // left in place would give no usable spacing between ticks.
    EXPECT_EQ(Ped(npc).tickInterval, 1.0f);
    f.w.StepSeconds(1.0f);
    const int first = f.Logged("[Jogger] STATE =>");
    // Counting starts after the first second, so start-up lines drop out of the difference: 10 s
    // at one tick a second gives 10 lines.
    f.w.StepSeconds(10.0f);
    EXPECT_EQ(f.Logged("[Jogger] STATE =>") - first, 10);
}

TEST(ParkPed, TurnsTowardItsWalkButNotWhenCreeping) {
    for (float speed : {3.5f, 0.05f}) {
        SCOPED_TRACE(speed);
        Fixture f;
        f.Ground();
        auto& npc = f.Npc(Exerciser({{10, 0, 0}}, false));  // walking east from the start
        // The speed is set on both the ped and its agent before any frame runs, so neither keeps
        // the value from the build.
        Ped(npc).patrolSpeed = speed;
        npc.GetComponent<engine::NavMeshAgent>()->speed = speed;
        f.w.StepSeconds(1.5f);
        // Yaw 0 faces +Z (north) and 90 faces +X (east), where the only waypoint lies.
        const float yaw = npc.transform().eulerAngles().y;
        if (speed > 1.0f) {
            EXPECT_NEAR(yaw, 90.0f, 5.0f) << "faces east";
        } else {
            // Yaw wraps at 360, so a tiny turn to the left reads as 359.9 and not -0.1; both sides
            // of zero are accepted.
            EXPECT_TRUE(yaw < 1.0f || yaw > 359.0f) << "below 0.1 m/s it keeps facing north";
        }
        // The agent's own turning stays off at both speeds, so the turn seen above comes from the
        // ped and not from the agent.
        EXPECT_FALSE(npc.GetComponent<engine::NavMeshAgent>()->updateRotation);
    }
}

}  // namespace
