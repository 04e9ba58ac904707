/*
 * Checks where the chase camera stands relative to a car that is moved by hand, with no physics
 * involved. Setting the target places the camera at once, and later frames ease it towards the
 * point behind and above the car. The easing depends on the time scale, so a frozen clock holds
 * the camera still.
 */
#include "packages/car_physics/car_chase_camera.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using carphysics::CarChaseCamera;

namespace {
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Rig {
    engine::testing::World w;
    engine::Object& car = w.Create("Car");
    CarChaseCamera& cam = w.Create("driveCarCam").AddComponent<CarChaseCamera>();
};
}  // namespace

TEST(CarChaseCamera, TargetSetterPlacesTheCameraBehindAndAbove) {
    Rig r;
    r.car.transform().SetPosition({5, 0, 5});
    // Written before the target, since SetTarget places the camera straight away from these
    // values: z is 5 - 10 = -5 and y is 0 + 2.
    r.cam.distance = 10.0f;
    r.cam.height = 2.0f;
    r.cam.SetTarget(&r.car.transform());
    ExpectNear(r.cam.transform().position(), {5, 2, -5});
    // Looks at the car.
    const engine::Vector3 toCar = engine::math::Normalized(engine::Vector3(5, 1, 5) - r.cam.transform().position());
    // The aim point is 1 above the car's origin, so the camera looks slightly down, along (0, -1,
    // 10) normalised.
    ExpectNear(r.cam.transform().forward(), toCar);
}

TEST(CarChaseCamera, FollowsTheTargetAsItDrivesAndTurns) {
    Rig r;
    r.cam.SetTarget(&r.car.transform());
    // The car drives east and turns to face east.
    r.car.transform().SetPositionAndRotation({50, 0, 20}, engine::math::Euler(0, 90, 0));
    r.w.StepSeconds(5.0f);
    // Facing east, behind the car means a smaller x. The wider tolerance allows for what is left
    // of the easing after five seconds.
    ExpectNear(r.cam.transform().position(), {50 - r.cam.distance, r.cam.height, 20}, 0.05f);
}

TEST(CarChaseCamera, HoldsStillWithoutTargetOrTime) {
    Rig r;
    r.cam.transform().SetPosition({1, 2, 3});
    r.w.StepFrames(5);
    ExpectNear(r.cam.transform().position(), {1, 2, 3});

    r.cam.SetTarget(&r.car.transform());
    const engine::Vector3 placed = r.cam.transform().position();
    engine::Time::timeScale(0.0f);
    // Moved while time stands still: ten frames pass, yet the camera stays where SetTarget put it.
    r.car.transform().SetPosition({30, 0, 0});
    r.w.StepFrames(10);
    ExpectNear(r.cam.transform().position(), placed);

    engine::Destroy(r.car);  // a target that dies is simply not followed
    // Time runs again, so these frames do reach the follow code with a dead target.
    engine::Time::timeScale(1.0f);
    r.w.StepFrames(3);
    EXPECT_FALSE(r.cam.target);
}

TEST(CarChaseCamera, DistanceAndHeightWrittenLaterTakeEffect) {
    Rig r;
    r.cam.SetTarget(&r.car.transform());
    r.cam.distance = 10.0f;  // the new-traffic entry writes these after the target
    r.cam.height = 2.0f;
    r.w.StepSeconds(4.0f);
    // The car stands at the origin, so the new values lead to (0, 2, -10) by easing, not by a
    // jump.
    ExpectNear(r.cam.transform().position(), {0, 2, -10}, 0.05f);
}
