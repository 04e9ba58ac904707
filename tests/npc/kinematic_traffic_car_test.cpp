// The waypoint traffic car on the real engine: wheel colliders on a ground box, real sweeps and
// triggers, one fixed step at a time.
#include "content/demo_traffic.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "gameplay/array_extensions.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/car_controller/touch_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::testing::World;
using engine::Vector3;

namespace {

// Counts fixed updates so that CarRig::Step can tell when a physics step has run; a rendered frame
// may hold none.
class StepCounter : public engine::Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A ground box, a traffic car at the origin facing +Z and the waypoints it is given.
struct CarRig {
    // Each rig owns its world, so tests that build a rig per table row start from a car, clock and
    // wheels that no earlier row has touched.
    World w;
    engine::Ref<StepCounter> counter;
    engine::Ref<KinematicTrafficCar> car;
    engine::Ref<engine::Rigidbody> body;
    std::vector<engine::Ref<engine::Transform>> points;

    // Builds the scene in one pass: ground, step counter, waypoints, then the car that needs the
    // waypoints. An empty list gives a car without a target. The entries of `points` keep the
    // order of the input, so the car's waypoint index can be compared with `points` directly.
    explicit CarRig(const std::vector<Vector3>& waypoints = {{0, 0, 200}},
                    const std::function<void(content::TrafficCarOptions&)>& tune = {}) {
        w.Build([&](engine::Scene& s) {
            engine::Object& ground = s.CreateObject("Ground");
            auto& box = ground.AddComponent<engine::BoxCollider>();
            box.SetSize({600, 1, 600});
            // Half the box's height of 1 m below the origin puts its top face at y = 0, the level
            // the car and waypoints are placed on.
            box.SetCenter({0, -0.5f, 0});
            counter = s.CreateObject("Counter").AddComponent<StepCounter>();
            for (size_t i = 0; i < waypoints.size(); ++i) {
                engine::Object& wp = s.CreateObject("WP" + std::to_string(i));
                wp.transform().SetPosition(waypoints[i]);
                points.emplace_back(wp.transform());
            }
            content::TrafficCarOptions o;
            o.waypoints = points;
            // The flag stays set after settling. A test that wants the car to drive itself has to
            // clear isRoadsideParked first, or the car keeps its brakes on.
            o.parked = true;  // held while it settles
            o.detectionMask = engine::LayerMask::all();
            // Runs after the defaults are filled in, so a test can override any of them, and
            // before the car is built from them. An empty function is skipped, since calling one
            // would throw.
            if (tune) tune(o);
            car = content::BuildTrafficCar(s, o);
            body = car->GetComponent<engine::Rigidbody>();
        });
    }

    void Settle(float seconds = 0.6f) { w.StepSeconds(seconds, 0.01f); }
    // Exactly one fixed step (frames of half a step never hold two).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const int start = counter->steps;
            while (counter->steps == start) w.StepFrames(1, 0.01f);
        }
    }
    // Indices 0 and 1 are the front wheels, 2 and 3 the rear ones. The reference is dereferenced
    // unchecked, so the car must have that wheel.
    engine::WheelCollider& wheel(int i) { return *car->wheelColliders[static_cast<size_t>(i)]; }
    // Besides resetting wheels, this plants values that no driving mode writes, such as 123, 45
    // and 7. Whatever still reads the same after a step was left alone by it.
    void SetAllWheels(float brake, float motor, float steer) {
        for (int i = 0; i < 4; ++i) {
            wheel(i).SetBrakeTorque(brake);
            wheel(i).SetMotorTorque(motor);
            wheel(i).SetSteerAngle(steer);
        }
    }
    // Something tagged as given, with a kinematic body, far away until moved.
    engine::Object& Mover(const std::string& tag, const Vector3& size = {0.4f, 1.0f, 0.4f}) {
        engine::Object& o = w.Create("Mover" + tag);
        o.tag = tag;
        o.transform().SetPosition({500, 0.5f, 500});
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
        return o;
    }
};

const std::vector<Vector3> kNoRoute;

// The outcomes a physics step can have. Reverse wins over Player and Player over Held; with none
// of these, the car runs Self if it has a target and Idle if not.
enum class Mode { Reverse, Player, Held, Idle, Self };

// Which mode a physics step ran, read from what it left on the wheels after sentinel values.
void ExpectMode(CarRig& r, Mode mode, const Vector3& meshBefore) {
    engine::WheelCollider& front = r.wheel(0);
    engine::WheelCollider& rear = r.wheel(2);
    const Vector3 mesh = r.car->wheelMeshes[0]->position();
    switch (mode) {
        case Mode::Reverse:
            EXPECT_FLOAT_EQ(rear.motorTorque(), -250.0f);
            // The front wheel held 45 before the step, so zero here means that backing off clears
            // the front torque instead of leaving it.
            EXPECT_FLOAT_EQ(front.motorTorque(), 0.0f);
            EXPECT_FLOAT_EQ(rear.brakeTorque(), 0.0f);
            break;
        case Mode::Player:  // no button held, at rest: no brake, no drive
            EXPECT_FLOAT_EQ(rear.motorTorque(), 0.0f);
            EXPECT_FLOAT_EQ(rear.brakeTorque(), 0.0f);
            EXPECT_FLOAT_EQ(front.steerAngle(), 0.0f);
            break;
        case Mode::Held:
            // Holding writes only the brake: 123 becomes 2000, while the 45 and the 7 survive.
            EXPECT_FLOAT_EQ(rear.brakeTorque(), 2000.0f);
            EXPECT_FLOAT_EQ(rear.motorTorque(), 45.0f) << "motor torques are left as they are";
            EXPECT_FLOAT_EQ(front.steerAngle(), 7.0f);
            break;
        case Mode::Idle:
            // All three planted values survive, which tells Idle from Held, where the brake
            // changes.
            EXPECT_FLOAT_EQ(rear.brakeTorque(), 123.0f);
            EXPECT_FLOAT_EQ(rear.motorTorque(), 45.0f);
            EXPECT_FLOAT_EQ(front.steerAngle(), 7.0f);
            EXPECT_EQ(mesh, meshBefore) << "wheel meshes are not posed";
            break;
        case Mode::Self:
            EXPECT_FLOAT_EQ(rear.brakeTorque(), 0.0f);
            // Only the sign is checked, because the drive torque depends on the smoothed speed,
            // which has just begun to rise from rest.
            EXPECT_GT(rear.motorTorque(), 0.0f);
            EXPECT_FLOAT_EQ(front.motorTorque(), 0.0f);
            break;
    }
    // The mesh was moved far from the car beforehand, so posing it on its wheel must change its
    // position. Idle is the one mode that leaves it there.
    if (mode != Mode::Idle) {
        EXPECT_NE(mesh, meshBefore) << "wheel meshes are posed";
    }
}

}  // namespace

// Each of the first rows sets several conditions at once, so the winner shows the precedence; the
// later rows set one condition, or none, to show that it is enough by itself.
TEST(KinematicTrafficCar, ModePrecedencePerPhysicsStep) {
    struct Case {
        const char* name;
        bool reversing, playerDriving, parked, playerInTrigger, target;
        Mode mode;
    };
    const Case cases[] = {
        {"back-off before everything", true, true, true, true, true, Mode::Reverse},
        {"player before held", false, true, true, true, true, Mode::Player},
        {"player without a target", false, true, false, false, false, Mode::Player},
        {"parked", false, false, true, false, true, Mode::Held},
        {"player at the car", false, false, false, true, true, Mode::Held},
        {"held without a target", false, false, true, false, false, Mode::Held},
        {"idle without a target", false, false, false, false, false, Mode::Idle},
        {"self-driving", false, false, false, false, true, Mode::Self},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing target is produced by an empty route, not by clearing a field on the car.
        CarRig r(c.target ? std::vector<Vector3>{{0, 0, 200}} : std::vector<Vector3>{});
        r.Settle();
        engine::Object& other = r.Mover("car");
        KinematicTrafficCar& car = *r.car;
        car.isRoadsideParked = c.parked;
        // The hit comes before playerDriving is set because a driven car does not back off on
        // contact. The assertion below confirms that the row really starts in the state it names.
        if (c.reversing) car.OnTrafficHit(*other.GetComponent<engine::Collider>());
        ASSERT_EQ(car.isReversing(), c.reversing);
        if (c.playerInTrigger) car.PlayerEnteredTrigger();
        car.playerDriving = c.playerDriving;
        // Must come after the hit and the trigger entry: a player's entry brakes the wheels itself
        // and would overwrite the planted values.
        r.SetAllWheels(123.0f, 45.0f, 7.0f);
        r.car->wheelMeshes[0]->SetPosition({100, 100, 100});
        r.Step();
        ExpectMode(r, c.mode, {100, 100, 100});
    }
}

// The probe's sphere (radius 0.5) starts 1 m ahead and 0.8 m up at rest; a wall whose face lies
// `hit` + 0.5 m beyond that start is met after `hit` metres.
TEST(KinematicTrafficCar, ProbeSpeedGoalTable) {
    struct Case {
        const char* tag;
        float hit;  // < 0: nothing ahead
        int layer;
        float goal;
    };
    // Within the probe's 6 m the goal is maxSpeed x (hit / 6) squared: a hit at 3 m gives 30 x
    // 0.25 = 7.5, one at 4.5 m gives 30 x 0.5625 = 16.875. At 1.4 m the goal is zero, at 1.6 m the
    // formula applies again. Tags other than car, scooty and Player do not slow the car, however
    // near.
    const Case cases[] = {
        {"car", 1.4f, 0, 0.0f},         {"car", 3.0f, 0, 7.5f},      {"Player", 3.0f, 0, 7.5f},
        {"scooty", 4.5f, 0, 16.875f},   {"car", 1.6f, 0, 30.0f * (1.6f / 6.0f) * (1.6f / 6.0f)},
        {"Untagged", 3.0f, 0, 30.0f},   {"ped", 2.0f, 0, 30.0f},     {"car", -1.0f, 0, 30.0f},
        {"car", 6.2f, 0, 30.0f},        {"car", 3.0f, 9, 30.0f},  // beyond the probe; a layer it does not see
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.hit) + " layer " + std::to_string(c.layer));
        CarRig r({{0, 0, 200}}, [](content::TrafficCarOptions& o) {
            o.maxSpeed = 30.0f;
            // Restricts the probe to layer 0, so that the last row's wall on layer 9 goes unseen
            // although its tag and distance would give 7.5.
            o.detectionMask = engine::LayerMask::Of(0);
        });
        r.Settle();
        r.car->isRoadsideParked = false;
        if (c.hit >= 0.0f) {
            engine::Object& wall = r.w.Create("Wall");
            wall.tag = c.tag;
            wall.layer = c.layer;
            // The start is 1 m ahead of the car and the sphere touches when its centre is 0.5 m
            // from the face. For a hit of 3 m the face therefore stands 4.5 m ahead of the car.
            // The car's z is read after settling, since it may have shifted.
            const float face = r.car->transform().position().z + 1.0f + c.hit + 0.5f;
            // The wall is 0.2 m thick and positioned by its centre, hence the extra 0.1 m behind
            // the face.
            wall.transform().SetPosition({0, 1.5f, face + 0.1f});
            wall.AddComponent<engine::BoxCollider>().SetSize({4, 3, 0.2f});
            // The wall was placed between steps; syncing makes the next step's sweep meet it where
            // it now stands.
            engine::Physics::SyncTransforms();
        }
        // One step only: the goal is read while the car is practically at rest, before driving
        // changes the distance to the wall.
        r.Step();
        EXPECT_NEAR(r.car->speedGoal(), c.goal, 0.05f);
    }
}

// A critically damped goal of 0.35 s from 0 toward 30 m/s, at 0.02 s steps.
TEST(KinematicTrafficCar, SpeedSmoothingMatchesReferenceValues) {
    // The waypoint is far enough not to interfere: 100 steps are 2 s, in which even 30 m/s covers
    // just 60 m of the 400.
    CarRig r({{0, 0, 400}}, [](content::TrafficCarOptions& o) { o.maxSpeed = 30.0f; });
    r.Settle();
    r.car->isRoadsideParked = false;
    const struct {
        int step;
        float speed;
    } reference[] = {{1, 0.177183f}, {5, 3.357796f}, {25, 23.329503f}, {50, 29.330634f}, {100, 29.995883f}};
    int done = 0;
    for (const auto& ref : reference) {
        // Reference steps count from the start, so each pass runs the difference: 1, 4, 20, 25 and
        // 50 steps. The rows must stay in ascending order.
        r.Step(ref.step - done);
        done = ref.step;
        EXPECT_NEAR(r.car->targetSpeed(), ref.speed, 2e-3f) << "after " << ref.step << " steps";
    }
    // The goal itself jumps to maxSpeed with nothing ahead; only targetSpeed lags behind it.
    EXPECT_FLOAT_EQ(r.car->speedGoal(), 30.0f);
}

TEST(KinematicTrafficCar, ContactTagsStartABackOffThroughTheTrigger) {
    struct Case {
        const char* tag;
        bool playerDriving;
        bool backsOff;
    };
    // Only traffic tags start a back-off, and only while nobody drives the car. A ped or the
    // player in the same place does not.
    const Case cases[] = {{"car", false, true}, {"scooty", false, true}, {"ped", false, false},
                          {"car", true, false}, {"Player", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.playerDriving ? " while driven" : ""));
        CarRig r;
        r.Settle();
        r.car->isRoadsideParked = false;
        r.car->playerDriving = c.playerDriving;
        engine::Object& other = r.Mover(c.tag);
        // Inside the trigger volume (1.6 m to the side) but clear of the hull (0.9 m).
        other.transform().SetPosition(r.car->transform().TransformPoint({1.3f, 0.8f, 0.0f}));
        // Two steps leave time for the moved body's overlap to be detected and reported.
        r.Step(2);
        EXPECT_EQ(r.car->isReversing(), c.backsOff);
        if (c.backsOff) {
            // Backing off drops the smoothed speed to zero, so the car later pulls away from rest
            // and not at its old speed.
            EXPECT_FLOAT_EQ(r.car->targetSpeed(), 0.0f);
        }
    }
}

// Waypoints 1 and 3 stand on the same spot, nearer than the others: the lower index wins.
TEST(KinematicTrafficCar, BackOffRestartsOnContactAndEndsAtTheNearestWaypoint) {
    // From the origin, waypoints 1 and 3 are about 7.2 m away, against 200 m and 150 m for the
    // others. The car starts on waypoint 0, so ending on 1 proves that the target was chosen anew.
    CarRig r({{0, 0, 200}, {6, 0, -4}, {-150, 0, 0}, {6, 0, -4}});
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    car.isRoadsideParked = false;
    ASSERT_EQ(car.target(), r.points[0].get());
    engine::Object& other = r.Mover("car");
    // The mover is 0.4 m wide, so centred at 1.3 m it spans 1.1 to 1.5 m: past the hull at 0.9 m
    // and within the trigger at 1.6 m.
    const Vector3 inside = car.transform().TransformPoint({1.3f, 0.8f, 0.0f});
    other.transform().SetPosition(inside);
    r.Step(2);
    ASSERT_TRUE(car.isReversing());
    const float firstEnd = car.reverseEndTime();
    const float now = engine::Time::fixedTime();
    // The back-off lasts 1.2 s from the step that reported the contact. That may be either of the
    // two steps just run, so the lower bound allows one step of 0.02 s; the 1e-3 covers rounding.
    EXPECT_GE(firstEnd, now - 0.02f + 1.2f - 1e-3f);
    EXPECT_LE(firstEnd, now + 1.2f + 1e-3f);
    r.Step();
    EXPECT_FLOAT_EQ(r.wheel(2).motorTorque(), -250.0f);
    EXPECT_FLOAT_EQ(r.wheel(3).motorTorque(), -250.0f);
    EXPECT_FLOAT_EQ(r.wheel(0).motorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(r.wheel(0).brakeTorque(), 0.0f);

    // Out and in again 0.5 s later: the back-off starts again from its full length.
    r.Step(5);
    // The contact has to end before it can begin again, since a body that stays inside gives no
    // new entry. The mover returns about 0.5 s after the first contact, while the 1.2 s back-off
    // is still running.
    other.transform().SetPosition({500, 0.5f, 500});
    r.Step(20);
    // The point is computed again because the car has been reversing and the earlier position no
    // longer lies beside it.
    other.transform().SetPosition(car.transform().TransformPoint({1.3f, 0.8f, 0.0f}));
    r.Step(2);
    const float secondEnd = car.reverseEndTime();
    EXPECT_GT(secondEnd, firstEnd + 0.4f);
    other.transform().SetPosition({500, 0.5f, 500});
    // Stops 0.03 s early, one and a half steps, so the assertion inside never falls on the step
    // where the back-off ends. The three steps that follow cover 0.06 s and carry the clock past
    // the end.
    while (engine::Time::fixedTime() + 0.03 < secondEnd) {
        r.Step();
        ASSERT_TRUE(car.isReversing());
    }
    r.Step(3);
    EXPECT_FALSE(car.isReversing());
    EXPECT_EQ(car.currentIndex(), 1);
    EXPECT_EQ(car.target(), r.points[1].get());
}

// The end of a back-off and leaving the car both pick the nearest waypoint. With no waypoints each
// must come out with a null target, and the car must then stay idle.
TEST(KinematicTrafficCar, EmptyRouteStaysWithoutTargetAfterBackOffAndExit) {
    CarRig r(kNoRoute);
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    car.isRoadsideParked = false;
    EXPECT_EQ(car.target(), nullptr);
    car.OnTrafficHit(*r.Mover("car").GetComponent<engine::Collider>());
    // 70 steps are 1.4 s, longer than the 1.2 s back-off. The mover is still far away, so nothing
    // restarts it.
    r.Step(70);
    EXPECT_FALSE(car.isReversing());
    EXPECT_EQ(car.target(), nullptr);
    car.EnterCar(1);
    car.ExitCar();
    EXPECT_EQ(car.target(), nullptr);
    r.SetAllWheels(123.0f, 45.0f, 7.0f);
    r.Step();
    EXPECT_FLOAT_EQ(r.wheel(2).brakeTorque(), 123.0f);
    EXPECT_FLOAT_EQ(r.wheel(2).motorTorque(), 45.0f);
}

// Forward speed and buttons, one step each, on the rear-driven car (400 N m, brakes from 1200).
TEST(KinematicTrafficCar, PlayerInputBrakesAndCoasts) {
    CarRig r({{0, 0, 200}});
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    auto button = [&](const char* name) {
        return engine::Ref<carcontroller::TouchInput>(r.w.Create(name).AddComponent<carcontroller::TouchInput>());
    };
    car.throttleButton = button("throttle");
    car.reverseButton = button("reverse");
    car.turnLeftButton = button("left");
    car.turnRightButton = button("right");
    car.handbrakeButton = button("handbrake");
    car.playerDriving = true;
    struct Row {
        const char* name;
        float speed;
        bool throttle, reverse, handbrake;
        float brake, rearMotor;
        bool smoke;
    };
    // Braking against the direction of travel uses half of 1200, the handbrake one and a half
    // times it. Creeping at 0.3 m/s against the pedal does not count as travel, so the car drives
    // at once instead of braking. The last two rows belong together in this order: the smoke
    // started by one must be stopped by the next.
    const Row rows[] = {
        {"rolling forward, nothing held: coasts", 5.0f, false, false, false, 0.0f, 0.0f, false},
        {"rolling backward, nothing held: brakes", -5.0f, false, false, false, 600.0f, 0.0f, false},
        {"forward with throttle", 5.0f, true, false, false, 0.0f, 400.0f, false},
        {"forward with reverse: brakes", 5.0f, false, true, false, 600.0f, 0.0f, false},
        {"backward with reverse: drives back", -5.0f, false, true, false, 0.0f, -400.0f, false},
        {"creeping forward with reverse", 0.3f, false, true, false, 0.0f, -400.0f, false},
        {"creeping backward with throttle", -0.3f, true, false, false, 0.0f, 400.0f, false},
        {"both pedals count as none", -5.0f, true, true, false, 600.0f, 0.0f, false},
        {"handbrake", 5.0f, true, false, true, 1800.0f, 0.0f, true},
        {"handbrake released: smoke stops", 5.0f, false, false, false, 0.0f, 0.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        car.throttleButton->buttonPressed = row.throttle;
        car.reverseButton->buttonPressed = row.reverse;
        car.handbrakeButton->buttonPressed = row.handbrake;
        // Row speeds are signed along the car's own forward axis. Setting the velocity and
        // clearing the spin anew keeps the previous row's motion out of this one.
        r.body->SetVelocity(car.transform().forward() * row.speed);
        r.body->SetAngularVelocity(Vector3(0.0f));
        r.Step();
        // Brakes act on all four wheels, while drive torque goes to the rear pair alone.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.wheel(i).brakeTorque(), row.brake) << "wheel " << i;
        EXPECT_FLOAT_EQ(r.wheel(2).motorTorque(), row.rearMotor);
        EXPECT_FLOAT_EQ(r.wheel(3).motorTorque(), row.rearMotor);
        EXPECT_FLOAT_EQ(r.wheel(0).motorTorque(), 0.0f);
        EXPECT_EQ(car.leftBackTireParticles->isPlaying(), row.smoke);
        EXPECT_EQ(car.rightBackTireParticles->isPlaying(), row.smoke);
    }
}

// One step of the right button moves the steer 4 x 0.02 of the way to the limit: 30 degrees at
// rest, 10.5 at maxSpeed and above.
TEST(KinematicTrafficCar, SteeringLimitShrinksWithSpeed) {
    // The rows imply a maxSpeed of 8: at 4 m/s the limit is 30 - 19.5 x 0.5 = 20.25 degrees, and
    // one step covers 0.08 of it, 1.62. At 16 m/s the result equals that at 8, so the limit stops
    // shrinking there.
    const struct {
        float speed, steer;
    } rows[] = {{0.0f, 2.4f}, {8.0f, 0.84f}, {16.0f, 0.84f}, {4.0f, 0.08f * (30.0f - 19.5f * 0.5f)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        // Steering builds up from step to step, so each row needs a new car whose steer starts at
        // zero.
        CarRig r;
        r.Settle();
        KinematicTrafficCar& car = *r.car;
        car.turnRightButton = r.w.Create("right").AddComponent<carcontroller::TouchInput>();
        car.turnRightButton->buttonPressed = true;
        car.playerDriving = true;
        r.body->SetVelocity(car.transform().forward() * row.speed);
        r.Step();
        EXPECT_NEAR(car.currentSteer(), row.steer, 1e-3f);
        EXPECT_NEAR(r.wheel(0).steerAngle(), row.steer, 1e-3f);
        EXPECT_NEAR(r.wheel(1).steerAngle(), row.steer, 1e-3f);
        EXPECT_FLOAT_EQ(r.wheel(2).steerAngle(), 0.0f);
    }
}

TEST(KinematicTrafficCar, PlayerInTriggerBrakes2400ThenHolds2000) {
    // Without a route the car would be idle and touch no wheel, so the brake values below can only
    // come from the player's presence.
    CarRig r(kNoRoute);
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    car.isRoadsideParked = false;
    engine::Object& player = r.Mover("Player");
    player.transform().SetPosition(car.transform().TransformPoint({1.3f, 0.8f, 2.0f}));
    // Stops on the very step that reports the player, because the entry's 2400 lasts until the
    // next step replaces it with 2000. The guard allows four steps, and the assertion then fails
    // the test instead of letting it hang.
    int guard = 0;
    while (!car.playerInTrigger() && ++guard < 5) r.Step();
    ASSERT_TRUE(car.playerInTrigger());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(r.wheel(i).brakeTorque(), 2400.0f);
        EXPECT_FLOAT_EQ(r.wheel(i).motorTorque(), 0.0f);
    }
    r.Step();
    EXPECT_FLOAT_EQ(r.wheel(0).brakeTorque(), 2000.0f);
    r.Step(10);
    EXPECT_FLOAT_EQ(r.wheel(0).brakeTorque(), 2000.0f);
    // Taking the player out must clear the flag through the trigger's exit; otherwise the car
    // would be held for good.
    player.transform().SetPosition({500, 0.5f, 500});
    r.Step(2);
    EXPECT_FALSE(car.playerInTrigger());
}

// |velocity| x 3.6 rounded half to even. The speeds are picked so that the product is exact.
TEST(KinematicTrafficCar, CurrentSpeedRoundsHalfToEven) {
    // The first two rows are exact ties: 2.5 goes down to 2 and 3.5 up to 4, where rounding halves
    // upward would show 3 for the first.
    const struct {
        float kmh;
        int shown;
    } rows[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {37.0f, 37}};
    CarRig r(kNoRoute);
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kmh);
        float ms = row.kmh / 3.6f;
        // Dividing by 3.6 rounds, so multiplying back may land just beside 2.5 and miss the tie.
        // This moves the speed one representable float at a time toward an exact product, at most
        // 64 times; the assertion below catches a value that has none.
        for (int i = 0; i < 64 && ms * 3.6f != row.kmh; ++i)
            ms = std::nextafter(ms, ms * 3.6f < row.kmh ? 100.0f : 0.0f);
        ASSERT_EQ(ms * 3.6f, row.kmh);
        // The car faces +Z, so it is moving backward here. The expected values are positive
        // because the display uses the length of the velocity.
        r.body->SetVelocity({0.0f, 0.0f, -ms});
        r.Step();
        EXPECT_EQ(car.currentSpeed, row.shown);
    }
}

TEST(KinematicTrafficCar, DrivesItsRouteAndKeepsTheLastWaypointWithoutLoop) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        CarRig r({{0, 0, 15}, {0, 0, 35}});
        KinematicTrafficCar& car = *r.car;
        car.loop = loop;
        r.Settle();
        car.isRoadsideParked = false;
        // Holds the step at which the car came within 3 m of the second waypoint, or -1 until
        // then. The search gives up after 600 steps, 12 s of driving.
        int reachedSecond = -1;
        for (int i = 0; i < 600 && reachedSecond < 0; ++i) {
            r.Step();
            if (car.transform().position().z > 32.0f) reachedSecond = i;
        }
        ASSERT_GE(reachedSecond, 0) << "drives along its waypoints";
        EXPECT_GT(car.currentSpeed, 0);
        // Gives the car a few steps to act on reaching the last waypoint: with loop it wraps to
        // index 0, without it index 1 stays the target.
        r.Step(5);
        if (loop) {
            EXPECT_EQ(car.currentIndex(), 0);
            EXPECT_EQ(car.target(), r.points[0].get());
        } else {
            EXPECT_EQ(car.currentIndex(), 1);
            EXPECT_EQ(car.target(), r.points[1].get());
        }
    }
}

TEST(KinematicTrafficCar, EnterAndExitWithoutGameManager) {
    // The second waypoint is the nearer one, 3 m ahead against 50 m, so the target after leaving
    // shows that the choice goes by distance and not by index.
    CarRig r({{0, 0, 50}, {0, 0, 3}});
    r.Settle();
    KinematicTrafficCar& car = *r.car;
    // The car finds its marker by position among its children, as child 2, so the order of
    // children in the car's hierarchy matters.
    engine::Object& marker = car.transform().GetChild(2)->object();
    ASSERT_TRUE(car.baseparticale);
    EXPECT_TRUE(marker.activeSelf()) << "a roadside car shows its marker";
    EXPECT_TRUE(car.baseparticale->isPlaying());
    car.EnterCar(1);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(car.playerDriving);
    EXPECT_EQ(car.playerindex(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.wheel(i).brakeTorque(), 0.0f);
    car.ExitCar();
    EXPECT_FALSE(car.playerDriving);
    EXPECT_EQ(car.playerindex(), 0);
    EXPECT_FALSE(marker.activeSelf()) << "the marker stays hidden";
    EXPECT_EQ(car.target(), r.points[1].get()) << "the nearest waypoint";
    // Driving does not clear isRoadsideParked, so once the player is out the hold brake returns
    // with the next physics step.
    r.Step();
    EXPECT_FLOAT_EQ(r.wheel(0).brakeTorque(), 2000.0f) << "a roadside car stays held";
}

TEST(KinematicTrafficCar, IncompleteCarsAndZeroSettingsAreSafe) {
    World w;
    // Each car lacks one thing only: the first has a body but a single child, the second has three
    // children but no body. That way each log line can be traced to its own check.
    engine::Ref<KinematicTrafficCar> noMarker, noBody;
    w.Build([&](engine::Scene& s) {
        engine::Object& a = s.CreateObject("NoMarker");
        a.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        engine::CreateObject("Only", &a.transform());
        noMarker = a.AddComponent<KinematicTrafficCar>();
        engine::Object& b = s.CreateObject("NoBody");
        for (int i = 0; i < 3; ++i) engine::CreateObject("c" + std::to_string(i), &b.transform());
        noBody = b.AddComponent<KinematicTrafficCar>();
    });
    w.StepFrames(3);
    EXPECT_TRUE(w.log().Contains("KinematicTrafficCar on 'NoMarker' has no child 2"));
    EXPECT_TRUE(w.log().Contains("KinematicTrafficCar on 'NoBody' has no rigid body"));
    // 10 m/s would show as 36 km/h if the physics step ran, so a speed of 0 proves that it was
    // skipped.
    noMarker->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 10});
    w.StepFrames(3);
    EXPECT_EQ(noMarker->currentSpeed, 0) << "its physics step is skipped";
    // Entering and leaving must return normally even though there is no body to act on.
    noBody->EnterCar(1);
    noBody->ExitCar();

    // Both settings are used as divisors, in the steering limit and in the probe's distance ratio.
    // A zero must not turn into NaN or infinity, which would spread from the smoothed values to
    // the wheels.
    CarRig r({{0, 0, 100}}, [](content::TrafficCarOptions& o) { o.maxSpeed = 0.0f; });
    r.Settle();
    r.car->isRoadsideParked = false;
    r.car->detectionDistance = 0.0f;
    r.Step(20);
    EXPECT_TRUE(std::isfinite(r.car->targetSpeed()));
    EXPECT_TRUE(std::isfinite(r.car->currentSteer()));
    EXPECT_FLOAT_EQ(r.car->speedGoal(), 0.0f);
    EXPECT_TRUE(std::isfinite(r.wheel(2).motorTorque()));
}

TEST(KinematicTrafficCar, WheelOperationsSkipMissingWheels) {
    World w;
    // Kept apart from the car's own list, so that wheels the car has not been given can be checked
    // for staying untouched.
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    engine::Ref<KinematicTrafficCar> car;
    w.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("Car");
        for (int i = 0; i < 4; ++i)
            wheels.emplace_back(engine::CreateObject("w" + std::to_string(i), &o.transform())
                                    .AddComponent<engine::WheelCollider>());
        car = o.AddComponent<KinematicTrafficCar>();
    });
    struct Case {
        const char* name;
        std::vector<int> present;  // indices into wheels; -1 for an empty entry
        bool rear;
        std::vector<float> steer, motor;  // expected per wheel of `wheels`
    };
    // Steering goes to entries 0 and 1 and drive to one pair, chosen by rearWheelDrive. An empty
    // entry is skipped without affecting its partner: with wheel 2 missing, wheel 3 still gets its
    // 100. A single wheel is neither steered nor driven.
    const Case cases[] = {
        {"four, rear drive", {0, 1, 2, 3}, true, {12, 12, 0, 0}, {0, 0, 100, 100}},
        {"four, front drive", {0, 1, 2, 3}, false, {12, 12, 0, 0}, {100, 100, 0, 0}},
        {"a missing rear wheel", {0, 1, -1, 3}, true, {12, 12, 0, 0}, {0, 0, 0, 100}},
        {"one wheel: no steering", {0}, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"no wheels", {}, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same four wheels serve all rows, so the previous row's values have to be cleared
        // first.
        for (auto& wh : wheels) {
            wh->SetSteerAngle(0);
            wh->SetMotorTorque(0);
            wh->SetBrakeTorque(0);
        }
        car->wheelColliders.clear();
        // A missing wheel is stored as an empty reference, not left out, so the wheels after it
        // keep their index and with it their axle.
        for (int i : c.present) car->wheelColliders.push_back(i < 0 ? engine::Ref<engine::WheelCollider>() : wheels[static_cast<size_t>(i)]);
        car->rearWheelDrive = c.rear;
        car->ApplySteer(12.0f);
        car->SetMotorTorque(100.0f);
        car->ApplyBrakesAll(50.0f);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(wheels[i]->steerAngle(), c.steer[i]) << "wheel " << i;
            EXPECT_FLOAT_EQ(wheels[i]->motorTorque(), c.motor[i]) << "wheel " << i;
        }
        // Braking needs no pair: a lone wheel gets the 50 although steering and drive skip it.
        const bool anyPresent = !c.present.empty() && c.present[0] >= 0;
        EXPECT_FLOAT_EQ(wheels[0]->brakeTorque(), anyPresent ? 50.0f : 0.0f);
    }

    const std::vector<int> numbers{4, 5};
    EXPECT_EQ(ArrayExtensions::SafeGet(numbers, 1), 5);
    // An index past the end, a negative index and a null container each yield the element type's
    // default value: 0 for int, an empty reference for a wheel.
    EXPECT_EQ(ArrayExtensions::SafeGet(numbers, 2), 0);
    EXPECT_EQ(ArrayExtensions::SafeGet(numbers, -1), 0);
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(ArrayExtensions::SafeGet(missing, 0), 0);
    // The last row left the car's wheel list empty, so this reads past the end of an empty list.
    EXPECT_FALSE(ArrayExtensions::SafeGet(car->wheelColliders, 9));
}
