/*
 * Drives a camera that orbits a target and checks where it ends up after whole frames. Yaw and
 * pitch come from SetOrbit or from the mouse axes, and the camera is then placed behind the target
 * at its distance and height. A shoulder offset, easing and a collision query can change that
 * place. The tests set fields first and step frames afterwards, because the new position is read
 * after the update.
 */
#include "packages/third_person/third_person_camera.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using thirdperson::ThirdPersonCamera;

namespace {
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The world is declared first, so it exists before the references into it are made and is
// destroyed last.
struct Rig {
    engine::testing::World w;
    engine::Object& player = w.Create("Player");
    ThirdPersonCamera& cam = w.Create("boyCam").AddComponent<ThirdPersonCamera>();
    Rig() {
        cam.target = &player.transform();
        cam.followSpeed = 0.0f;  // snap, so positions are exact
    }
};
}  // namespace

TEST(ThirdPersonCamera, SitsBehindTheTargetAtDistanceAndHeight) {
    Rig r;
    r.cam.SetOrbit(0.0f, 0.0f);
    r.w.StepFrames(1);
    // With yaw and pitch at zero the camera looks along +Z, so behind the target means -Z.
    ExpectNear(r.cam.transform().position(), {0, r.cam.height, -r.cam.distance});
    ExpectNear(r.cam.transform().forward(), {0, 0, 1});
}

TEST(ThirdPersonCamera, ShoulderOffsetMovesTheCameraToItsRight) {
    Rig r;
    r.cam.SetOrbit(90.0f, 0.0f);  // looking east: the camera's right is south (-Z)
    r.w.StepFrames(1);
    const engine::Vector3 centred = r.cam.transform().position();
    r.cam.rightOffset = 0.25f;
    r.w.StepFrames(1);
    ExpectNear(r.cam.transform().position() - centred, {0, 0, -0.25f});
    ExpectNear(r.cam.transform().forward(), {1, 0, 0});  // the offset shifts the camera, it does not turn it
}

TEST(ThirdPersonCamera, DragAxesOrbitAndPitchIsClamped) {
    Rig r;
    r.cam.SetOrbit(0.0f, 10.0f);
    r.w.StepFrames(1);
    touchcontrols::TouchInput::SetAxis("Mouse X", 1.0f);
    r.w.StepFrames(30, 0.01f);  // 0.3 s at 120 degrees per second
    EXPECT_NEAR(r.cam.yaw(), 36.0f, 0.01f);
    // An axis keeps its value over frames until it is set again, so without this the yaw would go
    // on turning during the pitch checks.
    touchcontrols::TouchInput::SetAxis("Mouse X", 0.0f);
    touchcontrols::TouchInput::SetAxis("Mouse Y", -10.0f);  // drag down hard: pitch rises to its limit
    r.w.StepFrames(60);
    // The exact comparison holds because the pitch stops at the limit itself; 60 frames of a hard
    // drag are meant to run well into it.
    EXPECT_FLOAT_EQ(r.cam.pitch(), r.cam.maxPitch);
    touchcontrols::TouchInput::SetAxis("Mouse Y", 10.0f);
    r.w.StepFrames(60);
    EXPECT_FLOAT_EQ(r.cam.pitch(), r.cam.minPitch);
}

TEST(ThirdPersonCamera, FollowsAWalkingTargetAndIgnoresAnEmptyOne) {
    Rig r;
    // A speed above zero eases toward the goal instead of snapping, hence the two seconds of
    // stepping and the wider tolerance.
    r.cam.followSpeed = 12.0f;
    r.cam.SetOrbit(0.0f, 0.0f);
    r.player.transform().SetPosition({3, 0, 7});
    r.w.StepSeconds(2.0f);
    ExpectNear(r.cam.transform().position(), {3, r.cam.height, 7 - r.cam.distance}, 0.01f);

    // With no target the camera must stay where it was, neither failing nor following the player
    // to x = 100.
    r.cam.target = {};
    r.player.transform().SetPosition({100, 0, 0});
    r.w.StepFrames(5);
    ExpectNear(r.cam.transform().position(), {3, r.cam.height, 7 - r.cam.distance}, 0.01f);
}

TEST(ThirdPersonCamera, PullsInInFrontOfAWallBehindThePlayer) {
    Rig r;
    auto& wall = r.w.Create("Wall");
    wall.AddComponent<engine::BoxCollider>().SetSize({10, 10, 0.5f});
    wall.transform().SetPosition({0, 0, -2});  // between the player and the camera's goal 4 m back
    r.w.StepFrames(3);  // a physics step puts the wall into the queries
    // The mask chooses which layers can block the camera. With none() further down, the same wall
    // is ignored and the camera returns to its full distance.
    r.cam.collisionMask = engine::LayerMask::all();
    r.cam.SetOrbit(0.0f, 0.0f);
    r.w.StepFrames(1);
    const float z = r.cam.transform().position().z;
    // The wall is centred at z = -2 and 0.5 deep, so its near face is at -1.75. The camera must
    // stop before that face yet stay more than 1 m behind the player.
    EXPECT_GT(z, -1.75f - 0.01f) << "in front of the wall's face";
    EXPECT_LT(z, -1.0f);

    r.cam.collisionMask = engine::LayerMask::none();
    r.w.StepFrames(1);
    EXPECT_NEAR(r.cam.transform().position().z, -r.cam.distance, 1e-3f);
}
