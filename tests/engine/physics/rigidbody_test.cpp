// Rigid bodies: transform writes teleport and keep the velocity, the centre of mass is the solver's
// centre, rotation freezes act on local axes, damping follows w <- w / (1 + dt * drag), the force
// modes, kinematic moves, parking, continuous detection, and repeatable runs.
#include "physics_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Must match the fixed step the rig's worlds run, one per frame, because the expected values are
// worked out from it: 3 m/s over one frame is 3 * 0.02 = 0.06 m.
constexpr float kDt = 0.02f;

// A body on which nothing acts but what the test applies: gravity, angular drag and sleeping are
// all switched off here. The world owns the object, so obj and rb are valid only while w lives.
struct Floating {
    engine::testing::World w{physics_test::StepPerFrame()};
    Object* obj = nullptr;
    Rigidbody* rb = nullptr;
    explicit Floating(Vector3 at = {0, 0, 0}) {
        obj = &w.Create("Body");
        obj->transform().SetPosition(at);
        obj->AddComponent<BoxCollider>();
        rb = &obj->AddComponent<Rigidbody>();
        // A mass other than 1 lets a test tell the force modes that divide by mass from those that
        // do not.
        rb->SetMass(2);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        // With a threshold of zero a slow or motionless body is not put to sleep between the steps
        // of a test.
        rb->SetSleepThreshold(0);
    }
};

}  // namespace

TEST(Rigidbody, WritingTheTransformTeleportsAndKeepsTheVelocity) {
    Floating f;
    f.rb->SetVelocity({3, 0, 0});
    f.w.StepFrames(1);
    EXPECT_NEAR(f.obj->transform().position().x, 3 * kDt, 1e-5f);
    // The write replaces the simulated position of 0.06, and the next step moves on from it with
    // the old velocity: -10 + 0.06 = -9.94.
    f.obj->transform().SetPosition({-10, 5, 0});
    f.w.StepFrames(1);
    EXPECT_NEAR(f.rb->velocity().x, 3, 1e-5f);
    EXPECT_NEAR(f.obj->transform().position().x, -10 + 3 * kDt, 1e-5f);
    EXPECT_NEAR(f.obj->transform().position().y, 5, 1e-5f);
    // A parent that moves carries its child body along (the child's world pose was written).
    auto& holder = f.w.Create("Holder");
    f.obj->transform().SetParent(&holder.transform());
    // The holder stood at the origin when the body was parented, so the body's local and world
    // positions were equal. Lifting the holder by 100 therefore puts it at 5 + 100 = 105, and the
    // velocity has to survive this indirect write too.
    holder.transform().SetPosition({0, 100, 0});
    f.w.StepFrames(1);
    EXPECT_NEAR(f.obj->transform().position().y, 105, 1e-4f);
    EXPECT_NEAR(f.rb->velocity().x, 3, 1e-5f);
}

TEST(Rigidbody, FreeFallFollowsTheFixedStep) {
    Floating f({0, 100, 0});
    f.rb->SetUseGravity(true);
    // Fifty steps make one second. The stepped sum gives a drop of 9.81 * 0.0004 * 1275 = 5.003 m,
    // while the continuous formula gives 4.905 m. The gap of about 0.1 m is far above the
    // tolerance, so the check tells the two integrators apart.
    f.w.StepFrames(50);
    EXPECT_NEAR(f.rb->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: y_n = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(f.obj->transform().position().y, 100 - 9.81f * kDt * kDt * 50 * 51 / 2, 1e-3f);
}

TEST(Rigidbody, CentreOfMassIsTheSolversCentre) {
    Floating f;
    f.rb->SetCenterOfMass({1, 0, 0});
    EXPECT_EQ(f.rb->centerOfMass(), Vector3(1, 0, 0));
    EXPECT_NEAR(math::Distance(f.rb->worldCenterOfMass(), Vector3(1, 0, 0)), 0, 1e-5f);
    // Spinning about the centre of mass: the centre stays, the object's origin circles it.
    f.rb->SetAngularVelocity({0, math::kPi, 0});
    f.w.StepFrames(50);  // one second: half a turn
    EXPECT_NEAR(math::Distance(f.rb->worldCenterOfMass(), Vector3(1, 0, 0)), 0, 1e-3f);
    // The origin starts 1 m on the -X side of the centre at x = 1, so half a turn brings it to the
    // far side, x = 2.
    EXPECT_NEAR(math::Distance(f.obj->transform().position(), Vector3(2, 0, 0)), 0, 1e-2f);

    // A push through the centre only translates; the same push at the origin also turns.
    Floating g;
    // The centre is moved off the origin along Z so that an X push at the origin has a lever arm.
    // AddForce acts at the centre and must leave the spin at zero.
    g.rb->SetCenterOfMass({0, 0, 1});
    g.rb->AddForce({10, 0, 0}, ForceMode::Impulse);
    g.w.StepFrames(1);
    EXPECT_NEAR(math::Magnitude(g.rb->angularVelocity()), 0, 1e-6f);
    // The arm from the centre to the origin is (0, 0, -1), so the push adds an angular impulse of
    // 10 about Y. The check after the step takes the absolute value and does not depend on the
    // sign. Each impulse adds 10 / 2 = 5 m/s, which gives 10 after the two.
    g.rb->AddForceAtPosition({10, 0, 0}, g.obj->transform().position(), ForceMode::Impulse);
    g.w.StepFrames(1);
    EXPECT_GT(std::fabs(g.rb->angularVelocity().y), 0.5f);
    EXPECT_NEAR(g.rb->velocity().x, 10, 1e-4f);
}

TEST(Rigidbody, AutomaticCentreOfMassFollowsTheColliders) {
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& o = w.Create("Dumbbell");
    // The body is added before any collider exists, so its mass properties have to be worked out
    // again as the child colliders arrive.
    auto& rb = o.AddComponent<Rigidbody>();
    auto& a = w.Create("A", &o.transform());
    a.transform().SetLocalPosition({-1, 0, 0});
    a.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& b = w.Create("B", &o.transform());
    b.transform().SetLocalPosition({3, 0, 0});
    b.AddComponent<SphereCollider>().SetRadius(0.5f);
    // Equal spheres at x = -1 and x = 3 balance at their midpoint, x = 1.
    EXPECT_NEAR(math::Distance(rb.centerOfMass(), Vector3(1, 0, 0)), 0, 1e-5f);
    // Inertia about the centre: two equal spheres 2 m from it.
    float m = rb.mass() / 2;
    // A solid sphere has 2/5 m r^2 about its own centre, and the parallel axis rule adds m * 2^2.
    // For a total mass of 1, m is 0.5 and the sum is 2 * (0.05 + 2) = 4.1. Both spheres lie on the
    // X axis, so about X the offset term drops out and 0.1 remains.
    float expected = 2 * (0.4f * m * 0.25f + m * 4);
    EXPECT_NEAR(rb.inertiaTensor().y, expected, 1e-4f);
    EXPECT_NEAR(rb.inertiaTensor().x, 2 * 0.4f * m * 0.25f, 1e-4f);
}

TEST(Rigidbody, RotationFreezesActOnLocalAxes) {
    Floating f;
    f.obj->transform().SetRotation(math::Euler(0, 90, 0));  // local Z is world X
    f.w.StepFrames(1);
    f.rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    f.rb->AddTorque({5, 0, 0}, ForceMode::Impulse);  // about local Z: frozen
    f.w.StepFrames(5);
    EXPECT_NEAR(math::Magnitude(f.rb->angularVelocity()), 0, 1e-5f);
    f.rb->AddTorque({0, 0, 5}, ForceMode::Impulse);  // about local -X: free
    f.w.StepFrames(5);
    Vector3 w = f.rb->angularVelocity();
    EXPECT_GT(std::fabs(w.z), 1.0f);
    EXPECT_NEAR(math::Dot(w, f.obj->transform().forward()), 0, 1e-4f);  // never about its own forward
    // No step runs between this call and the check, so setting the constraint must itself clear
    // the spin the body still has.
    f.rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    EXPECT_NEAR(math::Magnitude(f.rb->angularVelocity()), 0, 1e-5f);

    Floating g;
    g.rb->SetUseGravity(true);
    // Gravity stays on, so the freeze has to cancel its pull on every step, while X stays free: 10
    // steps at 1 m/s cover 0.2 m.
    g.rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    g.rb->SetVelocity({1, 0, 0});
    g.w.StepFrames(10);
    EXPECT_NEAR(g.obj->transform().position().y, 0, 1e-6f);
    EXPECT_NEAR(g.obj->transform().position().x, 0.2f, 1e-4f);
}

TEST(Rigidbody, DampingDividesByOnePlusDtTimesDrag) {
    Floating f;
    f.rb->SetAngularDrag(2);
    f.rb->SetDrag(0.5f);
    f.rb->SetAngularVelocity({0, 5, 0});
    f.rb->SetVelocity({4, 0, 0});
    f.w.StepFrames(3);
    // Three steps divide three times: 5 / 1.04^3 is about 4.445 for the spin, and 4 / 1.01^3 is
    // about 3.882 for the speed.
    EXPECT_NEAR(f.rb->angularVelocity().y, 5 / std::pow(1 + kDt * 2, 3.0f), 1e-4f);
    EXPECT_NEAR(f.rb->velocity().x, 4 / std::pow(1 + kDt * 0.5f, 3.0f), 1e-4f);
}

TEST(Rigidbody, ForceModes) {
    struct Case {
        ForceMode mode;
        float dv;  // 10 units on a 2 kg body over one 0.02 s step
    };
    // The four changes are 0.1, 0.2, 5 and 10 m/s. Force and Impulse divide by the mass, Force and
    // Acceleration scale with the step, and no two results are equal, so a mixed-up mode shows.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kDt},
                          {ForceMode::Acceleration, 10.0f * kDt},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Floating f;
        f.rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(f.rb->velocity().x, 0.0f);  // takes effect at the step
        f.w.StepFrames(1);
        EXPECT_NEAR(f.rb->velocity().x, c.dv, 1e-5f);
        f.w.StepFrames(1);
        EXPECT_NEAR(f.rb->velocity().x, c.dv, 1e-5f);  // once only
        // The body has not turned, so its local X is world X and the relative call must add the
        // same change again.
        f.rb->AddRelativeForce({10, 0, 0}, c.mode);
        f.w.StepFrames(1);
        EXPECT_NEAR(f.rb->velocity().x, 2 * c.dv, 1e-5f);
    }
    Floating k;
    // A kinematic body ignores even a direct velocity change; the position is compared exactly
    // because nothing may move it.
    k.rb->SetIsKinematic(true);
    k.rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    k.w.StepFrames(2);
    EXPECT_EQ(k.obj->transform().position(), Vector3(0, 0, 0));
}

TEST(Rigidbody, KinematicMovePositionCarriesAVelocityAndPushes) {
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& ground = w.Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({50, 1, 50});
    auto& pusher = w.Create("Pusher");
    pusher.transform().SetPosition({-3, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    auto& kin = pusher.AddComponent<Rigidbody>();
    kin.SetIsKinematic(true);
    auto& crate = w.Create("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    w.StepFrames(10);
    for (int i = 1; i <= 100; ++i) {
        // Each target lies 0.04 m past the last, and 0.04 / 0.02 is 2 m/s. The move has to be
        // asked for again before every step, and the hundredth one ends at -3 + 4 = 1.
        kin.MovePosition({-3 + 0.04f * i, 0.5f, 0});  // 2 m/s
        w.StepFrames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(kin.velocity().x, 2, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 1.5f);  // pushed ahead of it
}

TEST(Rigidbody, ParkingMakesTheBodyHoldStillAndReleasingLetsItFall) {
    Floating f({0, 10, 0});
    f.rb->SetUseGravity(true);
    f.w.StepFrames(10);
    f.rb->SetIsKinematic(true);
    // Read after the switch to kinematic and compared exactly later, so any drift during the 20
    // steps fails the test.
    float y = f.obj->transform().position().y;
    f.w.StepFrames(20);
    EXPECT_EQ(f.obj->transform().position().y, y);
    EXPECT_EQ(f.rb->velocity(), Vector3(0.0f));
    // The fall starts again from rest, since the velocity was cleared. Ten steps drop the body
    // 9.81 * 0.0004 * 55 = 0.216 m, well past the 0.05 asked for.
    f.rb->SetIsKinematic(false);
    f.w.StepFrames(10);
    EXPECT_LT(f.obj->transform().position().y, y - 0.05f);
}

TEST(Rigidbody, RestingBodiesSleepAndForcesWakeThem) {
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& ground = w.Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    auto& crate = w.Create("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    // Four seconds give the resting crate time to fall asleep. The Floating rig cannot serve here
    // because it sets the sleep threshold to zero.
    w.StepFrames(200);
    EXPECT_TRUE(rb.IsSleeping());
    // The force has to wake the body and also act in the same step, so the test checks the speed
    // as well as the sleep flag.
    rb.AddForce({0, 0, 200});
    w.StepFrames(1);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(rb.velocity().z, 0.1f);
}

TEST(Rigidbody, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    // The discrete run shows that this scene really does let the shot through: it stands at z = 3
    // and then z = 6, never inside the wall between 4.95 and 5.05. Without it, the continuous run
    // could pass for some other reason.
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        engine::testing::World w{physics_test::StepPerFrame()};
        auto& wall = w.Create("Wall");
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.1f});
        auto& shot = w.Create("Shot");
        shot.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& rb = shot.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        if (continuous) rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        rb.SetVelocity({0, 0, 150});  // 3 m per step
        w.StepFrames(5);
        if (continuous) EXPECT_LT(shot.transform().position().z, 5.0f);
        else EXPECT_GT(shot.transform().position().z, 5.0f);
    }
}

TEST(Rigidbody, TheSameSceneRunsTheSameWay) {
    auto run = [] {
        // Each run builds its own world, so nothing can carry over from the first run to the
        // second.
        engine::testing::World w{physics_test::StepPerFrame()};
        auto& ground = w.Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        std::vector<Object*> crates;
        for (int i = 0; i < 30; ++i) {
            auto& c = w.Create("Crate");
            // The columns are close together and the heights run from 1 to 18.4 m, so the crates
            // land on one another. A pile of many contacts is where a change in solving order
            // would show.
            c.transform().SetPosition({(i % 5) * 0.7f - 1.4f, 1.0f + i * 0.6f, (i % 3) * 0.3f});
            c.transform().SetRotation(math::Euler(i * 7.0f, i * 13.0f, 0));
            if (i % 2) c.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            else c.AddComponent<SphereCollider>().SetRadius(0.3f);
            c.AddComponent<Rigidbody>().SetMass(1 + i * 0.1f);
            crates.push_back(&c);
        }
        w.StepFrames(150);
        std::vector<float> out;
        for (Object* c : crates) {
            Vector3 p = c->transform().position();
            Quaternion q = c->transform().rotation();
            // Seven numbers per crate: in a mismatch at index i, i / 7 is the crate and i % 7 the
            // component.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    ASSERT_EQ(a.size(), b.size());
    // The floats are compared exactly, not within a tolerance, because the runs must agree in
    // every step and small differences grow in a pile.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
}
