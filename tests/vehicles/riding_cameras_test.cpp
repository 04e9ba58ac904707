// The riding cameras on the real engine: the car orbit camera reading the gameplay controller's
// car, the scooter chase camera reading its current scooter, and the two-wheeler orbit rig with
// real ray casts, mouse axes and scroll.
#include "content/gameplay_rig.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/debug_draw.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "packages/touch_controls/touch_input.h"
#include "vehicles/pelvark/camera_controller.h"
#include "vehicles/smooth_car_camera.h"
#include "vehicles/smooth_scooty_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::testing::World;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Frames of 0.25 s keep the game clock exact, so the 2 s input delay is met to the bit.
constexpr float kStep = 0.25f;

// Brings an angle into the signed range around zero, so a yaw stored as 270 compares as -90 and
// one stored as 350 as -10. Without it a correct angle could miss its expected value by a full
// turn.
float Wrapped(float deg) { return math::DeltaAngle(0.0f, deg); }

// The gameplay rig, a car facing 30 degrees and the car camera, hidden until a test shows it.
struct CarCam {
    // Both cars exist from the start, and a test picks between them through the game manager:
    // `currentCarr` for the driven car, `cars_camera_pos` for the traffic car's anchor.
    World w;
    content::GameplayRig rig;
    // `anchorCar` is the child placed 2.5 above and 6 behind the traffic car, not the traffic car
    // itself.
    engine::Ref<engine::Object> car, anchorCar, camObj;
    engine::Ref<SmoothCarCamera> cam;

    CarCam() {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            engine::Object& c = s.CreateObject("DriveCar");
            c.transform().SetPositionAndRotation({0, 0, 10}, math::Euler(0, 30, 0));
            car = c;
            // A traffic car with its camera anchor, as GetCurrentCar gives it.
            engine::Object& t = s.CreateObject("TrafficCar");
            t.transform().SetPositionAndRotation({20, 0, 0}, math::Euler(0, -90, 0));
            // The anchor gets no rotation of its own, so it inherits the traffic car's yaw of -90,
            // which is the orbit yaw expected once the camera follows it.
            anchorCar = s.CreateObject("GameObject", &t.transform());
            anchorCar->transform().SetLocalPosition({0, 2.5f, -6});
            engine::Object& o = s.CreateObject("carcamera");
            cam = o.AddComponent<SmoothCarCamera>();
            // Kept inactive through start-up, so the camera picks its target when `Show` activates
            // it, after the test has set up the game manager.
            o.SetActive(false);
            camObj = o;
        });
        // Four frames of 0.25 s give the rig one second of game time to finish starting before the
        // anchor list is replaced.
        Frames(4);
        rig.gm->cars_camera_pos = {anchorCar};  // after the start-up, which rebuilds the list from `cars`
    }
    GameManager& gm() { return *rig.gm; }
    void Frames(int n, float dt = kStep) { w.StepFrames(n, dt); }
    // Sets the look axes without clearing them afterwards. A drag therefore lasts over the
    // following frames until a test calls `Drag(0, 0)`.
    void Drag(float x, float y) {
        touchcontrols::TouchInput::SetAxis(touchcontrols::kLookX, x);
        touchcontrols::TouchInput::SetAxis(touchcontrols::kLookY, y);
    }
    // Switching off first makes this a fresh activation even when the camera is already visible.
    // The target and the starting yaw are chosen at that moment, so a test that changes the
    // current car has to call it again.
    void Show() {
        camObj->SetActive(false);
        camObj->SetActive(true);
    }
};

}  // namespace

// ---- SmoothCarCamera ----

TEST(SmoothCarCamera, FollowsTheDrivenCarElseTheAnchorAndKeepsTheLastWithoutEither) {
    CarCam f;
    f.gm().currentCarr = f.car;
    f.Show();
    EXPECT_EQ(f.cam->followed(), &f.car->transform()) << "a drivable car carries no anchor: the car itself";
    EXPECT_NEAR(f.cam->orbitYaw(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(f.cam->orbitPitch(), 15.0f);
    // Ten seconds of game time let the smoothed position settle, so it can be compared with the
    // ideal orbit point.
    f.Frames(40);
    // The orbit point is the offset (0, height, -distance) turned by pitch 15 and the car's yaw
    // 30, then added to the car's position.
    const Vector3 expected = f.car->transform().position() +
                             math::Euler(15, 30, 0) * Vector3(0, f.cam->height, -f.cam->distance);
    EXPECT_LT(math::Distance(f.camObj->transform().position(), expected), 0.05f);
    EXPECT_GT(math::Dot(f.camObj->transform().forward(),
                        math::Normalized(f.car->transform().position() - f.camObj->transform().position())),
              0.999f)
        << "it looks at the car";

    f.gm().currentCarr.reset();
    f.Show();
    EXPECT_EQ(f.cam->followed(), &f.anchorCar->transform()) << "on foot: the anchor of the last traffic car";
    EXPECT_NEAR(Wrapped(f.cam->orbitYaw()), -90.0f, 1e-3f);

    f.gm().cars_camera_pos.clear();
    f.Drag(1, 0);
    f.Show();
    EXPECT_EQ(f.cam->followed(), &f.anchorCar->transform()) << "no car: the previous target stays";
    // The yaw is sampled with the drag of 1 still held. Two frames of working input would turn it
    // by 2 x 1 x 100 x 0.25 = 50 degrees, so an unchanged yaw shows that the input was ignored.
    const float yaw = f.cam->orbitYaw();
    f.Frames(2);
    EXPECT_FLOAT_EQ(f.cam->orbitYaw(), yaw) << "and the input step does nothing";
}

// A drag changes an angle by axis x 100 x frame time, and the pitch runs against the sign of the
// axis. A drag of -0.2 gives 15 + 0.2 x 100 x 0.25 = 20, while -4 would give 115 and is held at
// 60, and +4 would give -85 and is held at -20.
TEST(SmoothCarCamera, DragThresholdAndPitchClamp) {
    struct Case {
        const char* name;
        float dx, dy;
        float yawChange, pitch;  // after one 0.25 s frame from yaw 30, pitch 15
    };
    const Case cases[] = {
        {"0.01 on both axes is no input", 0.01f, 0.01f, 0.0f, 15.0f},
        {"just over on x turns", 0.02f, 0.0f, 0.02f * 100 * kStep, 15.0f},
        {"a drag down raises the pitch", 0.0f, -0.2f, 0.0f, 20.0f},
        {"beyond 60 is clamped", 0.0f, -4.0f, 0.0f, 60.0f},
        {"below -20 is clamped", 0.0f, 4.0f, 0.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because yaw and pitch accumulate and the expected values count
        // from 30 and 15.
        CarCam f;
        f.gm().currentCarr = f.car;
        f.Show();
        f.Drag(c.dx, c.dy);
        f.Frames(1);
        EXPECT_NEAR(f.cam->orbitYaw() - 30.0f, c.yawChange, 1e-3f);
        EXPECT_NEAR(f.cam->orbitPitch(), c.pitch, 1e-3f);
    }
}

// The delay has to be exceeded, not just met. Eight frames of 0.25 s add up to exactly 2.0 s and
// leave the yaw alone; a further 0.01 s starts the swing.
TEST(SmoothCarCamera, SwingsBackOnlyAfterTheInputDelay) {
    CarCam f;
    f.gm().currentCarr = f.car;
    f.Show();
    f.Drag(1, 0);
    f.Frames(1);  // the last drag: yaw 30 + 25
    f.Drag(0, 0);
    const float dragged = f.cam->orbitYaw();
    ASSERT_NEAR(dragged, 55.0f, 1e-3f);
    f.Frames(8);  // exactly 2.0 s without input
    EXPECT_FLOAT_EQ(f.cam->orbitYaw(), dragged) << "2.0 s: not yet";
    f.Frames(1, 0.01f);  // 2.01 s
    // One short frame covers 5 x 0.01 = 5 percent of the way from 55 back to 30, which gives
    // 53.75.
    EXPECT_NEAR(f.cam->orbitYaw(), dragged + (30.0f - dragged) * 5.0f * 0.01f, 1e-3f)
        << "the blend towards the car's yaw at 5 x frame time";
    f.Frames(40);
    EXPECT_NEAR(f.cam->orbitYaw(), 30.0f, 0.01f);
}

TEST(SmoothCarCamera, TimeScaleZeroFreezesTheOrbit) {
    CarCam f;
    f.gm().currentCarr = f.car;
    f.Show();
    // The camera has to come to rest first, since the position is later compared for exact
    // equality and any remaining smoothing would show up as movement.
    f.Frames(20);
    const Vector3 pos = f.camObj->transform().position();
    const engine::Quaternion rot = f.camObj->transform().rotation();
    engine::Time::timeScale(0.0f);
    // At normal time scale these four frames would turn the yaw by 200 degrees and push the pitch
    // to its lower limit, so the unchanged angles below show that the drag had no effect.
    f.Drag(2, 1);
    f.Frames(4);
    f.Drag(0, 0);
    f.Frames(20);  // 5 s of real time without input
    EXPECT_FLOAT_EQ(f.cam->orbitYaw(), 30.0f);
    EXPECT_FLOAT_EQ(f.cam->orbitPitch(), 15.0f);
    EXPECT_EQ(f.camObj->transform().position(), pos);
    EXPECT_LT(math::Angle(f.camObj->transform().rotation(), rot), 1e-3f);
}

// ---- SmoothScootyCamera ----

namespace {

struct ScootyCam {
    World w;
    content::GameplayRig rig;
    engine::Ref<engine::Object> a, b;  // two scooters with an anchor at child 6
    engine::Ref<SmoothScootyCamera> cam;

    ScootyCam() {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            for (const char* name : {"ScootyA", "ScootyB"}) {
                engine::Object& root = s.CreateObject(name);
                // Seven children are created in order so that the anchor lands at index 6, the
                // index `anchor()` reads. Adding or removing a part before it would shift that
                // index.
                for (int i = 0; i < 7; ++i) s.CreateObject(i == 6 ? "CameraAnchor" : "Part", &root.transform());
                root.transform().Find("CameraAnchor")->SetLocalPosition({0, 1.6f, 0});
                (std::string(name) == "ScootyA" ? a : b) = root;
            }
            b->transform().SetPosition({30, 0, 0});
        });
        // The camera under test is the one the gameplay rig built, so it is looked up by name once
        // the scene exists.
        cam = engine::Find("SmoothScootyCamera")->GetComponent<SmoothScootyCamera>();  // the rig's
    }
    engine::Transform* anchor(const engine::Ref<engine::Object>& s) { return s->transform().GetChild(6); }
};

}  // namespace

// The log line naming the scooter serves as a counter of how often the camera asks for an anchor.
// The checks rely on its count as well as on the target, because repeated asking would leave the
// target looking the same.
TEST(SmoothScootyCamera, TakesTheAnchorOfEachNewCurrentScootyOnce) {
    ScootyCam f;
    f.w.StepFrames(5);
    EXPECT_FALSE(f.cam->target) << "no current scooter: nothing to follow";
    f.rig.gm->currentScooty = f.a;
    f.w.StepFrames(30);
    EXPECT_EQ(f.cam->target.get(), f.anchor(f.a));
    EXPECT_EQ(f.w.log().Count("current scooty name ScootyA"), 1) << "asked once, not every frame";

    f.rig.gm->currentScooty = f.b;
    f.w.StepFrames(2);
    EXPECT_EQ(f.cam->target.get(), f.anchor(f.b)) << "the ridden scooter, not the first one found";
    f.rig.gm->currentScooty.reset();
    f.w.StepFrames(2);
    EXPECT_EQ(f.cam->target.get(), f.anchor(f.b)) << "on foot the last one stays";

    // Going from B to none and back to B must not count as a new scooter, so the count for B stays
    // at 1.
    f.rig.gm->currentScooty = f.b;
    f.w.StepFrames(2);
    EXPECT_EQ(f.w.log().Count("current scooty name ScootyB"), 1) << "the same scooter again: not asked again";
    // The scooter stays current but now has six children, so index 6 no longer exists. The lost
    // target prompts one new request, and the remaining frames must not repeat it.
    engine::Destroy(f.anchor(f.b)->object());
    f.w.StepFrames(5);
    EXPECT_FALSE(f.cam->target) << "its anchor gone and none to take again";
    EXPECT_EQ(f.w.log().Count("current scooty name ScootyB"), 2) << "asked once more, then left alone";
}

TEST(SmoothScootyCamera, ChasesFromBehindAndTurnsTheShortWay) {
    ScootyCam f;
    f.a->transform().SetRotation(math::Euler(0, 350, 0));
    f.rig.gm->currentScooty = f.a;
    f.w.StepSeconds(3.0f);
    EXPECT_NEAR(Wrapped(f.cam->yaw()), -10.0f, 0.01f);
    const engine::Transform& anchor = *f.anchor(f.a);
    // The goal lies 5 behind the anchor along a direction pitched by 15 and turned to the
    // scooter's yaw, then 2 higher. The view is aimed at a point one unit above the anchor, not at
    // the anchor itself.
    const Vector3 goal = anchor.position() - (math::Euler(15, 350, 0) * math::Forward) * 5.0f + Vector3(0, 2, 0);
    EXPECT_LT(math::Distance(f.cam->transform().position(), goal), 0.01f);
    EXPECT_GT(math::Dot(f.cam->transform().forward(),
                        math::Normalized(anchor.position() + math::Up - f.cam->transform().position())),
              0.9999f);

    f.a->transform().SetRotation(math::Euler(0, 10, 0));
    // The final yaw is the same whichever way the camera turns, so the extremes of every frame are
    // recorded to show the path from -10 to 10. They use the raw yaw, which means it must run on
    // through zero and not jump to 350.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        f.w.StepFrames(1);
        lo = std::min(lo, f.cam->yaw());
        hi = std::max(hi, f.cam->yaw());
    }
    EXPECT_NEAR(Wrapped(f.cam->yaw()), 10.0f, 0.01f);
    EXPECT_GE(lo, -10.01f) << "through 20 degrees, not 340";
    EXPECT_LE(hi, 10.01f) << "and no overshoot";
}

// ---- pelvark::CameraController ----

namespace {

struct Orbit {
    World w;
    engine::Ref<engine::Object> target, rigObj, wall;
    engine::Ref<pelvark::CameraController> orbit;

    // The flags leave out the camera child or the target, so a test can check what the controller
    // does without one of them.
    explicit Orbit(bool withCamera = true, bool withTarget = true) {
        w.Build([&](engine::Scene& s) {
            engine::Object& t = s.CreateObject("Target");
            t.transform().SetPosition({0, 1.6f, 0});
            target = t;
            engine::Object& rig = s.CreateObject("OrbitCameraRig");
            // Starts away from the target, so that a rig which moved can be told from one which
            // skipped its step.
            rig.transform().SetPosition({5, 5, 5});
            if (withCamera) s.CreateObject("OrbitCamera", &rig.transform()).transform().SetLocalPosition({0, 0.5f, 0});
            auto& o = rig.AddComponent<pelvark::CameraController>();
            if (withTarget) o.target = t.transform();
            // With a sensitivity of 1, one unit of mouse axis turns the rig by one degree a frame.
            o.sensitivity = 1.0f;
            o.camOffset = {0, 0, -6};
            o.collidesWith = engine::LayerMask::Of(0);
            orbit = o;
            rigObj = rig;
            engine::Object& wallObj = s.CreateObject("Wall");
            // Stands between the target at z = 0 and the camera at z = -6. Its thickness of 0.2
            // puts the face nearer the target at -4 + 0.1 = -3.9.
            wallObj.transform().SetPosition({0, 1.6f, -4});
            wallObj.AddComponent<engine::BoxCollider>().SetSize({10, 10, 0.2f});
            // Inactive until a test needs it, otherwise it would pull the camera in for the offset
            // and zoom checks too.
            wallObj.SetActive(false);
            wall = wallObj;
        });
        w.StepFrames(1);
    }
    // Needs a rig built with a camera, since it dereferences child 0 directly.
    engine::Transform& camera() { return *rigObj->transform().GetChild(0); }
    float pitch() { return Wrapped(rigObj->transform().eulerAngles().x); }
};

}  // namespace

TEST(OrbitCameraController, SitsOnTheTargetLocksTheCursorAndHoldsThePitch) {
    Orbit f;
    EXPECT_EQ(engine::Input::cursorLockState(), engine::CursorLockMode::Locked);
    EXPECT_EQ(f.rigObj->transform().position(), f.target->transform().position());
    EXPECT_EQ(f.camera().localPosition(), Vector3(0, 0.5f, -6)) << "the scene offset plus where the camera stood";

    struct Case {
        const char* name;
        float my;
        float pitch;
    };
    // The cases share one rig and build on each other, with the axis subtracted from the pitch: 0
    // - 75 is held at -70, -70 + 30 gives -40, and -40 + 200 is held at 70. Reordering them
    // changes the expected values.
    const Case cases[] = {{"a pull that would reach -75 holds at -70", 75.0f, -70.0f},
                          {"within the limits", -30.0f, -40.0f},
                          {"beyond +70 holds at 70", -200.0f, 70.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input::SetAxis("Mouse Y", c.my);
        f.w.StepFrames(1);
        EXPECT_NEAR(f.pitch(), c.pitch, 1e-3f);
    }
    engine::Input::SetAxis("Mouse Y", 70.0f);  // back to level
    f.w.StepFrames(1);
    ASSERT_NEAR(f.pitch(), 0.0f, 1e-3f);
    // The axis keeps its value between frames, so it is zeroed to hold the pitch level while the
    // yaw is measured.
    engine::Input::SetAxis("Mouse Y", 0.0f);
    engine::Input::SetAxis("Mouse X", 10.0f);
    const float yaw = f.rigObj->transform().eulerAngles().y;
    f.w.StepFrames(3);
    EXPECT_NEAR(math::DeltaAngle(yaw, f.rigObj->transform().eulerAngles().y), 30.0f, 0.05f);
    EXPECT_LT(std::fabs(Wrapped(f.rigObj->transform().eulerAngles().z)), 1.0f) << "held about level while turning";
}

TEST(OrbitCameraController, PullsInFrontOfAWallAndReturnsToTheOffsetAtOnce) {
    Orbit f;
    f.wall->SetActive(true);
    f.w.StepFrames(2);
    // The wall's near face is at z = -3.9; the camera stays 0.75 m in front of it.
    EXPECT_NEAR(f.camera().position().z, -3.9f + 0.75f, 1e-3f);
    EXPECT_NEAR(f.camera().position().x, 0.0f, 1e-3f);
    bool red = false;
    for (const engine::DebugLine& l : engine::DebugDraw::Lines()) red = red || l.color == engine::Color::Red();
    EXPECT_TRUE(red) << "the diagnostic ray of a hit";

    f.wall->SetActive(false);
    // A single frame and an exact comparison rule out any easing on the way back.
    f.w.StepFrames(1);
    EXPECT_EQ(f.camera().localPosition(), Vector3(0, 0.5f, -6)) << "no obstacle: back at the offset in one frame";
}

TEST(OrbitCameraController, ScrollZoomsByThePhysicsStep) {
    Orbit f;
    engine::Input::SetMouseScrollDelta({0.0f, 1.0f});
    f.w.StepFrames(2);  // the delta shows in the next frame only
    // The zoom step is scroll x physics step x 10, so frame length plays no part. A 0.02 s step
    // would bring the camera from -6 to -5.8.
    EXPECT_NEAR(f.camera().localPosition().z, -6.0f + engine::Time::fixedDeltaTime() * 10.0f, 1e-4f);
}

TEST(OrbitCameraController, NoTargetOrNoCameraSkipsTheStep) {
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "no target" : "no camera child");
        // Each pass removes exactly one of the two: first the camera with the target present, then
        // the target with the camera present.
        Orbit f(withCamera, /*withTarget=*/withCamera ? false : true);
        engine::Input::SetAxis("Mouse X", 10.0f);
        f.w.StepFrames(3);
        // In the pass without a camera the target is there to be followed, so a rig still at (5,
        // 5, 5) shows that the whole step is skipped, not just the part that places the camera.
        EXPECT_EQ(f.rigObj->transform().position(), Vector3(5, 5, 5));
        EXPECT_EQ(f.rigObj->transform().rotation(), math::Identity());
    }
}
