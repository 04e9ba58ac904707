/*
 * Moves plain anchor objects by hand and checks where the motorbike camera ends up. The target is
 * a public field that the camera looks at each frame: a new target places it at once, the same
 * target moving is followed with easing, and no target leaves it where it is. The second test
 * destroys the scooter that the camera refers to.
 */
#include "packages/motorbike/motorbike_camera.h"
#include "packages/motorbike/motorbike_controller.h"

#include "engine/core/scene.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using motorbike::MotorbikeCamera;

namespace {
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(MotorbikeCamera, FollowsItsTargetFromBehindAndSwitchesWithIt) {
    engine::testing::World w;
    auto& anchorA = w.Create("AnchorA");
    auto& anchorB = w.Create("AnchorB");
    anchorB.transform().SetPositionAndRotation({40, 0, 0}, engine::math::Euler(0, 90, 0));
    auto& cam = w.Create("scootyCamera").AddComponent<MotorbikeCamera>();
    w.StepFrames(2);  // no target: nothing happens
    ExpectNear(cam.transform().position(), {0, 0, 0}, 1e-5f);

    cam.target = &anchorA.transform();
    // One frame is enough and the tolerance is tight, because the first placement is a jump and
    // not an easing.
    w.StepFrames(1);
    ExpectNear(cam.transform().position(), {0, cam.height, -cam.distance}, 1e-3f);

    anchorA.transform().SetPosition({0, 0, 20});  // the scooter rides north
    w.StepSeconds(3.0f);
    // Same target as before, so the camera eases after it; three seconds bring it within 0.05.
    ExpectNear(cam.transform().position(), {0, cam.height, 20 - cam.distance}, 0.05f);

    cam.target = &anchorB.transform();  // the next scooter: placed behind it at once
    w.StepFrames(1);
    // The second anchor faces east, so behind it is 40 - distance on x. A camera still easing from
    // the first anchor could not be there after one frame.
    ExpectNear(cam.transform().position(), {40 - cam.distance, cam.height, 0}, 1e-3f);

    cam.target = {};  // dismount
    w.StepFrames(3);
    ExpectNear(cam.transform().position(), {40 - cam.distance, cam.height, 0}, 1e-3f);
}

TEST(MotorbikeCamera, SurvivesItsTargetAndBikeBeingDestroyed) {
    engine::testing::World w;
    auto& scooter = w.Create("Scooty");
    auto& bike = scooter.AddComponent<motorbike::MotorbikeController>();
    bike.isPhoneScooty = true;
    auto& cam = w.Create("scootyCamera").AddComponent<MotorbikeCamera>();
    cam.target = &scooter.transform();
    cam.bike = &bike;
    w.StepFrames(2);
    // Takes the controller with it, so the camera loses its target and its bike in the same moment
    // and must check both.
    engine::Destroy(scooter);
    w.StepFrames(3);
    EXPECT_FALSE(cam.target);
    EXPECT_FALSE(cam.bike);
}
