#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;

namespace {

struct Pedal : Behaviour, IPointerDownHandler, IPointerUpHandler {
    int downs = 0, ups = 0;
    bool held = false;
    void OnPointerDown(const PointerEventData& d) override {
        ++downs;
        held = true;
        EXPECT_TRUE(d.pointerPress);
    }
    void OnPointerUp(const PointerEventData&) override {
        ++ups;
        held = false;
    }
};

struct Controls {
    World w;
    Object& hud = w.Create("Hud");
    Object& gas = w.Create("Gas", &hud.transform());
    Pedal& pedal = gas.AddComponent<Pedal>();
};

}  // namespace

TEST(Pointer, HoldAndRelease) {
    Controls c;
    UI::PointerDown("Hud/Gas");
    c.w.StepFrames(1);
    EXPECT_TRUE(c.pedal.held);
    EXPECT_EQ(UI::Pressed(), (std::vector<std::string>{"Hud/Gas"}));
    UI::PointerDown("Hud/Gas");  // already held: no second press recorded
    c.w.StepFrames(3);
    EXPECT_TRUE(c.pedal.held);
    UI::PointerUp("Hud/Gas");
    c.w.StepFrames(1);
    EXPECT_FALSE(c.pedal.held);
    EXPECT_EQ(c.pedal.ups, 1);
    EXPECT_TRUE(UI::Pressed().empty());
    UI::PointerUp("Hud/Gas");
    c.w.StepFrames(1);
    EXPECT_TRUE(c.w.log().Contains("UI release Hud/Gas: it is not held"));
    EXPECT_EQ(c.pedal.ups, 1);
}

// An element deactivated while pressed gets its pointer-up at the next frame start, so no step
// of that frame sees it still held; one destroyed while pressed gets nothing.
TEST(Pointer, DeactivatedWhilePressedGetsItsPointerUp) {
    struct Reader : Behaviour {
        Ref<Pedal> pedal;
        int heldInFixed = 0;
        void FixedUpdate() override { heldInFixed += pedal && pedal->held ? 1 : 0; }
    };
    Controls c;
    auto& reader = c.w.Create("Reader").AddComponent<Reader>();
    reader.pedal = c.pedal;
    UI::PointerDown("Gas");
    c.w.StepFrames(1, 0.02f);
    ASSERT_TRUE(c.pedal.held);
    reader.heldInFixed = 0;
    c.hud.SetActive(false);  // the whole control panel goes away
    c.w.StepFrames(1, 0.02f);
    EXPECT_FALSE(c.pedal.held);
    EXPECT_EQ(c.pedal.ups, 1);
    EXPECT_EQ(reader.heldInFixed, 0);
    c.hud.SetActive(true);
    c.w.StepFrames(2);
    EXPECT_EQ(c.pedal.ups, 1) << "exactly one pointer-up";

    UI::PointerDown("Gas");
    c.w.StepFrames(1);
    EXPECT_EQ(c.pedal.downs, 2);
    Destroy(c.gas);
    c.w.StepFrames(2);
    EXPECT_TRUE(UI::Pressed().empty());
}

// The nearest object up the hierarchy with a handler gets the event; a tap is down, up, click.
TEST(Pointer, EventsBubbleToTheNearestHandler) {
    struct Clicker : Behaviour, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(const PointerEventData&) override { ++clicks; }
    };
    Controls c;
    auto& icon = c.w.Create("Icon", &c.gas.transform());
    auto& clicker = c.hud.AddComponent<Clicker>();
    UI::Tap("Hud/Gas/Icon");
    c.w.StepFrames(1);
    EXPECT_EQ(c.pedal.downs, 1);
    EXPECT_EQ(c.pedal.ups, 1);
    EXPECT_EQ(clicker.clicks, 1);
    EXPECT_TRUE(UI::Pressed().empty()) << "a tap leaves nothing held";

    c.pedal.SetEnabled(false);  // a disabled handler is passed over
    UI::Tap("Icon");
    c.w.StepFrames(1);
    EXPECT_EQ(c.pedal.downs, 1);
    EXPECT_EQ(clicker.clicks, 2);

    c.hud.AddComponent<CanvasGroup>().blocksRaycasts = false;
    UI::Tap("Icon");
    c.w.StepFrames(1);
    EXPECT_EQ(clicker.clicks, 2);
    (void)icon;
}
