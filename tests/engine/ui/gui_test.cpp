/*
 * Drives the immediate-mode GUI one pass at a time: a test queues clicks by label with GUI::Click,
 * steps a frame so that OnGUI runs, then reads what the pass returned and recorded. A click is
 * armed before the step and answered during it, so nothing changes until StepFrames. One panel
 * serves both the click test and the layout test, and a deliberately unbalanced component brings
 * out the log messages.
 */
#include "engine/ui/gui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;

namespace {
// A small developer panel drawn with the layout API.
struct Panel : Behaviour {
    Vector2 scroll{0.0f};
    std::vector<std::string> pressed;
    bool drawExtra = false;
    void OnGUI() override {
        GUIStyle style{25, FontStyle::Bold, Color::Black()};
        GUILayout::BeginArea(Rect{200, 200, 1520, 1080});
        scroll = GUILayout::BeginScrollView(scroll, 1920, 1080);
        GUILayout::BeginHorizontal();
        GUILayout::BeginVertical();
        for (const char* label : {"Show Banner", "Show Interstitial"}) {
            // Button returns true just in the pass that consumes a click for its label, so pressed
            // grows by one entry per click, not per frame.
            if (GUILayout::Button(label, &style, 300, 70)) pressed.push_back(label);
            GUILayout::Space(5);
        }
        GUILayout::EndVertical();
        GUILayout::BeginVertical();
        if (GUILayout::Button("Show Rewarded", &style, 300, 70)) pressed.push_back("Show Rewarded");
        GUILayout::EndVertical();
        GUILayout::EndHorizontal();
        GUILayout::EndScrollView();
        GUILayout::EndArea();
        // Drawn after the layout groups with a label already used above, so that two buttons in
        // one pass can answer the same click. Being drawn last puts it second in line.
        if (drawExtra && GUI::Button(Rect{0, 0, 10, 10}, "Show Banner")) pressed.push_back("second banner");
    }
};
}  // namespace

TEST(GUI, ClicksReachTheNextPassByLabel) {
    World w;
    auto& p = w.Create("DemoUi").AddComponent<Panel>();
    w.StepFrames(1);
    EXPECT_EQ(GUI::LastPassButtons(), (std::vector<std::string>{"Show Banner", "Show Interstitial", "Show Rewarded"}));
    GUI::Click("Show Rewarded");
    // The click is still queued here; OnGUI has not run since, so the panel cannot have seen it.
    EXPECT_TRUE(p.pressed.empty());
    w.StepFrames(1);
    EXPECT_EQ(p.pressed, (std::vector<std::string>{"Show Rewarded"}));
    w.StepFrames(3);
    EXPECT_EQ(p.pressed.size(), 1u) << "one click, one true";

    // The first button with the label takes the click, a second request the second one.
    p.drawExtra = true;
    GUI::Click("Show Banner");
    GUI::Click("Show Banner");
    w.StepFrames(1);
    EXPECT_EQ(p.pressed, (std::vector<std::string>{"Show Rewarded", "Show Banner", "second banner"}));
}

TEST(GUI, LayoutPlacesButtonsInColumns) {
    World w;
    w.Create("DemoUi").AddComponent<Panel>();
    w.StepFrames(1);
    auto pass = GUI::LastPass();
    ASSERT_EQ(pass.size(), 3u);
    // The area's corner at 200, 200 is the origin of the content. Going down, 200 + 70 + 5 gives
    // 275; going right, 200 + 300 gives 500.
    EXPECT_EQ(pass[0].rect, (Rect{200, 200, 300, 70}));
    EXPECT_EQ(pass[1].rect, (Rect{200, 275, 300, 70})) << "below the first, after a space of 5";
    EXPECT_EQ(pass[2].rect, (Rect{500, 200, 300, 70})) << "the second column starts right of the first";
}

TEST(GUI, UnmatchedClicksAndUnbalancedLayoutAreReported) {
    struct Broken : Behaviour {
        void OnGUI() override {
            GUILayout::BeginArea(Rect{0, 0, 100, 100});
            // Ends a group that was never begun and leaves the area open, so one pass yields both
            // messages: the stray end and the one group still open.
            GUILayout::EndHorizontal();
        }
    };
    World w;
    auto& obj = w.Create("Broken");
    obj.AddComponent<Broken>();
    GUI::Click("Show OpenApp");
    w.StepFrames(1);
    EXPECT_TRUE(w.log().Contains("GUI click Show OpenApp: no such button in this pass"));
    EXPECT_TRUE(w.log().Contains("EndHorizontal without a matching BeginHorizontal"));
    EXPECT_TRUE(w.log().Contains("1 group(s) not ended"));
    // A panel that is not drawn (inactive object) consumes no clicks and records nothing.
    obj.SetActive(false);
    GUI::Click("Anything");
    w.StepFrames(1);
    EXPECT_TRUE(GUI::LastPass().empty());
    EXPECT_FALSE(GUI::Button(Rect{}, "Anything")) << "the click went with the pass it was armed for";
}
