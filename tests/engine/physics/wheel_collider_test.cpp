// Wheel colliders: suspension settles at the target compression whatever the spring rate, stiff
// springs on a light body stay stable at a 0.02 s step, a four-wheel car accelerates, steers,
// brakes and comes to rest, a locked wheel slips beyond its curve's extremum, and wheels in the air
// report no ground.
#include "physics_rig.h"

#include "engine/physics/wheels/wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Metres, kilograms and newtons. The target is a fraction of the travel, and halfTrack and
// halfBase are measured from the car's centre to a wheel.
struct CarSpec {
    float mass = 1200;
    float spring = 35000;
    float damper = 4500;
    float radius = 0.35f;
    float travel = 0.25f;
    float target = 0.5f;
    float halfTrack = 0.8f;
    float halfBase = 1.3f;
};

// Puts a four-wheel car on a flat ground. The wheel index carries the layout: 0 and 1 are the
// front and steer, 2 and 3 are the rear and drive, and odd ones are on the right. The pointers
// stay valid only as long as the world.
struct CarRig {
    engine::testing::World w{physics_test::StepPerFrame()};
    Object* car = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<WheelCollider*> wheels;  // FL, FR, RL, RR
    CarSpec spec;

    explicit CarRig(CarSpec s = {}, float dropHeight = 0.0f) : spec(s) {
        auto& ground = w.Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
        car = &w.Create("Car");
        car->transform().SetPosition({0, dropHeight, 0});
        auto& hull = car->AddComponent<BoxCollider>();
        // The underside of the hull is at 0.75 - 0.3 = 0.45 m above the car's origin, so the
        // wheels carry the car and the box does not touch the ground.
        hull.SetCenter({0, 0.75f, 0});
        hull.SetSize({1.8f, 0.6f, 4.0f});
        rb = &car->AddComponent<Rigidbody>();
        rb->SetMass(s.mass);
        // Centred between the axles, so that each wheel carries a quarter of the mass: 1200 / 4 =
        // 300 kg.
        rb->SetCenterOfMass({0, 0.3f, 0});
        // The attachment height puts the car's origin on the ground at the target compression.
        float attach = s.radius + s.travel * (1 - s.target);
        const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            auto& o = w.Create(names[i], &car->transform());
            // With the default values the attachment is at 0.35 + 0.25 * 0.5 = 0.475 m. At half
            // compression the wheel hangs 0.125 m below it, so its centre is one radius above the
            // ground.
            o.transform().SetLocalPosition({i % 2 ? s.halfTrack : -s.halfTrack, attach, i < 2 ? s.halfBase : -s.halfBase});
            auto& wc = o.AddComponent<WheelCollider>();
            wc.SetRadius(s.radius);
            wc.SetSuspensionDistance(s.travel);
            wc.SetSuspensionSpring({s.spring, s.damper, s.target});
            wheels.push_back(&wc);
        }
    }
    // Speed along the car's own nose, negative when it rolls backwards.
    float ForwardSpeed() const { return math::Dot(rb->velocity(), car->transform().forward()); }
    void Motor(float t) {
        wheels[2]->SetMotorTorque(t);
        wheels[3]->SetMotorTorque(t);
    }
    void Brake(float t) {
        for (auto* w : wheels) w->SetBrakeTorque(t);
    }
    void Steer(float deg) {
        wheels[0]->SetSteerAngle(deg);
        wheels[1]->SetSteerAngle(deg);
    }
    // Rounds instead of truncating, because a float quotient can land just below the whole number
    // and lose a step. Four seconds are 200 steps.
    void Run(float seconds) { w.StepFrames(static_cast<int>(std::lround(seconds / 0.02f))); }
};

}  // namespace

TEST(WheelCollider, SuspensionSettlesAtTheTargetCompressionWhateverTheSpring) {
    // Each wheel carries 300 * 9.81 = 2943 N. A spring pushing from full extension alone would be
    // compressed 0.196 m at the softest rate and 0.02 m at the stiffest, but every rate here has
    // to settle at 0.125 m.
    for (float spring : {15000.0f, 35000.0f, 150000.0f}) {
        SCOPED_TRACE(spring);
        CarSpec s;
        s.spring = spring;
        // 2 * 0.7 * sqrt(k * m) is 0.7 of critical damping for a quarter of the car. At 35000 N/m
        // it gives about 4537, and scaling it with the spring lets every case settle in the time
        // allowed.
        s.damper = 2 * 0.7f * std::sqrt(spring * 300);
        CarRig r(s, 0.05f);
        r.Run(4);
        for (WheelCollider* w : r.wheels) {
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);
            EXPECT_NEAR(p.y, s.radius, 2e-3f);  // wheel centre one radius above the ground
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(w->sprungMass(), 300, 1);
            EXPECT_NEAR(hit.force, 300 * 9.81f, 30);
            EXPECT_NEAR(hit.point.y, 0, 1e-4f);
            EXPECT_EQ(hit.collider.get(), Find("Ground")->GetComponent<Collider>());
        }
        EXPECT_NEAR(r.car->transform().position().y, 0, 2e-3f);
        EXPECT_LT(math::Magnitude(r.rb->velocity()), 0.01f);
    }
}

TEST(WheelCollider, SprungMassFollowsTheCentreOfMass) {
    CarRig r;
    // Moved after the wheels exist, so their loads have to be worked out again. The front share is
    // (1.3 + 0.65) / 2.6 = 0.75, which is 900 of the 1200 kg.
    r.rb->SetCenterOfMass({0, 0.3f, 0.65f});  // a quarter of the wheelbase forward
    r.Run(2);
    // Front axle carries three quarters.
    EXPECT_NEAR(r.wheels[0]->sprungMass() + r.wheels[1]->sprungMass(), 900, 2);
    EXPECT_NEAR(r.wheels[2]->sprungMass() + r.wheels[3]->sprungMass(), 300, 2);
    // Both axles still ride at the target height although the load is uneven, so the car must not
    // pitch.
    for (WheelCollider* w : r.wheels) {
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.35f, 3e-3f);
    }
}

TEST(WheelCollider, StiffSpringsOnALightBodyStayStable) {
    // A 150 kg body on springs of 112,500 and 52,500 N/m (mass times 750 and 350), dropped.
    struct Case {
        // Substeps of the wheel simulation below and above the speed threshold given to
        // ConfigureVehicleSubsteps.
        int stepsBelow, stepsAbove;
    };
    // One substep is the hard case. A front wheel carries 37.5 kg with a damper of 4875, so over
    // 0.02 s an explicit damper would take away 4875 / 37.5 * 0.02 = 2.6 times the speed and
    // overshoot further each step.
    for (Case c : {Case{1, 1}, Case{12, 15}}) {
        SCOPED_TRACE(c.stepsBelow);
        CarSpec s;
        s.mass = 150;
        s.halfTrack = 0.3f;
        s.halfBase = 0.6f;
        s.travel = 0.15f;
        s.radius = 0.3f;
        CarRig r(s, 0.3f);
        for (int i = 0; i < 4; ++i)
            r.wheels[static_cast<size_t>(i)]->SetSuspensionSpring(
                {i < 2 ? 150 * 750.0f : 150 * 350.0f, i < 2 ? 150 * 32.5f : 150 * 22.5f, 0.5f});
        r.wheels[0]->ConfigureVehicleSubsteps(5, c.stepsBelow, c.stepsAbove);
        float peak = 0;
        for (int i = 0; i < 150; ++i) {
            r.w.StepFrames(1);
            // The first second is left out because the drop itself is fast. Keeping the highest
            // speed after it catches a lasting bounce that the last frame alone could miss.
            if (i > 50) peak = std::max(peak, math::Magnitude(r.rb->velocity()));
        }
        Vector3 p = r.car->transform().position();
        // std::max(peak, NaN) returns peak, so a simulation that blew up could pass the speed
        // check; this one stops it.
        ASSERT_TRUE(std::isfinite(p.y));
        EXPECT_NEAR(p.y, 0, 3e-3f);
        EXPECT_LT(peak, 0.05f);
        EXPECT_LT(math::Magnitude(r.rb->angularVelocity()), 0.02f);
    }
}

TEST(WheelCollider, ACarAcceleratesSteersBrakesAndComesToRest) {
    CarRig r;
    // The suspension settles first, so that the drive starts with loaded wheels.
    r.Run(1);
    r.Motor(500);  // kept until written again
    r.Run(3);
    float speed = r.ForwardSpeed();
    // Two driven wheels push with 2 * 500 / 0.35 = 2857 N, about 2.4 m/s^2 on 1200 kg, or roughly
    // 7 m/s after three seconds.
    EXPECT_GT(speed, 5.0f);
    EXPECT_LT(speed, 20.0f);
    EXPECT_NEAR(r.car->transform().position().x, 0, 0.05f);  // straight
    EXPECT_GT(r.wheels[2]->rpm(), 0.0f);
    EXPECT_NEAR(r.wheels[0]->rpm() * 2 * math::kPi / 60 * 0.35f, speed, 0.3f);  // free wheel rolls with the car
    WheelHit driven;
    ASSERT_TRUE(r.wheels[2]->GetGroundHit(driven));
    EXPECT_GT(driven.forwardSlip, 0.0f);
    // Below the extremum the tyre is still on the rising part of its curve, so the car is gripping
    // and not spinning its wheels.
    EXPECT_LT(driven.forwardSlip, r.wheels[2]->forwardFriction().extremumSlip);
    EXPECT_NEAR(math::Distance(driven.forwardDir, Vector3(0, 0, 1)), 0, 0.01f);

    r.Steer(20);  // right
    r.Run(2);
    float yaw = math::SignedAngle(math::Forward, r.car->transform().forward(), math::Up);
    EXPECT_GT(yaw, 20.0f);
    EXPECT_GT(r.car->transform().position().x, 1.0f);
    Vector3 p;
    Quaternion q;
    r.wheels[0]->GetWorldPose(p, q);
    // The pose carries the steer (the axle turns with it) and the spin (about the axle).
    EXPECT_NEAR(math::SignedAngle(r.car->transform().right(), q * math::Right, math::Up), 20, 0.5f);

    r.Steer(0);
    // The torque keeps its last value, so it has to be cleared here or the motor would work
    // against the brakes.
    r.Motor(0);
    r.Brake(2500);
    r.Run(4);
    EXPECT_LT(math::Magnitude(r.rb->velocity()), 0.05f);
    EXPECT_NEAR(r.wheels[0]->rpm(), 0, 1.0f);
    // A second look two seconds later catches a slow creep that would still pass the speed limit
    // above.
    Vector3 rest = r.car->transform().position();
    r.Run(2);
    EXPECT_LT(math::Distance(r.car->transform().position(), rest), 0.01f);
}

TEST(WheelCollider, ALockedWheelSlipsBeyondTheExtremum) {
    CarRig r;
    r.Run(1);
    // The car is given its speed directly while the wheels are standing still, and the strong
    // brakes keep them from spinning up. The slip is then (0 - 12) / 12 = -1.
    r.rb->SetVelocity({0, 0, 12});
    for (auto* w : r.wheels) w->SetBrakeTorque(20000);
    r.w.StepFrames(2);
    for (WheelCollider* w : r.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.forwardSlip, -1.0f, 1e-3f);  // locked: ground speed all slip
        EXPECT_GT(std::fabs(hit.forwardSlip) / w->forwardFriction().extremumSlip, 1.1f);
        EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 1e-3f);
        EXPECT_EQ(w->rpm(), 0.0f);
    }
    // Sliding sideways: the lateral slip is v_side / |v_forward| (at least 1 m/s below).
    CarRig side;
    side.Run(1);
    // Moving 2 m/s sideways at 10 m/s forward gives 2 / 10 = 0.2. It is read after one step,
    // before the tyres have taken away much of the sideways speed.
    side.rb->SetVelocity({2, 0, 10});
    side.w.StepFrames(1);
    WheelHit hit;
    ASSERT_TRUE(side.wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(hit.sidewaysSlip, 0.2f, 0.03f);
}

TEST(WheelCollider, WheelsInTheAirReportNoGround) {
    CarRig r({}, 5.0f);
    r.w.StepFrames(2);
    for (WheelCollider* w : r.wheels) {
        WheelHit hit;
        // Filled with a value beforehand, to show that a miss resets the record and does not leave
        // old data in it.
        hit.force = 7;
        EXPECT_FALSE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.force, 0.0f);
        EXPECT_FALSE(hit.collider);
        EXPECT_FALSE(w->isGrounded());
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(w->transform().position().y - p.y, w->suspensionDistance(), 1e-4f);  // fully extended
    }
    // A motor spins a wheel in the air.
    r.wheels[2]->SetMotorTorque(100);
    // With no ground to hold it, even a small torque brings the wheel up to speed within five
    // steps.
    r.w.StepFrames(5);
    EXPECT_GT(r.wheels[2]->rpm(), 10.0f);
}

TEST(WheelCollider, FrictionCurveIsTwoPiecesFlatPastTheAsymptote) {
    // Peak of 1.0 at slip 0.4, then down to 0.5 at slip 0.8. The straight pieces give 0.5 halfway
    // up at 0.2 and 0.75 halfway down at 0.6, and a negative slip counts by its size.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0.5f);
}

TEST(WheelCollider, AParkedVehicleOnAKinematicBodyOnlyReportsItsGround) {
    CarRig r;
    r.Run(1);
    // The suspension and the motor cannot move a kinematic body, so the position is compared
    // exactly. The wheel still finds the ground but reports no force on it.
    r.rb->SetIsKinematic(true);
    r.Motor(1000);
    r.Run(1);
    EXPECT_EQ(r.car->transform().position().z, 0.0f);
    WheelHit hit;
    EXPECT_TRUE(r.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, 0.0f);
}

TEST(WheelCollider, TheSameDriveRunsTheSameWay) {
    auto run = [] {
        CarRig r;
        r.Run(0.5f);
        r.Motor(600);
        r.Steer(-12);
        r.Run(3);
        r.Steer(15);
        // The motor torque of 600 is still applied, so this stretch runs drive, brake and steering
        // together. The results must match exactly, not within a tolerance.
        r.Brake(300);
        r.Run(2);
        Vector3 p = r.car->transform().position();
        return std::vector<float>{p.x, p.y, p.z, r.wheels[0]->rpm(), r.rb->velocity().z};
    };
    EXPECT_EQ(run(), run());
}

TEST(WheelCollider, ATwoWheelerWithRollFrozenRidesOnStiffSprings) {
    // The motorbike preset on a 150 kg body: springs of mass x 750 (front) and x 350 (rear).
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& ground = w.Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    auto& bike = w.Create("Bike");
    bike.transform().SetPosition({0, 0.2f, 0});
    auto& frame = bike.AddComponent<BoxCollider>();
    frame.SetCenter({0, 0.8f, 0});
    frame.SetSize({0.3f, 0.5f, 1.6f});
    auto& rb = bike.AddComponent<Rigidbody>();
    rb.SetMass(150);
    // Two wheels in line cannot hold the bike up sideways, so the roll is taken away from the
    // solver and only pitch and yaw stay free.
    rb.SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        auto& o = w.Create(i == 0 ? "Front" : "Rear", &bike.transform());
        // The same rule as for the car: 0.3 + 0.15 * 0.5 = 0.375 m puts the bike's origin on the
        // ground at half compression.
        o.transform().SetLocalPosition({0, 0.3f + 0.15f * 0.5f, i == 0 ? 0.6f : -0.6f});
        auto& wc = o.AddComponent<WheelCollider>();
        wc.SetRadius(0.3f);
        wc.SetSuspensionDistance(0.15f);
        wc.SetSuspensionSpring({150 * (i == 0 ? 750.0f : 350.0f), 150 * (i == 0 ? 32.5f : 22.5f), 0.5f});
        wc.ConfigureVehicleSubsteps(5, 12, 15);
        wheels[i] = &wc;
    }
    w.StepFrames(100);
    EXPECT_NEAR(bike.transform().position().y, 0, 3e-3f);
    EXPECT_LT(math::Magnitude(rb.velocity()), 0.01f);
    // The frame is centred between the axles, so each wheel carries half of the 150 kg although
    // the two springs differ.
    EXPECT_NEAR(wheels[0]->sprungMass(), 75, 0.5f);
    // 50 / 0.3 is about 167 N, or 1.1 m/s^2 on 150 kg, so three seconds give roughly 3.3 m/s.
    wheels[1]->SetMotorTorque(50);
    w.StepFrames(150);
    EXPECT_GT(math::Dot(rb.velocity(), bike.transform().forward()), 2.0f);
    EXPECT_GT(bike.transform().up().y, 0.99f);  // upright, no wobble built up
    // The rate about X is pitch for a bike heading along Z, so this shows that the stiff springs
    // do not set it rocking.
    EXPECT_LT(std::fabs(rb.angularVelocity().x), 0.05f);
    WheelHit hit;
    ASSERT_TRUE(wheels[1]->GetGroundHit(hit));
    EXPECT_LT(std::fabs(hit.forwardSlip) / wheels[1]->forwardFriction().extremumSlip, 1.1f);  // gripping
}
