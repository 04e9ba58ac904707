/*
 * Checks that a scroll view stays at the bottom for a short wait and then eases to the top over
 * the set duration. The position runs from 0 at the bottom to 1 at the top and is sampled before,
 * during and after the movement.
 */
#include "content/ui_helpers.h"
#include "frontend/scroll_from_bottom_to_top.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

engine::Ref<engine::ScrollRect> BuildScroll(World& w, float duration, bool ownView = true) {
    engine::Ref<engine::ScrollRect> view;
    w.Build([&](engine::Scene& s) {
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object& o = engine::CreateObject("Credits", &canvas.transform());
        o.AddComponent<engine::RectTransform>();
        engine::ScrollRect* rect = nullptr;
        if (ownView) {
            rect = &o.AddComponent<engine::ScrollRect>();
        } else {
            engine::Object& other = engine::CreateObject("View", &canvas.transform());
            rect = &other.AddComponent<engine::ScrollRect>();
        }
        auto& scroll = o.AddComponent<ScrollFromBottomToTop>();
        scroll.duration = duration;
        // With a view on its own object the field is left unset, so the component has to find that
        // view by itself.
        if (!ownView) scroll.scrollRect = *rect;
        view = *rect;
    });
    return view;
}

// The expected easing curve: slow at both ends, with 0.25 giving 0.15625 and 0.5 giving 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

TEST(ScrollFromBottomToTop, WaitsThenScrollsSmoothlyToTheTop) {
    for (bool own : {true, false}) {
        World w;
        engine::Ref<engine::ScrollRect> view = BuildScroll(w, 1.0f, own);
        EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
        w.StepSeconds(0.7f);
        EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
        // Movement begins about 0.7 s in, so 1.2 s is the midpoint of a one-second scroll. The
        // tolerance absorbs the frame steps.
        w.StepSeconds(0.5f);
        EXPECT_NEAR(view->verticalNormalizedPosition(), Smooth(0.5f), 0.05f) << own;
        w.StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
    }
}

TEST(ScrollFromBottomToTop, ZeroDurationJumpsToTheTopAfterTheWaits) {
    World w;
    engine::Ref<engine::ScrollRect> view = BuildScroll(w, 0.0f);
    // The waits still apply at zero duration: the view is at the bottom at 0.65 s and at the top
    // by 0.75 s.
    w.StepSeconds(0.65f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
    w.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
}

TEST(ScrollFromBottomToTop, DisablingStopsTheScroll) {
    World w;
    engine::Ref<engine::ScrollRect> view = BuildScroll(w, 1.0f);
    w.StepSeconds(1.2f);
    view->GetComponent<ScrollFromBottomToTop>()->SetEnabled(false);
    // Sampled mid-scroll, so a scroll that went on would change the value during the next second.
    const float held = view->verticalNormalizedPosition();
    w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), held);
    EXPECT_LT(held, 1.0f);
}
