/*
 * Checks on-screen controls that feed the game's input by name. A button publishes its pressed
 * state and a joystick publishes its value as the Horizontal and Vertical axes, and game code
 * reads both through TouchInput, which shares its axes with the engine's input. Pointer methods
 * called directly take effect at once, while presses sent through the UI are checked after a
 * frame. A control that is hidden or disabled must let go by itself, since no pointer-up will
 * follow.
 */
#include "packages/touch_controls/joystick.h"
#include "packages/touch_controls/touch_button.h"
#include "packages/touch_controls/touch_input.h"

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>

using touchcontrols::Joystick;
using touchcontrols::TouchButton;
using touchcontrols::TouchInput;

TEST(TouchInput, WithoutEngineReadsZeroAndIgnoresWrites) {
    // No world is created in this test, so there is no engine to hold the values. The write must
    // be harmless and the read must give the default.
    TouchInput::SetAxis("Horizontal", 1.0f);
    TouchInput::SetButton("Gas", true);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(TouchInput::GetButton("Gas"));
}

TEST(TouchInput, AxesAreTheEngineAxesTheScriptSets) {
    engine::testing::World w;
    // Written through one class and read through the other, in both directions, so a separate copy
    // of the axes would be noticed.
    engine::Input::SetAxis("Mouse X", 0.4f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 0.4f);
    TouchInput::SetAxis("Mouse Y", -2.0f);  // drag axes are not clamped
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse Y"), -2.0f);
}

TEST(TouchButton, HeldFromPointerDownToUpAndPublishesItsName) {
    engine::testing::World w;
    auto& b = w.Create("Gas").AddComponent<TouchButton>();
    b.buttonName = "Gas";
    w.StepFrames(1);
    b.OnPointerDown(engine::PointerEventData{});
    EXPECT_TRUE(b.buttonPressed);
    EXPECT_TRUE(TouchInput::GetButton("Gas"));
    w.StepFrames(3);
    EXPECT_TRUE(b.held()) << "a held button stays held over frames";
    b.OnPointerUp(engine::PointerEventData{});
    EXPECT_FALSE(b.buttonPressed);
    EXPECT_FALSE(TouchInput::GetButton("Gas"));
}

TEST(TouchButton, HidingOrDisablingReleasesAHeldButton) {
    engine::testing::World w;
    auto& hud = w.Create("HUD");
    // The button is a child of the HUD, so hiding the parent has to reach it even though the
    // button itself is never deactivated.
    auto& b = w.Create("Brake", &hud.transform()).AddComponent<TouchButton>();
    b.buttonName = "Brake";
    b.OnPointerDown();
    hud.SetActive(false);
    EXPECT_FALSE(b.buttonPressed);
    EXPECT_FALSE(TouchInput::GetButton("Brake"));

    hud.SetActive(true);
    // The first press was ended by hiding, so the button is pressed anew before the other way of
    // releasing it is tried.
    b.OnPointerDown();
    b.SetEnabled(false);
    EXPECT_FALSE(b.buttonPressed);
}

TEST(TouchButton, NamedCallsReachThePointerMethods) {
    engine::testing::World w;
    auto& b = w.Create("Left").AddComponent<TouchButton>();
    // The method is found by its name as text and called without event data, so renaming it would
    // break such callers without a compile error.
    EXPECT_TRUE(b.CallMethod("OnPointerDown"));
    EXPECT_TRUE(b.buttonPressed);
    EXPECT_TRUE(b.CallMethod("OnPointerUp"));
    EXPECT_FALSE(b.buttonPressed);
}

TEST(Joystick, ValueIsClampedIntoTheUnitCircleAndPublished) {
    engine::testing::World w;
    auto& j = w.Create("Stick").AddComponent<Joystick>();
    // Values inside the circle pass unchanged and longer ones keep their direction: (3, 4) has
    // length 5 and becomes (0.6, 0.8). A value that is not a number centres the stick, because it
    // would otherwise spread into the movement.
    struct Case {
        engine::Vector2 in, out;
    } cases[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}},
        {{3.0f, 4.0f}, {0.6f, 0.8f}},
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{NAN, 1.0f}, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        j.SetValue(c.in);
        EXPECT_NEAR(j.value().x, c.out.x, 1e-6f);
        EXPECT_NEAR(j.value().y, c.out.y, 1e-6f);
        EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), c.out.x, 1e-6f);
        EXPECT_NEAR(TouchInput::GetAxis("Vertical"), c.out.y, 1e-6f);
    }
}

TEST(Joystick, DragScalesByRadiusAndReleaseCentres) {
    engine::testing::World w;
    auto& obj = w.Create("Stick");
    auto& j = obj.AddComponent<Joystick>();
    j.radius = 100.0f;
    // The drag offset is divided by the radius, so 50 out of 100 gives 0.5.
    j.OnDrag({50.0f, 0.0f});
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.5f);
    j.OnPointerUp(engine::PointerEventData{});
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);

    // A full deflection is left on the axis on purpose; if hiding did not centre the stick, the
    // player would keep walking with no control on screen.
    j.OnDrag({0.0f, 100.0f});
    obj.SetActive(false);  // the on-foot HUD hides when the player gets into a car
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);
}

TEST(TouchButton, PlayScriptHoldAndReleaseReachItThroughTheUI) {
    engine::testing::World w;
    auto& canvas = w.Create("carcanvas");
    auto& b = w.Create("throttle", &canvas.transform()).AddComponent<TouchButton>();
    b.buttonName = "Throttle";
    // The path is the parent's name followed by the child's, so the button is reached through the
    // UI and not by calling its method.
    engine::UI::PointerDown("carcanvas/throttle");
    w.StepFrames(1);
    EXPECT_TRUE(b.buttonPressed);
    EXPECT_TRUE(TouchInput::GetButton("Throttle"));
    engine::UI::PointerUp("carcanvas/throttle");
    w.StepFrames(1);
    EXPECT_FALSE(b.buttonPressed);
}
