/*
 * Puts UIPanelTween through its animation types and its playback controls. BuildPanel makes one
 * image with the component on it, configured before it wakes; a test then calls Play or a sibling,
 * steps time and reads the transform, the alpha or the currentTween handle. The default run lasts
 * 0.5 s, so a step of 0.6 s is enough to finish one that has no delay or loops. Completion is
 * observed through a Counter bound to the component's event.
 */
#include "content/ui_helpers.h"
#include "frontend/ui_panel_tween.h"

#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

// Both members are Refs, so they read as empty if the object they name is destroyed, instead of
// dangling.
struct Panel {
    engine::Ref<engine::Image> image;
    engine::Ref<UIPanelTween> tween;
};

// One image on a canvas carrying a UIPanelTween set up by `setup` before it wakes.
template <class F>
Panel BuildPanel(World& w, F&& setup, float alpha = 1.0f) {
    Panel p;
    w.Build([&](engine::Scene& s) {
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Image& image = content::MakeImage(canvas.transform(), "Panel", alpha);
        p.image = image;
        auto& t = image.object().AddComponent<UIPanelTween>();
        setup(t);
        p.tween = t;
    });
    return p;
}

// Shared by the whole process, so a test that counts completions sets it to zero first.
int Completions = 0;

// Persistent listeners are bound by method name; "Done" must be in the table for the event to
// reach it.
struct Counter : engine::Behaviour {
    static void Methods(engine::MethodTable& m) { m.add("Done", &Counter::Done); }
    void Done() { ++Completions; }
};

}  // namespace

TEST(UIPanelTween, FadeFromAStartAlphaOrFromTheCurrentOne) {
    // A fade takes its start alpha from the z of startValue. A z of 0.2 is used as given, while a
    // z of 0 stands for no start value, and the fade begins at the image's own 0.6.
    struct Case {
        engine::Vector3 start;
        float from;
    } cases[] = {{{0, 0, 0.2f}, 0.2f}, {{0, 0, 0}, 0.6f}};
    for (const Case& c : cases) {
        World w;
        Panel p = BuildPanel(
            w,
            [&](UIPanelTween& t) {
                t.animation = UIPanelTween::Fade;
                t.useFrom = true;
                t.startValue = c.start;
                t.playOnEnable = true;
            },
            0.6f);
        // Read before any step: playing on enable must already have applied the start alpha.
        EXPECT_NEAR(p.image->alpha(), c.from, 1e-4f);
        w.StepSeconds(0.25f);
        // Halfway through the 0.5 s run the alpha has to be strictly between its ends; this rules
        // out a jump to the end value.
        EXPECT_GT(p.image->alpha(), c.from + 0.05f);
        EXPECT_LT(p.image->alpha(), 1.0f);
        w.StepSeconds(0.3f);
        EXPECT_NEAR(p.image->alpha(), 1.0f, 1e-4f);
        EXPECT_FALSE(p.tween->currentTween.IsActive());
    }
}

TEST(UIPanelTween, FadeWithoutAGraphicAddsACanvasGroup) {
    World w;
    engine::Ref<UIPanelTween> tween;
    w.Build([&](engine::Scene& s) {
        engine::Object& panel = engine::CreateObject("Group", &content::MakeCanvas(s, "Canvas").transform());
        // The object has a RectTransform but no Image, so there is no graphic whose alpha could be
        // faded.
        panel.AddComponent<engine::RectTransform>();
        auto& t = panel.AddComponent<UIPanelTween>();
        t.animation = UIPanelTween::Fade;
        // The z of the end value is the target alpha here as well, so this fades out to 0; x and y
        // have no part in the result.
        t.endValue = {1, 1, 0};
        tween = t;
    });
    // Shows that the group is added by the run and was not there from the start.
    ASSERT_EQ(tween->GetComponent<engine::CanvasGroup>(), nullptr);
    tween->Play();
    w.StepSeconds(0.6f);
    auto* group = tween->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
}

TEST(UIPanelTween, MovesScalesResizesAndRotatesToTheEndValue) {
    for (auto type : {UIPanelTween::MoveAnchored, UIPanelTween::Scale, UIPanelTween::SizeDelta,
                      UIPanelTween::RotateLocal}) {
        World w;
        Panel p = BuildPanel(w, [&](UIPanelTween& t) {
            t.animation = type;
            // Three different numbers, so an axis that was swapped or left out would show in the
            // checks below.
            t.endValue = {30, 40, 50};
            t.delay = 0.2f;
        });
        p.tween->Play();
        // 0.15 s is inside the 0.2 s delay. The total of 0.75 s after the next step exceeds delay
        // plus run, 0.2 + 0.5 = 0.7 s.
        w.StepSeconds(0.15f);  // still in the delay
        auto* rt = p.image->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-4f);
        w.StepSeconds(0.6f);
        switch (type) {
            case UIPanelTween::MoveAnchored:
                EXPECT_NEAR(rt->anchoredPosition().x, 30.0f, 1e-3f);
                EXPECT_NEAR(rt->anchoredPosition().y, 40.0f, 1e-3f);
                break;
            case UIPanelTween::Scale: EXPECT_NEAR(p.tween->transform().localScale().z, 50.0f, 1e-3f); break;
            case UIPanelTween::SizeDelta: EXPECT_NEAR(rt->sizeDelta().y, 40.0f, 1e-3f); break;
            // RotateLocal is the one type of the loop that lands here. Its tolerance is wider
            // because the angles are read back from the transform's rotation.
            default: {
                engine::Vector3 e = p.tween->transform().localEulerAngles();
                EXPECT_NEAR(e.x, 30.0f, 0.05f);
                EXPECT_NEAR(e.y, 40.0f, 0.05f);
                EXPECT_NEAR(e.z, 50.0f, 0.05f);
            }
        }
    }
}

TEST(UIPanelTween, RelativeEndIsAnOffsetFromTheStart) {
    World w;
    Panel p = BuildPanel(w, [](UIPanelTween& t) {
        t.animation = UIPanelTween::MoveAnchored;
        t.endValue = {10, -5, 0};
        t.isRelative = true;
    });
    auto* rt = p.image->GetComponent<engine::RectTransform>();
    // The start is moved off zero, otherwise an offset and an absolute end would give the same
    // result: 100 + 10 = 110 and 100 - 5 = 95.
    rt->SetAnchoredPosition({100, 100});
    p.tween->Play();
    w.StepSeconds(0.6f);
    EXPECT_NEAR(rt->anchoredPosition().x, 110.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 95.0f, 1e-3f);
}

TEST(UIPanelTween, PunchWithAZeroEndPunchesByAQuarterAndReturns) {
    World w;
    Panel p = BuildPanel(w, [](UIPanelTween& t) {
        t.animation = UIPanelTween::PunchScale;
        t.endValue = {0, 0, 0};
    });
    p.tween->Play();
    float peak = 0.0f;
    // A punch ends where it began, so the end state alone could not show that it ran. The scale is
    // sampled after each frame to catch the peak, which may reach at most 1 + 0.25.
    for (int i = 0; i < 40; ++i) {
        w.StepFrames(1);
        peak = std::max(peak, p.tween->transform().localScale().x);
    }
    EXPECT_GT(peak, 1.1f);
    EXPECT_LE(peak, 1.25f + 1e-3f);
    EXPECT_NEAR(p.tween->transform().localScale().y, 1.0f, 1e-3f);
}

TEST(UIPanelTween, ShakeMovesTheAnchoredPositionAndReturns) {
    World w;
    Panel p = BuildPanel(w, [](UIPanelTween& t) { t.animation = UIPanelTween::ShakePosition; });
    auto* rt = p.image->GetComponent<engine::RectTransform>();
    p.tween->Play();
    float far = 0.0f;
    for (int i = 0; i < 40; ++i) {
        w.StepFrames(1);
        // The distance is summed over both axes, since a shake may go mostly along one of them;
        // the bound of 20 holds for that sum.
        far = std::max(far, std::abs(rt->anchoredPosition().x) + std::abs(rt->anchoredPosition().y));
    }
    EXPECT_GT(far, 0.5f);
    EXPECT_LE(far, 20.0f + 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);
}

TEST(UIPanelTween, UnsupportedTypesWarnAndPlayNothing) {
    // The values are cast from plain numbers because the switch in the component has to cope with
    // types it does not handle, including one below zero.
    for (int type : {4, 8, -1}) {
        World w;
        Panel p = BuildPanel(w, [&](UIPanelTween& t) { t.animation = static_cast<UIPanelTween::AnimationType>(type); });
        p.tween->Play();
        EXPECT_TRUE(w.log().Contains("UIPanelTween: Unsupported animation type.")) << type;
        EXPECT_FALSE(p.tween->currentTween.IsActive());
        w.StepSeconds(0.6f);
        EXPECT_NEAR(p.tween->transform().localScale().x, 1.0f, 1e-5f);
    }
}

TEST(UIPanelTween, APlayWhileRunningRestartsOrIsIgnored) {
    for (bool restart : {true, false}) {
        World w;
        Panel p = BuildPanel(w, [&](UIPanelTween& t) {
            t.animation = UIPanelTween::MoveAnchored;
            t.endValue = {100, 0, 0};
            t.restartOnPlay = restart;
            t.ease = engine::Ease::Linear;
        });
        p.tween->Play();
        // The handle is copied so that the first run can still be asked about after the component
        // has replaced it.
        engine::Tween first = p.tween->currentTween;
        w.StepSeconds(0.25f);
        p.tween->Play();
        // With restart on, a new tween takes over and the first is killed; with it off, the second
        // Play leaves the same live tween in place.
        EXPECT_EQ(p.tween->currentTween == first, !restart);
        EXPECT_EQ(first.IsActive(), !restart);
        // A restarted run has had 0.3 s of its 0.5 s and is short of the end, while an ignored
        // Play leaves the first run at 0.55 s, finished at 100.
        w.StepSeconds(0.3f);
        auto* rt = p.image->GetComponent<engine::RectTransform>();
        if (restart) EXPECT_LT(rt->anchoredPosition().x, 99.0f);  // the second run is still going
        else EXPECT_NEAR(rt->anchoredPosition().x, 100.0f, 1e-3f);
    }
}

TEST(UIPanelTween, PlayBackwardsWithoutATweenRunsFromTheEndToTheStart) {
    World w;
    Panel p = BuildPanel(w, [](UIPanelTween& t) {
        t.animation = UIPanelTween::MoveAnchored;
        t.endValue = {100, 0, 0};
        t.ease = engine::Ease::Linear;
    });
    auto* rt = p.image->GetComponent<engine::RectTransform>();
    p.tween->PlayBackwards();
    // After 0.1 s of 0.5 s a linear run from 100 down stands near 80. A run in the forward
    // direction would be near 20, so the limit of 60 tells them apart.
    w.StepSeconds(0.1f);
    EXPECT_GT(rt->anchoredPosition().x, 60.0f);
    w.StepSeconds(0.5f);
    EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);
}

TEST(UIPanelTween, StopDisableAndLoopsKeepOrEndTheTween) {
    World w;
    Panel p = BuildPanel(w, [](UIPanelTween& t) {
        t.animation = UIPanelTween::Scale;
        t.endValue = {2, 2, 2};
        t.infiniteLoop = true;
        t.loops = 2;
        t.loopType = engine::LoopType::Yoyo;
    });
    p.tween->Play();
    // Two loops would end after 1 s, so being active at 3 s shows that infiniteLoop overrides
    // loops.
    w.StepSeconds(3.0f);
    EXPECT_TRUE(p.tween->currentTween.IsActive());  // forever, whatever loops says
    p.tween->SetEnabled(false);
    EXPECT_FALSE(p.tween->currentTween.IsActive());
    p.tween->SetEnabled(true);
    p.tween->Restart();
    // A copy of the handle, because Stop also empties currentTween; the copy shows that the tween
    // itself has ended.
    engine::Tween t = p.tween->currentTween;
    EXPECT_TRUE(t.IsActive());
    p.tween->Stop();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(static_cast<bool>(p.tween->currentTween));
}

TEST(UIPanelTween, ButtonClickPlaysAndCompletionFiresTheBoundEvent) {
    World w;
    Completions = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<UIPanelTween> tween;
    w.Build([&](engine::Scene& s) {
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        auto& counter = canvas.AddComponent<Counter>();
        engine::Button& b = content::MakeButton(canvas.transform(), nullptr, "", {}, "PlayButton");
        button = b;
        auto& t = b.object().AddComponent<UIPanelTween>();
        t.playOnButtonClick = true;
        t.loops = 2;
        t.onComplete.AddPersistentListener(counter, "Done");
        tween = t;
    });
    button->Press();
    EXPECT_TRUE(tween->currentTween.IsActive());
    // At 0.7 s the first loop is over and the second is not: the event must wait for the whole
    // run, which ends at 1.0 s. The next step reaches 1.1 s.
    w.StepSeconds(0.7f);
    EXPECT_EQ(Completions, 0);  // two loops of 0.5 s
    w.StepSeconds(0.4f);
    EXPECT_EQ(Completions, 1);
}
