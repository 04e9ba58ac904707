// The demo's pedal two-wheeler ridden from its pedal bridge on the demo city's roads: stability
// over a long ride, and the slip verdicts of cornering and of a locked-wheel stop.
#include "content/city.h"
#include "content/demo_two_wheelers.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/world.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/scooty_ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::testing::World;

namespace {

engine::testing::WorldOptions OneStepFrames() {
    engine::testing::WorldOptions o;
    o.frameDt = 0.02f;  // one physics step a frame
    return o;
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The demo city with the pedal two-wheeler started on the south outer road, heading east, and
// its pedals pressed as a finger would: each pedal pressed or released only when it changes.
struct Ride {
    World w{OneStepFrames()};
    content::CityOptions city;
    engine::Ref<ScootyUIManager> pedals;
    engine::Ref<pelvark::BicycleVehicle> bike;
    engine::Ref<pelvark::BicycleControlsExample> controls;
    engine::Ref<engine::Rigidbody> rb;
    bool left = false, right = false, gas = false, brake = false;

    Ride() {
        w.Build([&](engine::Scene& s) {
            content::BuildCity(s, city);
            ScootyUIManager& m = content::BuildScootyUIManager(s);
            const float outer = content::RoadLine(city, 0);
            engine::Object& root = content::BuildPedalTwoWheeler(s, {outer + 10.0f, 0.0f, outer + 1.5f}, 90.0f);
            bike = root.GetComponent<pelvark::BicycleVehicle>();
            controls = root.GetComponent<pelvark::BicycleControlsExample>();
            rb = root.GetComponent<engine::Rigidbody>();
            m.activeScooty = bike;
            pedals = m;
        });
        w.StepFrames(2);
        controls->startEngine();
    }

    // Lifts a finger before putting one down: the last pedal event wins, so a release after a
    // press would undo it.
    void Press(bool wantLeft, bool wantRight, bool wantGas, bool wantBrake) {
        ScootyUIManager& m = *pedals;
        if (left && !wantLeft) m.LeftReleased();
        if (right && !wantRight) m.RightReleased();
        if (gas && !wantGas) m.GasReleased();
        if (brake && !wantBrake) m.HandBrakeReleased();
        if (!left && wantLeft) m.LeftPressed();
        if (!right && wantRight) m.RightPressed();
        if (!gas && wantGas) m.GasPressed();
        if (!brake && wantBrake) m.HandBrakePressed();
        left = wantLeft, right = wantRight, gas = wantGas, brake = wantBrake;
    }
    float roll() const { return engine::math::DeltaAngle(0.0f, bike->transform().localEulerAngles().z); }
    // Rides at `speed` (m/s) straight along the nose.
    void RunUpTo(float speed) {
        Press(false, false, true, false);
        for (int i = 0; i < 500 && bike->currentSpeed() < speed; ++i) w.StepFrames(1);
    }
};

TEST(TwoWheelerRide, SixtySecondsOfPedalsStayUprightAndGrounded) {
    Ride r;
    const float outer = content::RoadLine(r.city, 0);  // the south and west sides; -outer the north and east
    // Anticlockwise round the outer ring road, weaving from lane to lane on the straights, with a
    // full stop after the first corner.
    const std::vector<engine::Vector3> route = {
        {-60.0f, 0.0f, outer - 2.5f}, {-30.0f, 0.0f, outer + 2.5f}, {0.0f, 0.0f, outer - 2.5f},
        {30.0f, 0.0f, outer + 2.5f},  {-outer - 6.0f, 0.0f, outer + 1.0f}, {-outer - 1.5f, 0.0f, outer + 10.0f},
        {-outer + 2.5f, 0.0f, -40.0f}, {-outer - 2.5f, 0.0f, -10.0f}, {-outer + 2.5f, 0.0f, 20.0f},
        {-outer - 1.5f, 0.0f, -outer - 10.0f}, {-outer - 10.0f, 0.0f, -outer - 1.5f}, {0.0f, 0.0f, -outer - 1.5f}};
    constexpr size_t kStopAfter = 6;
    const float limit = r.bike->maxLeanAngle;
    size_t next = 0;
    int stillFrames = 0, offGroundRun = 0, longestOffGround = 0;
    float steerMin = 0.0f, steerMax = 0.0f, rollMin = 0.0f, rollMax = 0.0f, travelled = 0.0f;
    bool stopped = false;
    engine::Vector3 last = r.bike->transform().position();
    for (int frame = 0; frame < 3000; ++frame) {  // 60 s
        const engine::Vector3 p = r.bike->transform().position();
        engine::Vector3 to = route[next] - p;
        to.y = 0.0f;
        if (engine::math::Magnitude(to) < 6.0f) next = (next + 1) % route.size();
        engine::Vector3 nose = r.bike->transform().forward();
        nose.y = 0.0f;
        const float angle = engine::math::SignedAngle(nose, to, engine::math::Up);
        const float speed = r.bike->currentSpeed();
        float wanted = std::fabs(angle) > 30.0f ? 4.0f : 9.0f;
        if (next == kStopAfter && !stopped) {
            wanted = 0.0f;
            if (speed < 0.2f && ++stillFrames > 100) stopped = true;  // two seconds at rest, then on
        }
        r.Press(angle < -4.0f, angle > 4.0f, speed < wanted, wanted == 0.0f || speed > wanted + 1.5f);
        r.w.StepFrames(1);

        const engine::Vector3 now = r.bike->transform().position();
        ASSERT_TRUE(Finite(now) && Finite(r.rb->velocity()) && Finite(r.rb->angularVelocity())) << frame;
        ASSERT_LE(std::fabs(r.roll()), limit + 0.5f) << frame;
        ASSERT_TRUE(r.bike->frontWheel->isGrounded() && r.bike->rearWheel->isGrounded()) << frame;
        ASSERT_LT(std::fabs(now.y), 0.1f) << frame;
        ASSERT_LT(std::max(std::fabs(now.x), std::fabs(now.z)), -outer + 4.0f) << frame;  // on the ring road
        // The ground sensor lets go for one step where it slides from one ground box onto the next.
        offGroundRun = r.bike->OnGround() ? 0 : offGroundRun + 1;
        longestOffGround = std::max(longestOffGround, offGroundRun);
        steerMin = std::min(steerMin, r.bike->currentSteeringAngle());
        steerMax = std::max(steerMax, r.bike->currentSteeringAngle());
        rollMin = std::min(rollMin, r.roll());
        rollMax = std::max(rollMax, r.roll());
        travelled += engine::math::Distance(now, last);
        last = now;
    }
    EXPECT_LE(longestOffGround, 1);
    EXPECT_TRUE(stopped);
    EXPECT_GT(travelled, 400.0f);
    EXPECT_LT(steerMin, -10.0f);  // turned both ways and leaned into both
    EXPECT_GT(steerMax, 3.0f);
    EXPECT_GT(rollMax, 10.0f);
    EXPECT_LT(rollMin, -5.0f);
    EXPECT_EQ(r.w.log().CountLevel(engine::LogLevel::Warning), 0);
}

TEST(TwoWheelerRide, CorneringAtTheSpeedLimitedSteerDoesNotSlip) {
    Ride r;
    r.RunUpTo(9.0f);
    ASSERT_GE(r.bike->currentSpeed(), 9.0f);
    r.Press(false, true, true, false);  // full right at speed: the limit has narrowed to 5 degrees
    float steer = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        r.w.StepFrames(1);
        EXPECT_FALSE(r.bike->slipFront() || r.bike->slipRear()) << frame;
        steer = std::max(steer, r.bike->currentSteeringAngle());
    }
    EXPECT_GT(steer, 5.0f);
    EXPECT_NEAR(r.bike->currentSteeringAngle(), r.bike->current_maxSteeringAngle(), 0.5f);
    EXPECT_LT(r.bike->current_maxSteeringAngle(), 10.0f);
    EXPECT_LT(r.roll(), -10.0f);  // leaning into the right turn
    EXPECT_LT(std::fabs(r.bike->frontSideCoeff()), 1.1f);
    EXPECT_FALSE(r.bike->frontTrail()->emitting() || r.bike->rearTrail()->emitting());
    EXPECT_FALSE(r.bike->frontSmoke()->isPlaying() || r.bike->rearSmoke()->isPlaying());
}

TEST(TwoWheelerRide, LockedWheelStopAtSpeedSlipsUntilNearlyStill) {
    Ride r;
    r.RunUpTo(9.0f);
    r.bike->brakeForce = 5000.0f;  // enough to lock both wheels
    r.Press(false, false, false, true);
    r.w.StepFrames(15);  // the rear locks once the load has shifted forward
    EXPECT_TRUE(r.bike->slipFront());
    EXPECT_TRUE(r.bike->slipRear());
    EXPECT_FLOAT_EQ(r.bike->frontWheel->rpm(), 0.0f);
    EXPECT_TRUE(r.bike->frontTrail()->emitting() && r.bike->rearTrail()->emitting());
    EXPECT_TRUE(r.bike->frontSmoke()->isPlaying() && r.bike->rearSmoke()->isPlaying());
    for (int i = 0; i < 300 && r.bike->currentSpeed() > 0.05f; ++i) r.w.StepFrames(1);
    r.w.StepSeconds(0.6f);  // the body rocks back on its suspension and settles
    EXPECT_LT(r.bike->currentSpeed(), 0.05f);
    EXPECT_FALSE(r.bike->slipFront() || r.bike->slipRear());
    EXPECT_FALSE(r.bike->frontTrail()->emitting() || r.bike->rearTrail()->emitting());
    EXPECT_FALSE(r.bike->frontSmoke()->isPlaying() || r.bike->rearSmoke()->isPlaying());
    EXPECT_LT(std::fabs(r.roll()), 1.0f);
}

}  // namespace
