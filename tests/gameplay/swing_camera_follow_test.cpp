// The ride camera on the real engine: a target that turns and moves, the camera easing after it
// in its LateUpdate.
#include "gameplay/swing_camera_follow.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::Vector3;
using engine::testing::World;

namespace {

struct Follow {
    World w;
    engine::Ref<engine::Object> target;
    engine::Ref<SwingCameraFollow> cam;

    Follow(const engine::Quaternion& facing, const Vector3& offset = Vector3(0.0f)) {
        w.Build([&](engine::Scene& s) {
            target = &s.CreateObject("Seat");
            target->transform().SetPositionAndRotation({5, 1, 5}, facing);
            cam = &s.CreateObject("swingcamera").AddComponent<SwingCameraFollow>();
            cam->target = target->transform();
            cam->followOffset = offset;
        });
        w.StepFrames(1);
    }
    engine::Transform& camera() { return cam->transform(); }
};

}  // namespace

TEST(SwingCameraFollow, KeepsTheDirectionOfTheFirstFrameWhateverTheTargetTurns) {
    Follow f(engine::math::Euler(0, 90, 0));  // the seat faces east: the camera sits west of it
    EXPECT_TRUE(engine::math::Approximately(f.cam->backwardDirection(), {-1, 0, 0}, 1e-4f));
    // The ride spins the seat round and carries it along.
    for (int i = 0; i < 300; ++i) {
        f.target->transform().Rotate({0, 3, 0});
        f.w.StepFrames(1);
    }
    f.target->transform().SetPosition({8, 2, 5});
    f.w.StepSeconds(2.0f);
    const Vector3 pos = f.camera().position();
    EXPECT_TRUE(engine::math::Approximately(pos, Vector3(8 - 4, 2 + 2, 5), 0.01f))
        << pos.x << " " << pos.y << " " << pos.z;
    // It looks at the seat, level (no roll).
    const Vector3 look = engine::math::Normalized(Vector3(8, 2, 5) - pos);
    EXPECT_GT(engine::math::Dot(f.camera().forward(), look), 0.999f);
    EXPECT_NEAR(f.camera().right().y, 0.0f, 1e-3f);
}

TEST(SwingCameraFollow, OffsetsAlongTheTargetsRightUpAndTheFixedDirection) {
    Follow f(engine::math::Identity(), {1.0f, 0.5f, -1.0f});  // facing north: backward is south
    f.w.StepSeconds(2.0f);
    // desired = target + back * 4 + up * 2 + right * 1 + up * 0.5 + back * -1
    const Vector3 expected =
        Vector3(5, 1, 5) + Vector3(0, 0, -1) * 3.0f + Vector3(0, 2.5f, 0) + Vector3(1, 0, 0);
    EXPECT_TRUE(engine::math::Approximately(f.camera().position(), expected, 0.01f));
}

TEST(SwingCameraFollow, TargetFacingStraightUpGivesNoBackwardDirection) {
    Follow f(engine::math::Euler(-90, 0, 0));
    EXPECT_TRUE(engine::math::Approximately(f.cam->backwardDirection(), Vector3(0.0f), 1e-6f));
    f.w.StepSeconds(2.0f);
    EXPECT_TRUE(engine::math::Approximately(f.camera().position(), Vector3(5, 3, 5), 0.01f));
}

TEST(SwingCameraFollow, FrozenAtTimeScaleZero) {
    Follow f(engine::math::Identity());
    f.w.StepSeconds(0.1f);
    const Vector3 before = f.camera().position();
    engine::Time::timeScale(0.0f);
    f.target->transform().SetPosition({20, 1, 20});
    f.w.StepSeconds(1.0f);
    EXPECT_TRUE(engine::math::Approximately(f.camera().position(), before, 1e-5f));
}
