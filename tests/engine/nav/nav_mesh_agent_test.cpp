/*
 * Walks agents across a freshly baked ground and checks what callers can observe: positions,
 * velocities, path state, return values and log lines. Each test bakes the mesh first, then
 * creates its agents, because an agent is placed on the mesh when its component is added. A
 * command answers at once, but the path behind a new destination is only computed when the world
 * steps, so tests step at least one frame before reading it. The time limits leave slack over
 * distance divided by speed, and the tolerances absorb voxel rounding and acceleration.
 */
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "nav_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vector3;
namespace math = engine::math;

// The tail of the refusal message without the command's name, so a single search covers a refusal
// of any command that logs it.
constexpr const char* kInvalidAgent = "can only be called on an active agent that has been placed on a NavMesh";

// Distance on the ground plane. Height is dropped so that a small vertical offset from the mesh
// does not count as distance to a goal.
float Flat(const Vector3& a, const Vector3& b) { return math::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

// The bake runs in the constructor, so the mesh exists before a test can ask for an agent. It uses
// EXPECT_TRUE because gtest's ASSERT macros return from the function, which a constructor does not
// allow; a failed bake therefore marks the test failed but lets it run on.
struct AgentWorld {
    engine::testing::World w;
    explicit AgentWorld(bool lBlock = false) { EXPECT_TRUE(navtest::BakeGround(w, lBlock)); }
    // The position is set before the component is added, since the agent looks for the mesh from
    // where its object stands at that moment. Added first, it would be placed at the object's
    // initial position instead.
    NavMeshAgent& Agent(const std::string& name, const Vector3& at) {
        auto& o = w.Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
};

TEST(NavMeshAgent, WalksAtItsSpeedAndStopsAtItsStoppingDistance) {
    struct Case {
        float speed, stoppingDistance;
        bool autoBraking;
        float minLeft, maxLeft;  // final straight distance to the destination
    };
    // With braking the agent ends within 0.1 m of its stopping distance. Without it, slowing from
    // 3.5 m/s at 8 m/s^2 takes 3.5^2 / 16 = 0.77 m, so an agent that starts to stop 2 m out ends
    // about 1.2 m away, inside the 0.9 to 1.9 band.
    const Case cases[] = {
        {3.0f, 2.0f, true, 1.9f, 2.1f},
        {3.5f, 0.0f, true, 0.0f, 0.1f},
        {1.5f, 1.2f, true, 1.1f, 1.3f},
        // Without braking it only starts to stop at the stopping point, so it ends nearer.
        {3.5f, 2.0f, false, 0.9f, 1.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " stop " << c.stoppingDistance << " braking "
                                        << c.autoBraking);
        AgentWorld aw;
        NavMeshAgent& a = aw.Agent("Walker", {-15, 0, 0});
        a.speed = c.speed;
        a.stoppingDistance = c.stoppingDistance;
        a.autoBraking = c.autoBraking;
        const Vector3 goal(15, 0, 3);
        ASSERT_TRUE(a.SetDestination(goal));
        aw.w.StepSeconds(1.0f);  // up to speed
        const Vector3 p1 = a.transform().position();
        EXPECT_NEAR(math::Magnitude(a.velocity()), c.speed, c.speed * 0.05f);
        aw.w.StepSeconds(2.0f);
        EXPECT_NEAR(Flat(p1, a.transform().position()), 2.0f * c.speed, 2.0f * c.speed * 0.05f);
        // Long enough for the slowest case: the goal is about 30.1 m away, and 33 s at 1.5 m/s
        // would cover 49.5 m.
        aw.w.StepSeconds(30.0f);
        const float left = Flat(a.transform().position(), goal);
        EXPECT_GE(left, c.minLeft);
        EXPECT_LE(left, c.maxLeft);
        EXPECT_LT(math::Magnitude(a.velocity()), 0.05f);
        EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);
        // Arrival does not clear the path, so hasPath() cannot tell a caller that the walk is
        // over; remainingDistance() can.
        EXPECT_TRUE(a.hasPath());
        EXPECT_FALSE(a.pathPending());
        EXPECT_NEAR(a.remainingDistance(), left, 0.05f);
    }
}

TEST(NavMeshAgent, FollowsThePathAroundABlock) {
    AgentWorld aw(true);
    NavMeshAgent& a = aw.Agent("Walker", {0, 0, 6});
    // Lets the agent change direction at the corners almost at once, so that it stays close to the
    // path rather than drifting wide of it.
    a.acceleration = 100.0f;
    ASSERT_TRUE(a.SetDestination({0, 0, -6}));
    float minDistanceToBlock = math::Infinity;
    // Ten seconds at 60 frames per second. The route round the west end is about 19.8 m, under six
    // seconds at 3.5 m/s. The position is checked after every frame because cutting a corner would
    // show only briefly.
    for (int i = 0; i < 60 * 10; ++i) {
        aw.w.StepFrames(1);
        const Vector3 p = a.transform().position();
        // Distance outside the bar x -6..6, z -2..2 (negative inside).
        const float dx = std::max(std::abs(p.x) - 6.0f, 0.0f), dz = std::max(std::abs(p.z) - 2.0f, 0.0f);
        // Once set to -1 the value stays there, since every later distance is at least 0, so a
        // single frame inside the bar fails the test. Outside, a point at (-6.5, 2.5) gives dx =
        // dz = 0.5 and a clearance of 0.71 m.
        if (std::abs(p.x) < 6.0f && std::abs(p.z) < 2.0f) minDistanceToBlock = -1.0f;
        else minDistanceToBlock = std::min(minDistanceToBlock, std::hypot(dx, dz));
    }
    EXPECT_LT(Flat(a.transform().position(), {0, 0, -6}), 0.15f);
    // Never inside; the voxel mesh rounds wall corners, so at a corner the clearance is a little
    // under the agent's radius.
    EXPECT_GT(minDistanceToBlock, 0.2f) << minDistanceToBlock;
}

TEST(NavMeshAgent, SetDestinationOffTheMeshFailsAndKeepsThePath) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {0, 0, 0});
    EXPECT_FALSE(a.SetDestination({0, 0, 40}));   // 20 m beyond the ground
    EXPECT_FALSE(a.SetDestination({0, 10, 0}));   // far above it
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    // With no destination accepted, destination() reads as the agent's own position.
    EXPECT_TRUE(math::Approximately(a.destination(), a.transform().position(), 1e-3f));

    // Within the snap radius of the edge: projected onto the mesh.
    ASSERT_TRUE(a.SetDestination({0, 0, 21.0f}));
    // The ground ends at z = 20 and the mesh stops short of that by about the agent's radius, so
    // the projected point lies a little inside the edge.
    EXPECT_LT(a.destination().z, 20.0f);
    EXPECT_GT(a.destination().z, 18.5f);
    // The path has to be computed before the next refusal, or there would be none to keep.
    aw.w.StepFrames(2);
    EXPECT_TRUE(a.hasPath());
    const Vector3 kept = a.destination();
    EXPECT_FALSE(a.SetDestination({50, 0, 0}));
    EXPECT_TRUE(math::Approximately(a.destination(), kept, 1e-4f));
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(aw.w.log().Contains(kInvalidAgent));  // a valid agent, only a bad point
}

TEST(NavMeshAgent, DisabledInactiveAndOffMeshAgentsIgnoreCommands) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {0, 0, 0});
    ASSERT_TRUE(a.isOnNavMesh());

    a.SetEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    // Repeated on purpose: both calls are refused, but the count below expects the message only
    // once.
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    EXPECT_FALSE(a.SetIsStopped(true));
    EXPECT_FALSE(a.ResetPath());
    EXPECT_FALSE(a.Warp({5, 0, 5}));
    EXPECT_FALSE(a.isStopped());
    EXPECT_EQ(aw.w.log().Count("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh"), 1);
    EXPECT_TRUE(aw.w.log().Contains("\"isStopped\" can only be called"));
    EXPECT_TRUE(aw.w.log().Contains("\"ResetPath\" can only be called"));

    // Enabling puts it back on the mesh near where it stands.
    a.transform().SetPosition({5, 1.2f, 5});
    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(math::Approximately(a.transform().position(), {5, 0, 5}, 0.01f));

    // Deactivating the object clears the path; activating again does not bring it back.
    ASSERT_TRUE(a.SetDestination({15, 0, 5}));
    // Gives the agent a computed path and some speed, so that deactivation has something to clear.
    aw.w.StepSeconds(0.5f);
    a.object().SetActive(false);
    EXPECT_FALSE(a.SetDestination({0, 0, 0}));
    a.object().SetActive(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    const Vector3 here = a.transform().position();
    aw.w.StepSeconds(1.0f);
    EXPECT_LT(Flat(here, a.transform().position()), 0.05f);

    // Created far from the mesh: never on it, every command refused.
    NavMeshAgent& lost = aw.Agent("Lost", {100, 0, 100});
    EXPECT_TRUE(aw.w.log().Contains("Failed to create agent Lost because it is not close enough to the NavMesh"));
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({0, 0, 0}));
    // Off the mesh the distance is infinite rather than 0, so a test such as "remaining <=
    // stopping distance" does not take a lost agent for one that has arrived.
    EXPECT_EQ(lost.remainingDistance(), math::Infinity);
    EXPECT_FALSE(lost.hasPath());
}

TEST(NavMeshAgent, WarpMovesAtOnceAndDropsThePath) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    aw.w.StepSeconds(1.0f);
    ASSERT_TRUE(a.Warp({3, 0.5f, 8}));
    EXPECT_TRUE(math::Approximately(a.transform().position(), {3, 0, 8}, 0.01f));
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    // If the old destination had survived the warp, the agent would walk away from the new spot
    // during this second.
    aw.w.StepSeconds(1.0f);
    EXPECT_LT(Flat(a.transform().position(), {3, 0, 8}), 0.05f);

    // Far from the mesh: refused, nothing moves.
    EXPECT_FALSE(a.Warp({60, 0, 0}));
    EXPECT_TRUE(math::Approximately(a.transform().position(), {3, 0, 8}, 0.01f));
    EXPECT_TRUE(a.isOnNavMesh());

    // Warp is how an agent that started off the mesh gets onto it.
    NavMeshAgent& b = aw.Agent("Late", {100, 0, 0});
    ASSERT_FALSE(b.isOnNavMesh());
    ASSERT_TRUE(b.Warp({-5, 0, -5}));
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_TRUE(b.SetDestination({-5, 0, 5}));
}

TEST(NavMeshAgent, RemainingDistanceWhilePendingAndAfterArrival) {
    AgentWorld aw(true);
    NavMeshAgent& a = aw.Agent("Walker", {0, 0, 6});
    a.stoppingDistance = 1.0f;
    EXPECT_EQ(a.remainingDistance(), 0.0f);  // no destination yet
    ASSERT_TRUE(a.SetDestination({0, 0, -6}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    // While the path is pending its length is unknown, and infinity keeps the agent from looking
    // as if it had arrived. Before any destination, and after ResetPath(), the value is 0.
    EXPECT_EQ(a.remainingDistance(), math::Infinity);

    aw.w.StepFrames(1);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    engine::NavMeshPath path;
    // An independent query from the agent's present position; -1 sets every bit of the area mask.
    // Summing the corners gives the length along the route, about 19.8 m here, where the straight
    // line through the block is only 12 m.
    ASSERT_TRUE(engine::NavMesh::CalculatePath(a.transform().position(), {0, 0, -6}, -1, path));
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += math::Distance(path.corners[i - 1], path.corners[i]);
    EXPECT_NEAR(a.remainingDistance(), length, 0.3f);

    aw.w.StepSeconds(15.0f);
    EXPECT_FALSE(a.pathPending());
    EXPECT_NEAR(a.remainingDistance(), 1.0f, 0.1f);
    EXPECT_TRUE(a.hasPath());
    a.ResetPath();
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST(NavMeshAgent, TwoAgentsAvoidEachOther) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("A", {-10, 0, 0});
    NavMeshAgent& b = aw.Agent("B", {10, 0, 0.2f});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-10, 0, 0.2f}));
    float closest = math::Infinity, sideStep = 0;
    // Sampled every frame, as the closest approach lasts only a moment while the two pass.
    for (int i = 0; i < 60 * 12; ++i) {
        aw.w.StepFrames(1);
        const Vector3 pa = a.transform().position(), pb = b.transform().position();
        closest = std::min(closest, Flat(pa, pb));
        // Each agent's sidestep is measured from its own line, z = 0 for one and z = 0.2 for the
        // other; the larger counts, so it is enough that one of them gives way.
        sideStep = std::max({sideStep, std::abs(pa.z), std::abs(pb.z - 0.2f)});
    }
    EXPECT_GT(closest, a.radius + b.radius - 0.1f);  // never overlap
    EXPECT_GT(sideStep, 0.3f);                      // they stepped aside rather than pushed
    EXPECT_LT(Flat(a.transform().position(), {10, 0, 0}), 0.3f);
    EXPECT_LT(Flat(b.transform().position(), {-10, 0, 0.2f}), 0.3f);
}

TEST(NavMeshAgent, IsStoppedHoldsTheAgentAndSetDestinationLeavesIt) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    aw.w.StepSeconds(1.0f);
    ASSERT_TRUE(a.SetIsStopped(true));
    aw.w.StepSeconds(1.0f);  // brakes at its acceleration (3.5 m/s at 8 m/s^2: under half a second)
    EXPECT_LT(math::Magnitude(a.velocity()), 0.01f);
    const Vector3 held = a.transform().position();
    // A new destination is accepted and its path computed while stopped, but it does not release
    // the stop; only SetIsStopped(false) does.
    ASSERT_TRUE(a.SetDestination({10, 0, 5}));
    EXPECT_TRUE(a.isStopped());
    aw.w.StepSeconds(1.0f);
    EXPECT_LT(Flat(held, a.transform().position()), 0.02f);
    EXPECT_TRUE(a.hasPath());
    ASSERT_TRUE(a.SetIsStopped(false));
    aw.w.StepSeconds(10.0f);
    EXPECT_LT(Flat(a.transform().position(), {10, 0, 5}), 0.15f);
}

TEST(NavMeshAgent, ResetPathStopsTheWalk) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    aw.w.StepSeconds(1.0f);
    ASSERT_TRUE(a.ResetPath());
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    // This second lets any leftover speed die away; only the next one is measured.
    aw.w.StepSeconds(1.0f);
    const Vector3 p = a.transform().position();
    aw.w.StepSeconds(1.0f);
    EXPECT_LT(Flat(p, a.transform().position()), 0.01f);
    EXPECT_LT(p.x, 0.0f);
}

TEST(NavMeshAgent, UpdateRotationAndUpdatePosition) {
    AgentWorld aw;
    // The three lanes lie 5 m apart, so that avoidance does not disturb headings or speeds.
    NavMeshAgent& turner = aw.Agent("Turner", {-10, 0, 5});
    NavMeshAgent& fixed = aw.Agent("Fixed", {-10, 0, -5});
    fixed.updateRotation = false;
    NavMeshAgent& ghost = aw.Agent("Ghost", {-10, 0, 0});
    ghost.updatePosition = false;
    turner.SetDestination({10, 0, 5});
    fixed.SetDestination({10, 0, -5});
    ghost.SetDestination({10, 0, 0});
    aw.w.StepSeconds(2.0f);
    // Facing +Z at the start, the turner now faces its walk (+X); the other still faces +Z.
    EXPECT_GT(math::Dot(turner.transform().forward(), {1, 0, 0}), 0.99f);
    EXPECT_GT(math::Dot(fixed.transform().forward(), {0, 0, 1}), 0.999f);
    // The simulation moves the ghost, its transform stays.
    EXPECT_TRUE(math::Approximately(ghost.transform().position(), {-10, 0, 0}, 0.01f));
    // Getting up to 3.5 m/s takes about 0.44 s, so two seconds bring the simulated position from x
    // = -10 to about -3.8.
    EXPECT_GT(ghost.nextPosition().x, -5.0f);
    EXPECT_NEAR(math::Magnitude(ghost.velocity()), ghost.speed, 0.2f);
}

// The turn starts from the rotation the body has, also one set from outside since the last turn,
// and goes the short way at angularSpeed.
TEST(NavMeshAgent, TurnsAtItsAngularSpeedFromTheRotationItHas) {
    AgentWorld aw;
    NavMeshAgent& turner = aw.Agent("Turner", {-10, 0, 5});
    turner.SetDestination({10, 0, 5});
    aw.w.StepSeconds(2.0f);
    ASSERT_GT(math::Dot(turner.transform().forward(), {1, 0, 0}), 0.99f);
    turner.transform().SetRotation(math::Euler(0, 180, 0));  // facing -Z, a quarter turn off its walk (+X)
    aw.w.StepFrames(6);                                      // 0.1 s: 12 degrees at 120 degrees/s
    const Vector3 f = turner.transform().forward();
    // The heading is measured from +Z towards +X, so -Z is 180 degrees and +X is 90. The short way
    // goes down from 180, and 12 degrees of turn leave 168.
    EXPECT_NEAR(std::atan2(f.x, f.z) * math::Rad2Deg, 168.0f, 0.5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
}

TEST(NavMeshAgent, MovingTheTransformTeleportsAndKeepsTheDestination) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    aw.w.StepSeconds(1.0f);
    a.transform().SetPosition({0, 0, 10});
    aw.w.StepFrames(1);
    // The tolerance leaves room for the step already walked in this frame, about 0.06 m at full
    // speed.
    EXPECT_LT(Flat(a.transform().position(), {0, 0, 10}), 0.2f);
    aw.w.StepSeconds(10.0f);
    EXPECT_LT(Flat(a.transform().position(), {10, 0, 0}), 0.15f);
}

TEST(NavMeshAgent, FollowerResendingItsDestinationEveryFrameStopsShort) {
    AgentWorld aw;
    auto& leader = aw.w.Create("Leader");
    leader.transform().SetPosition({-5, 0, 0});
    NavMeshAgent& pet = aw.Agent("Pet", {-12, 0, 0});
    pet.speed = 3.0f;
    pet.stoppingDistance = 2.0f;
    // The leader covers 6 m, from x = -5 to x = 1. The pet closes in at 1.5 m/s relative to it and
    // has four more seconds to settle once the leader waits.
    for (int i = 0; i < 60 * 8; ++i) {
        // The leader walks east at 1.5 m/s for 4 s, then waits.
        if (i < 240) leader.transform().SetPosition(leader.transform().position() + Vector3(1.5f / 60.0f, 0, 0));
        // Inside 2 m nothing more is sent, so the last destination stays in force. Resending a
        // goal every frame before that must not stall the walk.
        if (Flat(pet.transform().position(), leader.transform().position()) > 2.0f) {
            ASSERT_TRUE(pet.SetDestination(leader.transform().position()));
        }
        aw.w.StepFrames(1);
    }
    const float gap = Flat(pet.transform().position(), leader.transform().position());
    EXPECT_GT(gap, 1.8f);
    EXPECT_LT(gap, 2.2f);
    EXPECT_LT(math::Magnitude(pet.velocity()), 0.05f);
}

TEST(NavMeshAgent, DestroyedAgentsLeaveTheSimulation) {
    AgentWorld aw;
    NavMeshAgent& a = aw.Agent("A", {-10, 0, 0});
    NavMeshAgent& b = aw.Agent("B", {10, 0, 0});
    a.SetDestination({10, 0, 0});
    b.SetDestination({-10, 0, 0});
    aw.w.StepFrames(10);
    EXPECT_EQ(navtest::Nav(aw.w).activeAgentCount(), 2);
    engine::Destroy(a.object());
    engine::Destroy(b);  // the component alone
    // The count is read after stepping, so the test does not require removal to happen within
    // Destroy itself.
    aw.w.StepFrames(2);
    EXPECT_EQ(navtest::Nav(aw.w).activeAgentCount(), 0);
    // The simulation still has to accept and move a new agent after others have left it.
    NavMeshAgent& c = aw.Agent("C", {0, 0, 0});
    EXPECT_TRUE(c.SetDestination({5, 0, 5}));
    aw.w.StepSeconds(5.0f);
    EXPECT_LT(Flat(c.transform().position(), {5, 0, 5}), 0.15f);
}

}  // namespace
