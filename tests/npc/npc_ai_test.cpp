// The NPC brain on the real engine: the sight test against real colliders, the patrol orders, the
// target timeout on the tick, damage and death with the hide routine, and where the player comes
// from when the announcement was missed.
#include "npc_fixture.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "npc/npc_ai.h"
#include "npc/npc_shooter.h"
#include "player/npc_gun_controller.h"
#include "player/player_detector_.h"
#include "player/punch_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using npctest::Fixture;
using npctest::Vector3;

namespace {

constexpr float kNoTicks = 1000.0f;  // a tick interval that keeps the repeating call out of the way

// Dereferences the lookup without a check, so it may be used only on objects that carry an NPC_AI.
NPC_AI& Brain(engine::Object& o) { return *o.GetComponent<NPC_AI>(); }

// The angle is measured from +Z and grows toward +X, so 0 degrees is straight ahead of an NPC that
// faces +Z. AtAngle(59, 8) gives about (6.86, 0, 4.12), still 8 m away, so a case built on it
// varies the angle and leaves the distance alone.
Vector3 AtAngle(float degrees, float distance) {
    const float r = degrees * engine::math::Deg2Rad;
    return {std::sin(r) * distance, 0.0f, std::cos(r) * distance};
}

TEST(NpcSight, Table) {
    // A null setup means the bare scene with ground, NPC and player. Otherwise setup adds what
    // should block the ray or let it through.
    struct Case {
        const char* name;
        Vector3 player;
        bool expected;
        std::function<void(Fixture&, engine::Object& player)> setup = nullptr;
    };
    // The numbers bracket the limits in force: 12 against 12.05 m for the range, which is
    // inclusive, and 59 against 61 degrees for a half angle of 60. The remaining cases keep the
    // player in range and vary what the ray meets first, apart from the one behind the NPC.
    const Case cases[] = {
        {"in plain view (the ray starts inside the NPC's own capsule)", {0, 0, 8}, true},
        {"exactly at the detection range", {0, 0, 12}, true},
        {"just past the detection range", {0, 0, 12.05f}, false},
        {"inside the half angle", AtAngle(59.0f, 8.0f), true},
        {"outside the half angle", AtAngle(61.0f, 8.0f), false},
        {"behind", {0, 0, -5}, false},
        {"behind a wall", {0, 0, 8}, false,
         [](Fixture& f, engine::Object&) { f.Box("Wall", {0, 1.5f, 4}, {4, 3, 0.3f}); }},
        {"a trigger in between is seen through", {0, 0, 8}, true,
         [](Fixture& f, engine::Object&) { f.Box("Zone", {0, 1.5f, 4}, {4, 3, 0.3f}, true); }},
        {"the collider on a child of the player", {0, 0, 8}, true,
         [](Fixture& f, engine::Object& p) {
             // With the player's own capsule off, the box on the child is the only part of the
             // player left to hit. The sight test must therefore accept a collider anywhere below
             // the player's transform, not just one on the root.
             p.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
             f.Build([&](engine::Scene&) {
                 auto& hips = engine::CreateObject("Hips", &p.transform());
                 hips.transform().SetLocalPosition({0, 1.0f, 0});
                 hips.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.6f, 0.4f});
             });
         }},
        {"a player whose colliders the ray misses", {0, 0, 8}, false,
         [](Fixture&, engine::Object& p) { p.GetComponent<engine::CapsuleCollider>()->SetEnabled(false); }},
        {"another collider tagged Player", {0, 0, 8}, true,
         [](Fixture& f, engine::Object& p) {
             // The player itself can no longer be hit, so the shield 2 m in front of it has to be
             // what the ray finds. The expected true shows that the tag alone is enough and that
             // the collider need not belong to the player.
             p.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
             f.Box("PlayerShield", {0, 1.2f, 6}, {1, 1, 0.2f}).tag = "Player";
         }},
        {"another collider with another tag", {0, 0, 8}, false,
         [](Fixture& f, engine::Object&) { f.Box("Crate", {0, 1.2f, 6}, {1, 1, 0.2f}).tag = "ped"; }},
    };
    for (const Case& c : cases) {
        // Each case gets its own Fixture, so a wall or a disabled capsule from one case cannot
        // affect the next.
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Ground();
        auto& npc = f.Npc({.name = "Watcher", .tickInterval = kNoTicks});
        auto& player = f.Player(c.player);
        // Setup runs once both objects exist and before Sync, so the sight test below judges the
        // finished scene.
        if (c.setup) c.setup(f, player);
        f.Sync();
        EXPECT_EQ(Brain(npc).CanSeePlayer(player.transform()), c.expected);
    }
}

TEST(NpcSight, ZeroRangeSeesNothing) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Watcher", .tickInterval = kNoTicks});
    auto& player = f.Player({0, 0, 0});  // standing on the NPC: no direction at all
    f.Sync();
    EXPECT_FALSE(Brain(npc).CanSeePlayer(player.transform())) << "no direction, the ray hits nothing";
    // The player is moved 3 m ahead as well, which gives the ray a proper direction. Only the
    // range of 0 is then left to explain the false result.
    Brain(npc).detectionRange = 0.0f;
    player.transform().SetPosition({0, 0, 3});
    f.Sync();
    EXPECT_FALSE(Brain(npc).CanSeePlayer(player.transform()));
}

// The route's next index after each reached waypoint (no agent: the order alone).
TEST(NpcPatrol, OrderTable) {
    struct Case {
        const char* name;
        int waypoints;
        bool random;
        bool followLoop;
        std::vector<int> expected;  // indices after each reach, starting from 0
    };
    // Ping-pong turns at an end without repeating it: 0, 1, 2, then 1 and 0, then 1 again. Random
    // excludes the current index, so with two waypoints a single choice remains and the order is
    // fixed. With one waypoint there is nothing else to choose, and each mode must stay on 0
    // without looking for a different index.
    const Case cases[] = {
        {"sequential", 3, false, false, {1, 2, 0, 1, 2, 0}},
        {"ping-pong", 3, false, true, {1, 2, 1, 0, 1, 2, 1}},
        {"one waypoint, sequential", 1, false, false, {0, 0, 0}},
        {"one waypoint, ping-pong", 1, false, true, {0, 0, 0}},
        {"random on two alternates", 2, true, false, {1, 0, 1, 0, 1, 0}},
        {"random on one", 1, true, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        NPC_AI* brain = nullptr;
        // The walker is built by hand because it needs just the brain and its route. The fields
        // are set inside the build callback, before the test steps its first frame.
        f.Build([&](engine::Scene& s) {
            auto& o = s.CreateObject("Walker");
            brain = &o.AddComponent<NPC_AI>();
            brain->tickIntervalha = kNoTicks;
            brain->randomPatrol = c.random;
            brain->followLoop = c.followLoop;
            for (int i = 0; i < c.waypoints; ++i) {
                auto& wp = s.CreateObject("WP" + std::to_string(i));
                wp.transform().SetPosition({static_cast<float>(i) * 5.0f, 0, 10});
                brain->waypoints.emplace_back(wp.transform());
            }
        });
        f.w.StepFrames(1);
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The call stands for an arrival, so nothing has to walk. One call makes one move
            // along the route, and the index is read straight after it.
            brain->OnReachWaypoint();
            got.push_back(brain->currentIndex());
        }
        EXPECT_EQ(got, c.expected);
    }
}

// Picks at random from four waypoints 200 times, comparing each index with the one before. If the
// three other waypoints are about equally likely, the chance that a given one is never picked is
// near (2/3)^200, so the final count does not fail by bad luck.
TEST(NpcPatrol, RandomNeverRepeatsAndVisitsAll) {
    Fixture f;
    NPC_AI* brain = nullptr;
    f.Build([&](engine::Scene& s) {
        brain = &s.CreateObject("Walker").AddComponent<NPC_AI>();
        brain->tickIntervalha = kNoTicks;
        brain->randomPatrol = true;
        for (int i = 0; i < 4; ++i) brain->waypoints.emplace_back(s.CreateObject("WP").transform());
    });
    f.w.StepFrames(1);
    std::set<int> seen;
    // Taking the starting index here means the first pick is checked against it too. The index is
    // not put into the set, so the start has to be picked again later to be counted.
    int previous = brain->currentIndex();
    for (int i = 0; i < 200; ++i) {
        brain->OnReachWaypoint();
        ASSERT_NE(brain->currentIndex(), previous);
        previous = brain->currentIndex();
        seen.insert(previous);
    }
    EXPECT_EQ(seen.size(), 4u);
}

// On the real mesh with the real tick the NPC walks its route in order, facing where it walks.
TEST(NpcPatrol, WalksTheRouteOnTheMesh) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Walker",
                       .position = {0, 0, 0},
                       .route = {{0, 0, 6}, {6, 0, 6}, {6, 0, 0}},
                       .armed = true,  // the shooter switches the agent's turning off when created
                       .tickInterval = 0.25f});
    NPC_AI& brain = Brain(npc);
    // The list begins with the starting index and grows when the index changes. Five entries
    // therefore mean four reached waypoints: 0 to 1, 1 to 2, back to 0, and 1 again.
    std::vector<int> order{brain.currentIndex()};
    bool turnedRight = false;
    // The result of the wait is not checked here. If the 40 s run out first, the list is too short
    // and the comparison below fails, showing how far the NPC came.
    f.StepUntil(
        [&] {
            if (brain.currentIndex() != order.back()) order.push_back(brain.currentIndex());
            const float yaw = npc.transform().eulerAngles().y;
            if (order.back() == 2 && yaw > 80.0f && yaw < 100.0f) turnedRight = true;
            return order.size() >= 5;
        },
        40.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    // The shooter turned this flag off at creation, so finding it on shows that the patrol took
    // the turning back.
    EXPECT_TRUE(brain.agent()->updateRotation);
    EXPECT_TRUE(turnedRight) << "walking east to the third waypoint, the body faced east";
}

// Seen at tick t, out of sight from then on: still engaged on the tick at t + 2, dropped on the
// tick at t + 4, and the NPC walks back toward its waypoint.
TEST(NpcTarget, LostOnTheFirstTickAtTimeout) {
    Fixture f;
    f.Ground();
    // The route lies behind the NPC, opposite the player, so going back to patrol gives a
    // destination that cannot be confused with the player's position.
    auto& npc = f.Npc({.name = "Guard", .route = {{0, 0, -6}, {0, 0, -12}}, .tickInterval = 2.0f});
    auto& player = f.Player({0, 0, 6});
    NPC_AI& brain = Brain(npc);
    brain.player = player.transform();
    // The patrol turns the NPC toward -Z while the player stands at +Z. A full circle of view
    // keeps the facing out of the test, so distance alone decides whether the player is seen.
    brain.fieldOfView = 360.0f;
    // The wait ends on the step in which the target first appears, so the time of that sighting is
    // still the current time when it is compared below.
    ASSERT_TRUE(f.StepUntil([&] { return brain.currentTarget() != nullptr; }, 3.0f));
    const double seenAt = brain.lastTimeSeen();
    EXPECT_NEAR(seenAt, f.Now(), 1e-6);
    EXPECT_TRUE(brain.agent()->isStopped()) << "held while engaged";
    player.transform().SetPosition({0, 0, 30});  // out of range

    // The wait is counted from the sighting and not from now. It ends 3.9 s after it, with the
    // tick at 2 s done and the one at 4 s still to come. The following 0.1 s lets that tick run,
    // which shows that the target is dropped on a tick and not between two.
    f.w.StepSeconds(static_cast<float>(seenAt + 3.9 - f.Now()));
    EXPECT_EQ(brain.currentTarget(), &player.transform()) << "the tick at t + 2 keeps it";
    f.w.StepSeconds(0.1f);
    EXPECT_EQ(brain.currentTarget(), nullptr) << "dropped on the tick at t + 4";
    EXPECT_FALSE(brain.agent()->isStopped());
    // A path may still be in calculation right after the order to walk, so a pending path counts
    // as much as a finished one.
    EXPECT_TRUE(brain.agent()->pathPending() || brain.agent()->hasPath());
    EXPECT_LT(engine::math::Distance(brain.agent()->destination(), brain.waypoints[0]->position()), 0.5f);
}

TEST(NpcTarget, DestroyedTargetIsDroppedAtOnce) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Guard", .route = {{0, 0, -6}}, .tickInterval = 1.0f});
    auto& player = f.Player({0, 0, 6});
    NPC_AI& brain = Brain(npc);
    brain.player = player.transform();
    ASSERT_TRUE(f.StepUntil([&] { return brain.currentTarget() != nullptr; }, 2.0f));
    engine::Destroy(player);
    // Slightly more than one tick interval, so at least one tick runs after the player is gone.
    // That one tick has to free the agent without waiting for a target timeout.
    f.w.StepSeconds(1.1f);
    EXPECT_FALSE(brain.agent()->isStopped()) << "not held for good by a target that is gone";
}

// An interval of 0 or less cannot drive a repeating call, so the brain replaces it with 1 s. The
// test checks the field first and then counts log lines to see that the tick really runs at that
// rate.
TEST(NpcTick, IntervalAtOrBelowZeroBecomesOneSecond) {
    for (float interval : {0.0f, -3.0f}) {
        SCOPED_TRACE(interval);
        Fixture f;
        f.Ground();
        auto& npc = f.Npc({.name = "Ticker", .tickInterval = interval});
        auto& player = f.Player({0, 0, 30});  // known but out of range: every tick logs it
        NPC_AI& brain = Brain(npc);
        brain.player = player.transform();
        brain.debug = true;
        // Read before this test steps any time, so the correction belongs to setting the NPC up
        // and not to its first tick.
        EXPECT_EQ(brain.tickIntervalha, 1.0f);
        f.w.StepSeconds(1.0f);  // the first tick lands within the first interval
        // The first count is kept as a base because the moment of the first tick is not fixed.
        // From there 10 s at one tick a second must add exactly ten lines.
        const int first = f.Logged("Cant see Player");
        f.w.StepSeconds(10.0f);
        EXPECT_EQ(f.Logged("Cant see Player") - first, 10);
        // Both lines are written once on each tick, so their counts agree. The text is matched as
        // it is logged, with the distance of 30 and the range of 12 and no space before "greater".
        EXPECT_EQ(f.Logged("Distance between player and npc is 30greater than : 12"), f.Logged("Cant see Player"));
    }
}

// Follows one armed police NPC from full health through a hit of 0, three hits of 40 and its death
// to the delayed hiding. The order matters, since the trigger counts and health values build on
// the hits before them.
TEST(NpcDamage, HitsDeathOneEventAndHide) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Cop", .route = {{0, 0, 5}}, .armed = true, .police = true, .tickInterval = 1.0f});
    NPC_AI& brain = Brain(npc);
    auto& anim = *npc.GetComponent<engine::Animator>();
    int deaths = 0;
    bool policeFlag = false;
    NPC_AI::OnNpcDie.addFn([&](engine::Transform& t, bool police) {
        ++deaths;
        policeFlag = police;
        EXPECT_EQ(&t, &npc.transform());
        // This call arrives while the brain is still raising its death event. The brain must
        // already count as dead by then, or the nested hit would raise the event again and
        // recurse.
        Brain(npc).TakeDamage(100.0f);  // a listener that hits again does not kill twice
    });
    f.w.StepFrames(2);
    ASSERT_EQ(brain.currentHealth(), 100.0f);
    // There is no player in this test, so the NPC's own transform is passed. All that is needed is
    // a drawn gun, so that putting it away at death can be observed.
    npc.GetComponent<NPC_Shooter>()->OnSeePlayer(npc.transform());  // draws the gun
    ASSERT_TRUE(npc.GetComponent<NPCGunController>()->isEquipped);

    // A hit of 0 leaves the health at 100, so the sequence below starts from the full value, but
    // it still plays the hit reaction and lowers the speed.
    brain.TakeDamage(0.0f);
    EXPECT_EQ(brain.patrolSpeed, 1.5f) << "even a hit of 0 slows the NPC for good";
    EXPECT_EQ(brain.agent()->speed, 1.5f);
    EXPECT_EQ(anim.triggerCount("hit"), 1);
    // 100 goes to 60 and 20. The third hit would lead to -20 and is held at 0.
    for (float expected : {60.0f, 20.0f, 0.0f}) {
        brain.TakeDamage(40.0f);
        EXPECT_EQ(brain.currentHealth(), expected);
    }
    EXPECT_TRUE(brain.isDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(policeFlag);
    // One trigger from the hit of 0 and three from the hits of 40, so the fatal hit plays the
    // reaction as well. The nested hit from the listener adds none.
    EXPECT_EQ(anim.triggerCount("hit"), 4);
    EXPECT_EQ(anim.triggerCount("Die"), 1);
    EXPECT_FALSE(npc.GetComponent<NPCGunController>()->isEquipped) << "the gun is put away";
    EXPECT_FALSE(npc.GetComponent<NPC_Shooter>()->canShoot);
    EXPECT_EQ(brain.agent()->speed, 0.0f);
    EXPECT_TRUE(brain.agent()->isStopped());

    brain.TakeDamage(40.0f);
    EXPECT_EQ(brain.currentHealth(), 0.0f);
    EXPECT_EQ(anim.triggerCount("hit"), 4) << "a dead NPC ignores hits";
    EXPECT_EQ(deaths, 1);

    // Hidden after 5 s of scaled time: at double speed that is 2.5 s of frames.
    engine::Time::timeScale(2.0f);
    const double diedAt = f.Now();
    // StepSeconds and Now both follow the scaled clock. The first wait ends 0.05 s before the 5 s
    // are over and the next one 0.05 s after.
    f.w.StepSeconds(4.95f);
    EXPECT_TRUE(npc.activeSelf());
    f.w.StepSeconds(0.1f);
    EXPECT_FALSE(npc.activeSelf());
    EXPECT_NEAR(f.Now() - diedAt, 5.0, 0.1);
    EXPECT_FALSE(brain.IsInvoking("Tick")) << "the tick stops with the object";
}

TEST(NpcDamage, DeadNpcShownAgainHidesAgain) {
    struct Case {
        const char* name;
        float hideAt;    // when something deactivates the dead NPC (s after death)
        float showAt;    // when it is activated again
        float hiddenBy;  // it is hidden again by then
    };
    // Times count from death, and the delay of 5 s keeps running while the object is inactive. In
    // the first case it returns at 3 s and has 2 s left. In the second the delay has long passed
    // at 8 s, so it must vanish almost at once.
    const Case cases[] = {
        {"deactivated before its hide delay", 2.0f, 3.0f, 5.1f},
        {"hidden by its own delay, shown later", 5.5f, 8.0f, 8.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Ground();
        auto& npc = f.Npc({.name = "Victim", .tickInterval = kNoTicks});
        f.w.StepFrames(2);
        Brain(npc).TakeDamage(500.0f);
        const double died = f.Now();
        f.w.StepSeconds(c.hideAt);
        npc.SetActive(false);
        // The target time is absolute, so what has already passed since death is subtracted and
        // earlier steps do not add up to a drift.
        f.w.StepSeconds(static_cast<float>(died + c.showAt - f.Now()));
        npc.SetActive(true);
        f.w.StepFrames(1);
        // True for the first case alone, where 5.1 - 3.0 leaves 2.1 s. In the second the margin is
        // 0.1 s and the NPC may already be hidden after one frame, so nothing is claimed about it.
        if (c.hiddenBy - c.showAt > 0.5f) {
            EXPECT_TRUE(npc.activeSelf()) << "visible until the rest of its delay";
        }
        f.w.StepSeconds(static_cast<float>(died + c.hiddenBy - f.Now()));
        EXPECT_FALSE(npc.activeSelf());
    }
}

TEST(NpcPlayer, AnnouncementAfterTheFirstSecondReplacesThePlayer) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Listener", .tickInterval = kNoTicks});
    auto& first = f.Player({0, 0, 5}, "FemalePlayer");
    auto& second = f.Player({0, 0, 5}, "MalePlayer");
    NPC_AI& brain = Brain(npc);
    f.w.StepSeconds(0.5f);
    // The event is raised 0.5 s after the start, inside the NPC's first second. The same event
    // raised at 1.5 s must take effect, so only the time of subscription differs.
    PunchController::OnPlayerEnable.raise(first.transform(), 0);
    EXPECT_EQ(brain.player.get(), nullptr) << "not listening before its first second is over";
    f.w.StepSeconds(1.0f);
    PunchController::OnPlayerEnable.raise(second.transform(), 1);
    EXPECT_EQ(brain.player.get(), &second.transform());
    EXPECT_TRUE(f.w.log().Contains("Player enable and updated: MalePlayer (Transform)"));
    engine::Destroy(npc);
    // A frame passes so the destruction is complete. The event raised next would reach into the
    // destroyed brain if its listener were still registered.
    f.w.StepFrames(1);
    PunchController::OnPlayerEnable.raise(first.transform(), 0);  // no listener left behind
}

// Hidden during its first second (block activation), the NPC never subscribes; it takes the
// proxy's target on its next enable, or on a tick once a proxy exists.
TEST(NpcPlayer, MissedAnnouncementFallsBackToTheProxy) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Late", .tickInterval = 0.5f});
    auto& player = f.Player({0, 0, 5});
    NPC_AI& brain = Brain(npc);
    f.w.StepSeconds(0.5f);
    npc.SetActive(false);  // ends the first-frame routine before it subscribes
    f.w.StepSeconds(2.0f);
    npc.SetActive(true);
    // At a tick of 0.5 s this is time for several ticks, and each finds no proxy and leaves the
    // player empty. The search has to be repeated on later ticks, or a proxy created afterwards
    // would never be noticed.
    f.w.StepSeconds(2.0f);
    EXPECT_EQ(brain.player.get(), nullptr) << "no proxy yet";

    f.Build([&](engine::Scene& s) {
        auto& proxy = s.CreateObject("PlayerDetector_").AddComponent<PlayerDetector_>();
        proxy.target = player.transform();
    });
    f.w.StepSeconds(0.6f);
    EXPECT_EQ(brain.player.get(), &player.transform()) << "taken on a tick";

    brain.player = nullptr;
    // No time is stepped between switching off and on or before the check, so the enabling itself
    // must fetch the target. A tick cannot have done it.
    npc.SetActive(false);
    npc.SetActive(true);
    EXPECT_EQ(brain.player.get(), &player.transform()) << "taken on enable";
}

TEST(NpcTarget, SeenPlayerIsEngagedThroughTheShooterOnEveryTick) {
    Fixture f;
    f.Ground();
    auto& npc = f.Npc({.name = "Guard", .armed = true, .tickInterval = 0.5f});
    auto& player = f.Player({0, 0, 8});
    NPC_AI& brain = Brain(npc);
    brain.player = player.transform();
    auto& shooter = *npc.GetComponent<NPC_Shooter>();
    ASSERT_TRUE(f.StepUntil([&] { return shooter.engaging(); }, 1.0f));
    const float first = brain.lastTimeSeen();
    // Two tick intervals pass, so the time of the last sighting must have moved on if the player
    // is looked for again on each tick.
    f.w.StepSeconds(1.0f);
    EXPECT_GT(brain.lastTimeSeen(), first);
    EXPECT_TRUE(shooter.engaging());
    brain.canShoot = false;  // the brain stops looking; its engagement stays until dropped
    const float last = brain.lastTimeSeen();
    f.w.StepSeconds(1.0f);
    // Exact equality is meant here: with canShoot off, the ticks in this second must not write a
    // new sighting time, although the player still stands in view.
    EXPECT_EQ(brain.lastTimeSeen(), last);
}

}  // namespace
