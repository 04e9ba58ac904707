/*
 * Walks a kinematic player around a flat ground and checks position, heading, grounding and the
 * Speed value given to the animator. Movement comes from the joystick axes or, while one is set,
 * from a scripted input that replaces them, and it is turned by the camera's heading. The body is
 * kinematic, so stopping at walls, sliding along them and coming down to the ground are checked as
 * the controller's own results. Each test builds a fresh rig, sets input, then steps time.
 */
#include "packages/third_person/third_person_controller.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using thirdperson::ThirdPersonController;
using touchcontrols::TouchInput;

namespace {
// Heading in degrees around the vertical axis: 0 faces +Z and 90 faces +X.
float Yaw(const engine::Transform& t) { return engine::math::ToEuler(t.rotation()).y; }

// A ground plane, a camera heading and a player made as the game's models are: a kinematic body
// with a capsule, the animator and the controller.
struct Rig {
    engine::testing::World w;
    engine::Object& ground = w.Create("Ground");
    engine::Object& cam = w.Create("Camera");
    engine::Object& player = w.Create("Player");
    ThirdPersonController* ctl = nullptr;
    engine::Animator* anim = nullptr;
    Rig() {
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize({200, 1, 200});
        // The box is 1 thick and centred at -0.5, so its top lies at y = 0 and a standing player
        // has y = 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        player.tag = "Player";
        auto& body = player.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        // Half of the 1.8 height puts the capsule's lower end at the object's origin, so the
        // player's position is the position of its feet.
        capsule.SetCenter({0, 0.9f, 0});
        anim = &player.AddComponent<engine::Animator>();
        // The parameter is declared by hand so that the tests have a Speed value to read back from
        // the animator.
        anim->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
        // Added after the body, capsule and animator, so the components it works with are already
        // on the object.
        ctl = &player.AddComponent<ThirdPersonController>();
        ctl->cameraTransform = &cam.transform();
        w.StepFrames(1);
    }
};
}  // namespace

TEST(ThirdPersonController, WalksFromTheJoystickAxesRelativeToTheCamera) {
    Rig r;
    r.cam.transform().SetRotation(engine::math::Euler(0, 90, 0));  // camera looks east
    TouchInput::SetAxis("Vertical", 1.0f);
    r.w.StepSeconds(1.0f);
    const engine::Vector3 p = r.player.transform().position();
    // One second at full stick covers about runningSpeed metres; the tolerance leaves room for
    // getting up to speed.
    EXPECT_NEAR(p.x, r.ctl->runningSpeed, 0.15f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f) << "stays on the ground";
    EXPECT_NEAR(Yaw(r.player.transform()), 90.0f, 0.5f) << "the body turns toward where it walks";
    EXPECT_NEAR(r.anim->GetFloat("Speed"), r.ctl->runningSpeed, 0.05f);
    EXPECT_TRUE(r.ctl->isMoving());

    TouchInput::SetAxis("Vertical", 0.5f);  // half the stick: half the speed
    // The player has already walked for a second, so the half-speed distance is measured from
    // here.
    const float x = r.player.transform().position().x;
    r.w.StepSeconds(1.0f);
    EXPECT_NEAR(r.player.transform().position().x - x, r.ctl->runningSpeed * 0.5f, 0.1f);
}

TEST(ThirdPersonController, IdleLeavesTheBodysRotationAlone) {
    Rig r;
    TouchInput::SetAxis("Horizontal", 1.0f);
    r.w.StepSeconds(0.5f);
    // A small value rather than zero, as a thumb resting on the stick would give, to show that the
    // dead zone applies and not just an exact zero.
    TouchInput::SetAxis("Horizontal", 0.05f);  // inside the dead zone
    // A gun turns the body while the player stands.
    const engine::Quaternion aimed = engine::math::Euler(0, 211, 0);
    r.player.transform().SetRotation(aimed);
    const engine::Vector3 at = r.player.transform().position();
    r.w.StepSeconds(1.0f);
    EXPECT_LT(engine::math::Angle(r.player.transform().rotation(), aimed), 0.01f);
    EXPECT_LT(engine::math::Distance(r.player.transform().position(), at), 1e-4f);
    EXPECT_FALSE(r.ctl->isMoving());
    EXPECT_NEAR(r.anim->GetFloat("Speed"), 0.0f, 1e-4f);
}

TEST(ThirdPersonController, ZeroRunningSpeedOrDisabledStandsStill) {
    Rig r;
    TouchInput::SetAxis("Vertical", 1.0f);
    struct Case {
        const char* what;
        float speed;
        bool enabled;
    } cases[] = {{"punch freeze", 0.0f, true}, {"disabled at death", 4.0f, false}};
    for (const auto& c : cases) {
        r.ctl->runningSpeed = c.speed;
        r.ctl->SetEnabled(c.enabled);
        const engine::Vector3 at = r.player.transform().position();
        r.w.StepSeconds(0.5f);
        EXPECT_LT(engine::math::Distance(r.player.transform().position(), at), 1e-4f) << c.what;
    }
    r.ctl->runningSpeed = 4.0f;
    r.ctl->SetEnabled(true);
    const float z = r.player.transform().position().z;
    r.w.StepSeconds(0.5f);
    // Half a second at speed 4 is 2 m, so 1.5 m leaves a margin for starting up.
    EXPECT_GT(r.player.transform().position().z - z, 1.5f) << "the restored speed walks again";
}

TEST(ThirdPersonController, ScriptedInputReplacesTheAxes) {
    Rig r;
    TouchInput::SetAxis("Vertical", 1.0f);
    // The stick asks for +Z and the script for -X. Moving along -X with z still near 0 shows that
    // the inputs are not added together.
    r.ctl->SetMoveInput({-1.0f, 0.0f});
    r.w.StepSeconds(0.5f);
    EXPECT_LT(r.player.transform().position().x, -1.5f);
    EXPECT_NEAR(r.player.transform().position().z, 0.0f, 0.01f);
    // The stick is still held, so it takes over again as soon as the scripted input is cleared.
    r.ctl->ClearMoveInput();
    r.w.StepSeconds(0.5f);
    EXPECT_GT(r.player.transform().position().z, 1.5f);
}

TEST(ThirdPersonController, StopsAtAWallAndSlidesAlongIt) {
    Rig r;
    auto& wall = r.w.Create("Wall");
    // The wall spans x from -10 to 10 and y from 0 to 4, wide enough that the slide does not run
    // past its end.
    wall.AddComponent<engine::BoxCollider>().SetSize({20, 4, 1});
    wall.transform().SetPosition({0, 2, 3});  // its near face at z = 2.5
    r.ctl->SetMoveInput({0.0f, 1.0f});
    r.w.StepSeconds(2.0f);
    const float z = r.player.transform().position().z;
    // The capsule's radius of 0.3 keeps its centre 0.3 short of the face, at z = 2.2 at most. The
    // second bound, 2.0, makes sure the player really walked up to the wall.
    EXPECT_LT(z, 2.5f - 0.3f + 0.01f);
    EXPECT_GT(z, 2.5f - 0.3f - 0.2f);

    r.ctl->SetMoveInput({0.7f, 0.7f});  // diagonally into the wall: slides east
    r.w.StepSeconds(1.0f);
    // The part of the input that points along the wall must survive; a controller that cancelled
    // the whole move on contact would leave x near 0.
    EXPECT_GT(r.player.transform().position().x, 1.0f);
    EXPECT_LT(r.player.transform().position().z, 2.5f - 0.3f + 0.01f);
}

TEST(ThirdPersonController, FallsToTheGroundAndKeepsHeightOverTheVoid) {
    Rig r;
    r.player.transform().SetPosition({0, 3, 0});
    r.w.StepSeconds(1.5f);
    EXPECT_NEAR(r.player.transform().position().y, 0.0f, 0.01f);
    EXPECT_TRUE(r.ctl->isGrounded());

    // The ground reaches from x = -100 to 100, so nothing lies below this point. The player is
    // expected to hold its height of 3 instead of falling without end.
    r.player.transform().SetPosition({500, 3, 0});  // far off the ground plane
    r.w.StepSeconds(1.0f);
    EXPECT_NEAR(r.player.transform().position().y, 3.0f, 0.01f);
}
