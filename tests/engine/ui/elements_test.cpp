/*
 * Checks the state rules of the UI elements and the text dump of the UI tree. Setters are called
 * directly or through a queued tap, then the stored values and the recorded events are compared.
 * Change events fire only when the stored value really changes, after clamping and rounding, so
 * the recorded lists show which calls had an effect.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using World = engine::testing::World;

// Fill amount, alpha and scroll position share one rule: finite input is clamped to 0 to 1, and a
// non-finite one leaves the old value in place.
TEST(UIElements, ValuesAreClampedAndNonFiniteRefused) {
    World w;
    auto& obj = w.Create("Bar");
    auto& img = obj.AddComponent<Image>();
    auto& group = obj.AddComponent<CanvasGroup>();
    auto& scroll = obj.AddComponent<ScrollRect>();
    auto& rt = obj.AddComponent<RectTransform>();
    const float nan = std::nanf("");
    struct Case {
        // The order matters: NaN expects 1 only because the case before it left 1 behind.
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {nan, 1.0f}};
    for (const auto& c : cases) {
        img.SetFillAmount(c.in);
        group.SetAlpha(c.in);
        scroll.SetVerticalNormalizedPosition(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
        EXPECT_FLOAT_EQ(group.alpha(), c.out) << c.in;
        EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), c.out) << c.in;
    }
    rt.SetAnchoredPosition({10, -20});
    // One bad component rejects the whole vector, so y stays at -20 and does not become 0.
    rt.SetAnchoredPosition({nan, 0});
    rt.SetSizeDelta({200, 50});
    EXPECT_EQ(rt.anchoredPosition(), Vector2(10, -20));
    // The rect is relative to the element's own pivot: a size of 200 by 50 starts at minus half of
    // each, and the anchored position does not shift it.
    EXPECT_EQ(rt.rect(), (Rect{-100, -25, 200, 50}));
    img.SetColor(Color{1, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(img.alpha(), 0.5f);
}

TEST(UIElements, ToggleSliderAndScrollEvents) {
    World w;
    auto& t = w.Create("Sound").AddComponent<Toggle>();
    auto& check = w.Create("Check", &t.transform()).AddComponent<Image>();
    t.graphic = check;
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // The toggle starts switched on, so one tap turns it off, sends false and deactivates the
    // object of its graphic.
    UI::Tap("Sound");
    w.StepFrames(1);
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(check.object().activeSelf());
    t.SetIsOn(false);  // no change, no event
    // Changes the state silently, which is why the list still holds only the event from the tap.
    t.SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));

    auto& s = w.Create("Volume").AddComponent<Slider>();
    s.SetRange(0, 10);
    s.wholeNumbers = true;
    std::vector<float> values;
    s.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // 3.4 rounds to 3 and 12 is clamped to 10. Setting 10 again changes nothing, so only two
    // events are recorded.
    s.SetValue(3.4f);
    s.SetValue(12.0f);
    s.SetValue(10.0f);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 10.0f}));
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

// A one-argument event passes its own value to a dynamic binding and the bound value to a
// static one.
TEST(UIElements, DynamicBindingsReceiveTheEventValue) {
    struct Settings : Behaviour {
        std::vector<std::string> calls;
        void SetSound(bool on) { calls.push_back(on ? "sound on" : "sound off"); }
        void SetVolume(float v) { calls.push_back("volume " + std::to_string(static_cast<int>(v * 10))); }
        // Listeners are bound by these strings, so a method missing from the table cannot be found
        // by name.
        static void Methods(MethodTable& m) {
            m.add("SetSound", &Settings::SetSound);
            m.add("SetVolume", &Settings::SetVolume);
        }
    };
    World w;
    auto& settings = w.Create("Settings").AddComponent<Settings>();
    auto& toggle = w.Create("SoundToggle").AddComponent<Toggle>();
    toggle.onValueChanged.AddDynamicPersistentListener(settings, "SetSound");
    // Bound with a fixed argument, so it gets 0.5 and logs "volume 5" whether the toggle goes on
    // or off.
    toggle.onValueChanged.AddPersistentListener(settings, "SetVolume", MethodArg(0.5f));
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    // Within one event the listeners run in the order they were added.
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"sound off", "volume 5", "sound on", "volume 5"}));
}

// An inactive object is listed and marked, but its children are left out; an object without UI
// parts does not appear at all.
TEST(UIElements, DumpShowsWhatAPlayerSees) {
    World w;
    auto& root = w.Create("MenuCanvas");
    root.AddComponent<Canvas>();
    auto& panel = w.Create("MainPanel", &root.transform());
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    w.Create("Coins", &panel.transform()).AddComponent<Text>().SetText("12,500");
    auto& bar = w.Create("Health", &panel.transform()).AddComponent<Image>();
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.75f);
    bar.SetSprite(Sprite::Create("bar"));
    auto& hidden = w.Create("SettingsPanel", &root.transform());
    w.Create("Secret", &hidden.transform()).AddComponent<Text>().SetText("not shown");
    hidden.SetActive(false);
    w.Create("World");  // not UI
    std::string dump = UI::Dump();
    // Children are indented by two spaces, so the canvas sits one level below its heading.
    EXPECT_NE(dump.find("canvas\n  MenuCanvas\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("MainPanel  group alpha 0.50"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Coins  text \"12,500\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Health  image bar fill 0.75"), std::string::npos) << dump;
    EXPECT_NE(dump.find("SettingsPanel (inactive)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("not shown"), std::string::npos) << dump;
    // Searches the whole dump, so no other object here may have "World" in its name.
    EXPECT_EQ(dump.find("World"), std::string::npos) << dump;
}
