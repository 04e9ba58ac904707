// The NPC car controller on real wheel colliders and a real rigid body: the torque and steering
// laws, the dead stop on the forward ray, giving way after standing blocked, the route, traffic
// mode, and a real drive.
#include "npc_fixture.h"

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "npc/npc_car_controller.h"

#include <gtest/gtest.h>

#include <cmath>

using npctest::Fixture;
using npctest::Vector3;

namespace {

// One car on a 400 m ground with a goal 50 m straight ahead. The tables build a new Garage for
// each case, so no speed, steer angle or stop request carries over from one case to the next.
struct Garage : Fixture {
    engine::Object* car = nullptr;
    NPCCarController* ctl = nullptr;
    engine::Object* goal = nullptr;

    explicit Garage(content::NpcCarOptions options = {}) {
        Ground(400.0f);
        car = &Car(options);
        ctl = car->GetComponent<NPCCarController>();
        goal = &w.Create("Goal");
        goal->transform().SetPosition({0, 0, 50});
        // The controller needs this first frame: after it, a car built with a route already has
        // its first waypoint as target, which AdvanceTable asserts before it changes anything.
        w.StepFrames(1);
    }
    engine::Rigidbody& body() { return *car->GetComponent<engine::Rigidbody>(); }
    std::vector<engine::WheelCollider*> wheels() {
        return {ctl->frontLeftCollider.get(), ctl->frontRightCollider.get(), ctl->rearLeftCollider.get(),
                ctl->rearRightCollider.get()};
    }
    // Hands the goal over as an outside target, then starts the controller. Limits, ray length and
    // stop requests are set before this call or before the first FixedUpdate, whichever the case
    // needs.
    void Drive() {
        ctl->target = goal->transform();
        ctl->StartDriving();
    }
    // Length of the whole velocity vector, so sideways and vertical motion count too; 10 m/s reads
    // as 36 km/h.
    float Kmh() { return engine::math::Magnitude(body().velocity()) * 3.6f; }
};

// The expected torques follow 15 per km/h below the limit, capped at 100 times
// accelerationMultiplier. With the limit at 25, 15 km/h leaves 10, so 150; standing leaves 25,
// which would be 375 and is cut to 200. Above the limit the torque is zero and the brakes take
// over.
TEST(NpcCarTorque, Table) {
    struct Case {
        const char* name;
        bool traffic;
        float kmh;       // negative: exactly at the limit
        float torque;    // on all four wheels
        float brake;
        int accelerationMultiplier = 2;
    };
    const Case cases[] = {
        {"standing: capped at 2 x 100", false, 0.0f, 200.0f, 0.0f},
        {"10 km/h under the limit", false, 15.0f, 150.0f, 0.0f},
        {"5 km/h under the limit", false, 20.0f, 75.0f, 0.0f},
        {"exactly at the limit", false, -1.0f, 0.0f, 0.0f},
        {"over the limit brakes with half the brake force", false, 30.0f, 0.0f, 175.0f},
        {"traffic mode: 10 km/h under 40", true, 30.0f, 150.0f, 0.0f},
        {"traffic mode over 40", true, 45.0f, 0.0f, 175.0f},
        {"a weaker car's cap", false, 0.0f, 100.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Garage g;
        g.ctl->isTraffic = c.traffic;
        g.ctl->accelerationMultiplier = c.accelerationMultiplier;
        g.Drive();
        const float kmh = c.kmh < 0.0f ? 20.0f : c.kmh;
        g.body().SetVelocity({0, 0, kmh / 3.6f});
        // 20 km/h divided by 3.6 and multiplied back may not give exactly 20. Reading the limit
        // from the body makes the difference exactly zero; a rounding error to the wrong side
        // would count as over the limit and brake with 175.
        if (c.kmh < 0.0f) g.ctl->moveSpeed = g.Kmh();  // the limit the controller itself measures
        // Called directly, without a physics step, so the velocity set above is exactly the one
        // the torque law sees.
        g.ctl->FixedUpdate();
        for (auto* w : g.wheels()) {
            EXPECT_NEAR(w->motorTorque(), c.torque, 0.01f);
            EXPECT_NEAR(w->brakeTorque(), c.brake, 0.01f);
        }
    }
}

// The steer goal is heading / sensitivity, clamped to 1 either way, times 27 degrees. 22.5 / 45
// gives half of 27, so 13.5; 60 / 45 is above 1 and stays at 27. The sign follows the side the
// target is on.
TEST(NpcCarSteering, Table) {
    struct Case {
        float heading;  // degrees from the car's forward to the target, positive to the right
        float goal;     // steer angle the front wheels head for
        float sensitivity = 45.0f;
    };
    const Case cases[] = {
        {0.0f, 0.0f}, {22.5f, 13.5f}, {45.0f, 27.0f}, {60.0f, 27.0f}, {-22.5f, -13.5f}, {-90.0f, -27.0f},
        {30.0f, 0.0f, 0.0f},  // no sensitivity: steering is left alone, never NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Garage g;
        const float r = c.heading * engine::math::Deg2Rad;
        // Heading 0 is +z and positive headings turn toward +x, hence sine for x and cosine for z.
        // The distance of 20 m does not enter the expected angle.
        g.goal->transform().SetPosition(g.car->transform().position() + Vector3(std::sin(r), 0, std::cos(r)) * 20.0f);
        g.ctl->steeringSensitivity = c.sensitivity;
        g.Drive();
        g.ctl->FixedUpdate();
        EXPECT_NEAR(g.ctl->frontLeftCollider->steerAngle(), c.goal * 0.1f, 1e-3f) << "a tenth of the way per 0.02 s step";
        // Each call closes a tenth of the gap that is left, so after 201 calls 0.9^201 of it
        // remains, far below the tolerance. The car does not move meanwhile, so the goal angle
        // stays fixed.
        for (int i = 0; i < 200; ++i) g.ctl->FixedUpdate();
        EXPECT_NEAR(g.ctl->frontLeftCollider->steerAngle(), c.goal, 1e-3f);
        EXPECT_NEAR(g.ctl->frontRightCollider->steerAngle(), c.goal, 1e-3f);
        EXPECT_EQ(g.ctl->rearLeftCollider->steerAngle(), 0.0f);
    }
}

// Two things stop the car dead: a hit on the forward ray and a stop request. Both must zero the
// velocity and the steering and put the full 1750 on the brakes, against the 175 used for merely
// being too fast.
TEST(NpcCarRay, DeadStopTable) {
    struct Case {
        const char* name;
        float distance;  // from the ray's start to the obstacle's near face; < 0: none
        bool trigger = false;
        int layer = 0;
        bool stopRequest = false;
        bool stops = true;
        float rayLength = 6.0f;
    };
    const Case cases[] = {
        {"obstacle at 5.9 m", 5.9f},
        {"obstacle at 6.1 m", 6.1f, false, 0, false, false},
        {"a trigger volume is no obstacle", 5.9f, true, 0, false, false},
        {"an obstacle on a layer the ray does not see", 5.9f, false, 3, false, false},
        {"a stop request on a clear road", -1.0f, false, 0, true, true},
        {"a ray of no length sees nothing", 0.5f, false, 0, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Garage g;
        if (c.distance >= 0.0f) {
            // The ray starts 1.2 m ahead of the car's origin and the box is 0.2 m thick, so adding
            // 0.1 puts its near face at the wanted distance. For 5.9 m the centre is at z 7.2 and
            // the face at 7.1, just inside a 6 m ray that ends at 7.2.
            auto& box = g.Box("Obstacle", {0, 0.8f, 1.2f + c.distance + 0.1f}, {3, 1.6f, 0.2f}, c.trigger);
            box.layer = c.layer;
            g.Sync();
        }
        // The request comes before StartDriving and must still hold afterwards: starting to drive
        // does not clear it.
        if (c.stopRequest) g.ctl->SetObstacleTrue();
        g.ctl->detectionDistance = c.rayLength;
        g.Drive();
        g.body().SetVelocity({0, 0, 10});
        // A steer angle other than zero, so that the reset to 0 checked below shows up.
        g.ctl->frontLeftCollider->SetSteerAngle(5.0f);
        g.ctl->FixedUpdate();
        // rayHit tells the two causes apart: a stop request halts the car but does not count as a
        // hit.
        EXPECT_EQ(g.ctl->rayHit(), c.stops && !c.stopRequest);
        if (c.stops) {
            EXPECT_EQ(g.body().velocity(), Vector3(0.0f)) << "whatever its speed";
            EXPECT_EQ(g.ctl->frontLeftCollider->steerAngle(), 0.0f);
            for (auto* w : g.wheels()) {
                EXPECT_EQ(w->brakeTorque(), 1750.0f);
                EXPECT_EQ(w->motorTorque(), 0.0f);
            }
        } else {
            // Without a dead stop the controller sets only wheel torques. They act in the next
            // physics step, which is not run here, so the speed is still the 10 m/s given above.
            EXPECT_NEAR(g.body().velocity().z, 10.0f, 1e-4f);
            EXPECT_EQ(g.ctl->frontLeftCollider->brakeTorque(), 175.0f) << "36 km/h is over the limit";
        }
    }
}

// The index moves to (index + 1) modulo the route length when looping, so 2 goes back to 0, and
// stays on the last entry otherwise. The target must follow the index after every move.
TEST(NpcCarRoute, AdvanceTable) {
    struct Case {
        const char* name;
        bool loop;
        bool externalTarget;
        std::vector<int> reached;   // route points the car is put on, in order (-1: the external target)
        std::vector<int> expected;  // currentIndex after each
    };
    const Case cases[] = {
        {"looping", true, false, {0, 1, 2, 0}, {1, 2, 0, 1}},
        {"without loop the last one stays", false, false, {0, 1, 2, 2}, {1, 2, 2, 2}},
        {"an outside target is followed by the entry after the current one", true, true, {-1, 1}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Garage g({.route = {{0, 0, 30}, {30, 0, 30}, {30, 0, 0}}});
        NPCCarController& ctl = *g.ctl;
        ctl.loop = c.loop;
        ASSERT_EQ(ctl.target.get(), ctl.waypoints[0].get()) << "the first waypoint from the first frame";
        // Replaces the target while the index is still 0. Reaching the goal then leads to entry 1,
        // so entry 0 is not visited first.
        if (c.externalTarget) ctl.target = g.goal->transform();
        for (size_t i = 0; i < c.reached.size(); ++i) {
            const Vector3 at = c.reached[i] < 0 ? g.goal->transform().position()
                                                : ctl.waypoints[static_cast<size_t>(c.reached[i])]->position();
            // Half a metre beside the point: arrival is a matter of being near, not of an exact
            // position. The car is placed there and the check called by hand, so no driving is
            // involved.
            g.car->transform().SetPosition(at + Vector3(0.5f, 0, 0));
            ctl.CheckWaypointReached();
            EXPECT_EQ(ctl.currentIndex(), c.expected[i]);
            EXPECT_EQ(ctl.target.get(), ctl.waypoints[static_cast<size_t>(c.expected[i])].get());
        }
    }
}

// With no waypoints there is no next entry to take. Reaching the target must leave it as it is
// rather than clear it or index into the empty list.
TEST(NpcCarRoute, EmptyOwnListKeepsAnOutsideTarget) {
    Garage g;
    g.Drive();
    g.car->transform().SetPosition(g.goal->transform().position());
    g.ctl->CheckWaypointReached();
    EXPECT_EQ(g.ctl->target.get(), &g.goal->transform());
}

TEST(NpcCarTraffic, EmptyRouteStandsIdleAndTheObstacleGoes) {
    Fixture f;
    f.Ground(100.0f);
    engine::Object* car = nullptr;
    // The obstacle is added inside Build, together with the car, so it is already there when the
    // controller starts and can remove it.
    f.Build([&](engine::Scene& s) {
        car = &content::BuildNpcCar(s, {.name = "Taxi", .traffic = true});
        car->AddComponent<engine::NavMeshObstacle>();
    });
    f.w.StepSeconds(2.0f);
    auto* ctl = car->GetComponent<NPCCarController>();
    // Nobody called StartDriving here: traffic mode sets the car driving and looping by itself,
    // and with no target it must simply apply no torque.
    EXPECT_TRUE(ctl->isDriving());
    EXPECT_TRUE(ctl->loop);
    EXPECT_FALSE(ctl->target);
    EXPECT_EQ(ctl->frontLeftCollider->motorTorque(), 0.0f);
    EXPECT_LT(engine::math::Magnitude(car->GetComponent<engine::Rigidbody>()->velocity()), 0.1f);
    EXPECT_EQ(car->GetComponent<engine::NavMeshObstacle>(), nullptr) << "traffic cars carve no holes";
}

// On real physics: the car drives off, holds its 25 km/h, stops dead before a wall in its path,
// drives on once it is gone, and takes its own route after the outside target.
TEST(NpcCarDrive, HoldsItsLimitStopsForAWallAndFollowsItsRoute) {
    // The route lies far beyond the goal at z 40, so the outside target is reached first and the
    // switch to the route can be seen.
    Garage g({.route = {{0, 0, 200}, {0, 0, 260}}});
    g.goal->transform().SetPosition({0, 0, 40});
    g.Drive();
    float top = 0.0f;
    // The condition returns false on purpose, so the full 6 s run while the highest speed is
    // recorded after the steps.
    g.StepUntil([&] { top = std::max(top, g.Kmh()); return false; }, 6.0f);
    EXPECT_GT(top, 20.0f);
    EXPECT_LT(top, 27.0f);

    const float z = g.car->transform().position().z;
    // The wall's near face is 6.85 m ahead of the car's origin. The car faces it for 2 s in total
    // before it is hidden, less than the 3 s after which a blocked car would back off.
    auto& wall = g.Box("Wall", {0, 1, z + 7.0f}, {6, 2, 0.3f});
    g.w.StepSeconds(1.0f);
    EXPECT_TRUE(g.ctl->rayHit());
    EXPECT_LT(g.Kmh(), 0.5f);
    const float stoppedAt = g.car->transform().position().z;
    EXPECT_LT(stoppedAt, z + 7.0f - 2.0f) << "short of the wall";
    g.w.StepSeconds(1.0f);
    EXPECT_NEAR(g.car->transform().position().z, stoppedAt, 0.1f) << "held motionless";
    wall.SetActive(false);
    g.w.StepSeconds(1.5f);
    EXPECT_GT(g.car->transform().position().z, stoppedAt + 0.5f) << "drives on once the ray is clear";

    // The index was still 0 while the car drove to the outside target, so the next target is entry
    // 1 and not entry 0.
    ASSERT_TRUE(g.StepUntil([&] { return g.ctl->target.get() != &g.goal->transform(); }, 20.0f));
    EXPECT_EQ(g.ctl->currentIndex(), 1);
    EXPECT_EQ(g.ctl->target.get(), g.ctl->waypoints[1].get());
}

// ---- giving way: a car held by its ray for 3 s (plus its own 0-1 s) backs off ----

TEST(NpcCarGiveWay, BacksOffOnlyFromWhatStandsStill) {
    struct Case {
        const char* name;
        bool body;         // the obstacle is a kinematic body (else a collider without one)
        float slideSpeed;  // m/s it moves across the ray
        bool backsOff;
    };
    const Case cases[] = {
        {"a wall without a body", false, 0.0f, true},
        {"a kinematic body standing still", true, 0.0f, true},
        {"a kinematic body moving across at 1 m/s", true, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Behind, then two ahead: the nearer one ahead is the target after the back-off.
        Garage g({.route = {{0, 0, -40}, {-20, 0, 30}, {20, 0, 80}}});
        // Its middle lies to the car's right, 6 m ahead; wide enough to stay in the ray while it slides.
        engine::Object& wall = g.Box("Wall", {3, 1, 6}, {c.slideSpeed > 0.0f ? 80.0f : 8.0f, 2, 0.3f});
        if (c.body) {
            // A kinematic body without gravity moves only when the test places it, so its speed is
            // exactly slideSpeed.
            auto& rb = wall.AddComponent<engine::Rigidbody>();
            rb.SetIsKinematic(true);
            rb.SetUseGravity(false);
        }
        g.Sync();
        NPCCarController& ctl = *g.ctl;
        ctl.target = g.goal->transform();
        ctl.StartDriving();
        const double start = g.Now();
        const bool backed = g.StepUntil(
            [&] {
                // Runs on each check of the condition and derives the position from the time
                // elapsed. After 8 s the 80 m wall has its centre at x 11 and spans -29 to 51, so
                // it still covers the ray at x 0.
                if (c.slideSpeed > 0.0f)
                    wall.transform().SetPosition(Vector3(3.0f + c.slideSpeed * static_cast<float>(g.Now() - start), 1, 6));
                return ctl.backingOff();
            },
            8.0f);
        // Patience is at most 3 + 1 s, so 8 s without backing off means the car really holds for
        // the moving wall and is not just still waiting.
        ASSERT_EQ(backed, c.backsOff);
        if (!c.backsOff) {
            EXPECT_TRUE(ctl.rayHit()) << "held by the ray all along";
            EXPECT_EQ(g.Logged("backing off"), 0);
            continue;
        }
        const float patience = 3.0f + ctl.blockedPatienceOffset();
        EXPECT_GE(ctl.blockedPatienceOffset(), 0.0f);
        EXPECT_LE(ctl.blockedPatienceOffset(), 1.0f);
        EXPECT_NEAR(g.Now() - start, patience, 0.05) << "blocked from the first step";
        EXPECT_EQ(g.Logged("NPC car NpcCar blocked by Wall: backing off"), 1);
        // Half a second into the 1.2 s of backing off, so the reverse torque and steering can be
        // read while they last.
        g.w.StepSeconds(0.5f);
        for (auto* w : g.wheels()) {
            EXPECT_EQ(w->motorTorque(), -250.0f);
            EXPECT_EQ(w->brakeTorque(), 0.0f);
        }
        EXPECT_GT(ctl.frontLeftCollider->steerAngle(), 10.0f) << "toward the hit side: the nose swings away";
        EXPECT_LT(g.body().velocity().z, -0.3f) << "backing, the ray skipped";
        ASSERT_TRUE(g.StepUntil([&] { return !ctl.backingOff(); }, 1.0f));
        EXPECT_NEAR(g.Now() - start, patience + 1.2, 0.05);
        // Entry 0 is nearer than entry 2 but lies behind. Of the two ahead, entry 1 is about 36 m
        // away and entry 2 about 82 m, and the outside target is dropped for it.
        EXPECT_EQ(ctl.target.get(), ctl.waypoints[1].get()) << "the nearest waypoint ahead";
        EXPECT_EQ(ctl.currentIndex(), 1);
    }
}

// Nose to nose on one line, both held by their rays: each gives way in its own time and they pass.
TEST(NpcCarGiveWay, TwoFacingCarsPart) {
    Fixture f;
    f.Ground(400.0f);
    engine::Object& a = f.Car({.name = "CarA", .position = {0, 0, 0}, .heading = 0.0f, .route = {{0, 0, 90}}});
    engine::Object& b = f.Car({.name = "CarB", .position = {0, 0, 14}, .heading = 180.0f, .route = {{0, 0, -80}}});
    f.w.StepFrames(1);
    NPCCarController& ca = *a.GetComponent<NPCCarController>();
    NPCCarController& cb = *b.GetComponent<NPCCarController>();
    // With equal patience both cars would back off and return in step, and could meet again and
    // again.
    EXPECT_NE(ca.blockedPatienceOffset(), cb.blockedPatienceOffset()) << "each car draws its own patience";
    ca.StartDriving();
    cb.StartDriving();
    ASSERT_TRUE(f.StepUntil([&] { return ca.rayHit() && cb.rayHit(); }, 5.0f)) << "they meet";
    double firstA = -1, firstB = -1;
    // Parted means well past each other: A beyond B's start at z 14 and B behind A's start at z 0,
    // each by 10 m. The condition also notes when each car first backs off; -1 stands for not yet.
    const bool parted = f.StepUntil(
        [&] {
            if (firstA < 0 && ca.backingOff()) firstA = f.Now();
            if (firstB < 0 && cb.backingOff()) firstB = f.Now();
            return a.transform().position().z > 24.0f && b.transform().position().z < -10.0f;
        },
        60.0f);
    EXPECT_TRUE(parted) << "A at " << a.transform().position().z << ", B at " << b.transform().position().z;
    EXPECT_GE(f.Logged("NPC car CarA blocked by CarB: backing off") + f.Logged("NPC car CarB blocked by CarA: backing off"), 1);
    // One car giving way may be enough for both to pass, so the times are compared only if both
    // backed off. They must differ by more than one 0.02 s step.
    if (firstA >= 0 && firstB >= 0) {
        EXPECT_GT(std::fabs(firstA - firstB), 0.02) << "not in step";
    }
}

}  // namespace
