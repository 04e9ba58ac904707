#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using World = engine::testing::World;

namespace {

struct Counter : Behaviour {
    int calls = 0;
    int lastArg = -1;
    void Add() { ++calls; }
    void AddN(int n) {
        ++calls;
        lastArg = n;
    }
    void Boom() { throw std::runtime_error("boom"); }
    static void Methods(MethodTable& m) {
        m.add("Add", &Counter::Add);
        m.add("AddN", &Counter::AddN);
        m.add("Boom", &Counter::Boom);
    }
};

// Canvas > Panel > Play, with a counter bound to the button in scene data.
struct Menu {
    World w;
    Object& canvas = w.Create("Canvas");
    Object& panel = w.Create("Panel", &canvas.transform());
    Object& play = w.Create("Play", &panel.transform());
    Button& button = play.AddComponent<Button>();
    Counter& counter = w.Create("Logic").AddComponent<Counter>();
    Menu() {
        canvas.AddComponent<Canvas>();
        button.onClick.AddPersistentListener(counter, "Add");
    }
};

}  // namespace

// The click gate: active in the hierarchy, enabled, interactable, no blocking canvas group.
TEST(Button, ClickOnlyWhileActiveEnabledAndInteractable) {
    struct Case {
        const char* what;
        void (*setup)(Menu&);
        bool clicked;
    } cases[] = {
        {"plain", [](Menu&) {}, true},
        {"button object inactive", [](Menu& m) { m.play.SetActive(false); }, false},
        {"parent panel inactive", [](Menu& m) { m.panel.SetActive(false); }, false},
        {"button component disabled", [](Menu& m) { m.button.SetEnabled(false); }, false},
        {"not interactable", [](Menu& m) { m.button.SetInteractable(false); }, false},
        {"group above not interactable", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().interactable = false; }, false},
        {"group above disabled", [](Menu& m) {
             auto& g = m.panel.AddComponent<CanvasGroup>();
             g.interactable = false;
             g.SetEnabled(false);
         }, true},
        {"group ignoring a blocking parent group", [](Menu& m) {
             m.canvas.AddComponent<CanvasGroup>().interactable = false;
             m.panel.AddComponent<CanvasGroup>().ignoreParentGroups = true;
         }, true},
        {"group blocks raycasts", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        {"alpha 0 does not block", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().SetAlpha(0.0f); }, true},
    };
    for (const auto& c : cases) {
        Menu m;
        c.setup(m);
        UI::Tap("Canvas/Panel/Play");
        m.w.StepFrames(1);
        EXPECT_EQ(m.counter.calls, c.clicked ? 1 : 0) << c.what;
        EXPECT_EQ(m.button.clickCount(), c.clicked ? 1 : 0) << c.what;
    }
}

// A tap is queued: it reaches the button in the next frame's input step, before Update, and it
// is judged by the state at that moment.
TEST(Button, TapsAreDeliveredInTheNextInputStep) {
    struct Watch : Behaviour {
        Ref<Counter> counter;
        int seenInFirstUpdate = -1;
        void Update() override {
            if (seenInFirstUpdate < 0 && counter) seenInFirstUpdate = counter->calls;
        }
    };
    Menu m;
    m.w.StepFrames(1);
    auto& watch = m.w.Create("Watch").AddComponent<Watch>();
    UI::Tap("Play");  // by name
    EXPECT_EQ(m.counter.calls, 0) << "not before a frame";
    m.play.SetActive(false);
    m.play.SetActive(true);
    watch.counter = m.counter;
    m.w.StepFrames(1);
    EXPECT_EQ(m.counter.calls, 1);
    EXPECT_EQ(watch.seenInFirstUpdate, 1) << "delivered in the input step, before Update";

    UI::Tap("Play");
    m.play.SetActive(false);  // inactive when the input step runs: refused
    m.w.StepFrames(1);
    EXPECT_EQ(m.counter.calls, 1);
    EXPECT_TRUE(m.w.log().Contains("UI tap Play: the element is inactive"));
    UI::Tap("Canvas/Nowhere");
    m.w.StepFrames(1);
    EXPECT_TRUE(m.w.log().Contains("UI tap Canvas/Nowhere: no such object"));
    EXPECT_EQ(UIService::Current()->refused(), 2);
}

// Persistent listeners from scene data stay when code removes its own listeners.
TEST(Button, RemoveAllListenersKeepsSceneBindings) {
    Menu m;
    int runtime = 0;
    m.button.onClick.AddListener([&] { ++runtime; });
    m.button.onClick.AddListener([&] { ++runtime; });
    EXPECT_TRUE(m.button.Press());
    EXPECT_EQ(runtime, 2);
    EXPECT_EQ(m.counter.calls, 1);
    m.button.onClick.RemoveAllListeners();
    EXPECT_EQ(m.button.onClick.listenerCount(), 0);
    EXPECT_EQ(m.button.onClick.persistentCount(), 1);
    int id = m.button.onClick.AddListener([&] { runtime += 10; });
    m.button.Press();
    EXPECT_EQ(runtime, 12);
    EXPECT_EQ(m.counter.calls, 2) << "the binding from scene data still runs";
    m.button.onClick.RemoveListener(id);
    m.button.Press();
    EXPECT_EQ(runtime, 12);
    EXPECT_EQ(m.counter.calls, 3);
}

// A destroyed target or listener owner is skipped, a missing method is logged, an exception in
// one callback leaves the others running; persistent calls run before runtime listeners.
TEST(Button, ListenerFaultsAreContained) {
    Menu m;
    auto& other = m.w.Create("Other").AddComponent<Counter>();
    auto& owner = m.w.Create("Owner").AddComponent<Counter>();
    std::vector<std::string> order;
    m.button.onClick.AddPersistentListener(other, "Boom");
    m.button.onClick.AddPersistentListener(other, "NoSuchMethod");
    m.button.onClick.AddPersistentListener(other, "AddN", MethodArg(7));
    m.button.onClick.AddListener([&] { order.push_back("runtime"); }, &owner);
    m.button.onClick.AddListener([&] { order.push_back("last"); });
    m.button.Press();
    EXPECT_EQ(m.counter.calls, 1);
    EXPECT_EQ(other.lastArg, 7);
    EXPECT_TRUE(m.w.log().Contains("boom"));
    EXPECT_TRUE(m.w.log().Contains("NoSuchMethod not found"));
    EXPECT_EQ(order, (std::vector<std::string>{"runtime", "last"}));

    Destroy(m.counter.object());
    Destroy(owner.object());
    m.w.StepFrames(1);
    order.clear();
    m.button.Press();
    EXPECT_EQ(order, (std::vector<std::string>{"last"}));
    EXPECT_EQ(other.calls, 2);
}

// A listener that disables the button or removes listeners while the click runs does not stop
// the callbacks already under way.
TEST(Button, ListenersMayChangeTheButtonDuringAClick) {
    Menu m;
    int after = 0;
    m.button.onClick.AddListener([&] {
        m.button.SetInteractable(false);
        m.button.onClick.RemoveAllListeners();
        m.play.SetActive(false);
    });
    m.button.onClick.AddListener([&] { ++after; });
    UI::Tap("Canvas/Panel/Play");
    UI::Tap("Canvas/Panel/Play");
    m.w.StepFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(m.counter.calls, 1) << "the second tap finds the button inactive";
}
