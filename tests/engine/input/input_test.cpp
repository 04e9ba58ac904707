#include "engine/input/input.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Input;

namespace {

struct Edge {
    bool held, down, up;
};

void ExpectButton(const char* name, Edge e, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Input::GetButton(name), e.held);
    EXPECT_EQ(Input::GetButtonDown(name), e.down);
    EXPECT_EQ(Input::GetButtonUp(name), e.up);
}

}  // namespace

// Edges show during exactly one frame, the frame after the change.
TEST(Input, ButtonEdgesLastOneFrame) {
    engine::testing::World w;
    Input::SetButton("Fire", true);
    ExpectButton("Fire", {true, false, false}, "set, before the next frame");
    w.StepFrames(1);
    ExpectButton("Fire", {true, true, false}, "first frame");
    w.StepFrames(1);
    ExpectButton("Fire", {true, false, false}, "second frame");
    Input::SetButton("Fire", true);  // no change: no new edge
    w.StepFrames(1);
    ExpectButton("Fire", {true, false, false}, "set again while held");
    Input::SetButton("Fire", false);
    w.StepFrames(1);
    ExpectButton("Fire", {false, false, true}, "released");
    w.StepFrames(1);
    ExpectButton("Fire", {false, false, false}, "after the release");
}

// A press and a release between two frames still show both edges in the next frame.
TEST(Input, TapBetweenFramesShowsBothEdges) {
    engine::testing::World w;
    Input::SetButton("Jump", true);
    Input::SetButton("Jump", false);
    w.StepFrames(1);
    ExpectButton("Jump", {false, true, true}, "frame after a quick tap");
}

// An edge is visible to every step of its frame, FixedUpdate and Update alike.
TEST(Input, EdgeSeenByUpdateOfTheFrame) {
    struct Reader : engine::Behaviour {
        int downs = 0, fixedDowns = 0;
        void Update() override { downs += Input::GetKeyDown(engine::KeyCode::Space) ? 1 : 0; }
        void FixedUpdate() override { fixedDowns += Input::GetKeyDown("space") ? 1 : 0; }
    };
    engine::testing::World w;
    auto& r = w.Create("r").AddComponent<Reader>();
    w.StepFrames(2);
    Input::SetKey("Space", true);  // key names ignore case
    w.StepFrames(3, 0.02f);
    EXPECT_EQ(r.downs, 1);
    EXPECT_EQ(r.fixedDowns, 1);
    EXPECT_TRUE(Input::GetKey("SPACE"));
    EXPECT_TRUE(Input::anyKey());
}

TEST(Input, AxesHoldScrollLastsOneFrame) {
    engine::testing::World w;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::SetAxis("Horizontal", -0.5f);
    Input::SetAxis("Mouse X", 3.0f);  // drag axes are not clamped
    Input::SetAxis("Vertical", std::nanf(""));
    w.StepFrames(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Input::SetMouseScrollDelta({0, 2});
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    w.StepFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 2.0f);
    w.StepFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);

    Input::SetCursorLockState(engine::CursorLockMode::Locked);
    EXPECT_EQ(Input::cursorLockState(), engine::CursorLockMode::Locked);
    Input::ResetAll();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

// Each engine has its own input; without an engine every read is neutral and writes are dropped.
TEST(Input, StatePerEngineAndSafeWithoutOne) {
    {
        engine::testing::World w;
        Input::SetAxis("Horizontal", 1);
        Input::SetButton("Brake", true);
        w.Restart();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_FALSE(Input::GetButton("Brake"));
    }
    Input::SetAxis("Horizontal", 1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::cursorVisible());
}
