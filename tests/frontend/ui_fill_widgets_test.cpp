/*
 * Exercises two components that animate an Image's fill amount: SmoothImageFill, which follows a
 * smooth curve, and UIFillAmountTween, which uses an ease and a delay. BuildFill makes a canvas
 * with one filled image, adds the component under test and lets the test tune it during the build.
 * The tests then step time and compare the fill with the value worked out for that moment. Both
 * components are also run on an object that has no image.
 */
#include "content/ui_helpers.h"
#include "frontend/smooth_image_fill.h"
#include "frontend/ui_fill_amount_tween.h"

#include "engine/testing/world.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

// The image starts at 0.4, neither empty nor full, so a restart from zero can be told from a run
// that continues from the current fill. With withImage false the component sits on a bare object
// and the returned Ref is empty.
template <class T, class F>
engine::Ref<engine::Image> BuildFill(World& w, F&& setup, bool withImage = true) {
    engine::Ref<engine::Image> img;
    w.Build([&](engine::Scene& s) {
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object* o = nullptr;
        if (withImage) {
            engine::Image& i = content::MakeImage(canvas.transform(), "Fill");
            i.type = engine::ImageType::Filled;
            i.SetFillAmount(0.4f);
            img = i;
            o = &i.object();
        } else {
            o = &engine::CreateObject("Fill", &canvas.transform());
        }
        setup(o->AddComponent<T>());
    });
    return img;
}

// The expected curve, for t from 0 to 1: a third of the way gives 7/27, about 0.26, two thirds
// gives 20/27, about 0.74, and halfway gives exactly 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

TEST(SmoothImageFill, FillsOnASmoothCurveOverItsDuration) {
    World w;
    engine::Ref<engine::Image> img = BuildFill<SmoothImageFill>(w, [](SmoothImageFill&) {});
    w.StepSeconds(1.0f);
    EXPECT_NEAR(img->fillAmount(), Smooth(1.0f / 3.0f), 0.02f);
    w.StepSeconds(1.0f);
    EXPECT_NEAR(img->fillAmount(), Smooth(2.0f / 3.0f), 0.02f);
    w.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST(SmoothImageFill, StartedAgainHalfwayRunsTheFullDurationOnceFromZero) {
    World w;
    engine::Ref<SmoothImageFill> fill;
    engine::Ref<engine::Image> img = BuildFill<SmoothImageFill>(w, [&](SmoothImageFill& f) { fill = f; });
    w.StepSeconds(1.5f);
    // At 1.5 s of 3 s the fill is near 0.5, so a drop to almost zero proves the restart. Another
    // 1.5 s must bring it back to 0.5.
    fill->StartFill();
    EXPECT_LT(img->fillAmount(), 0.01f);
    w.StepSeconds(1.5f);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);  // normal speed: one routine only
    w.StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST(SmoothImageFill, WithoutPlayOnEnableStartsOnItsFirstFrameAndStopsWhenDisabled) {
    World w;
    engine::Ref<SmoothImageFill> fill;
    engine::Ref<engine::Image> img = BuildFill<SmoothImageFill>(w, [&](SmoothImageFill& f) {
        f.playOnEnable = false;
        f.fillDuration = 1.0f;
        fill = f;
    });
    w.StepFrames(2);
    EXPECT_LT(img->fillAmount(), 0.05f);
    w.StepSeconds(0.5f);
    fill->SetEnabled(false);
    // The fill after disabling is kept as the reference; it must neither move on nor jump to the
    // end, even after enabling again.
    const float held = img->fillAmount();
    w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), held);
    fill->SetEnabled(true);  // no play on enable
    w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), held);
}

TEST(SmoothImageFill, WithoutAnImageDoesNothing) {
    World w;
    engine::Ref<SmoothImageFill> fill;
    BuildFill<SmoothImageFill>(w, [&](SmoothImageFill& f) { fill = f; }, false);
    fill->StartFill();
    w.StepSeconds(4.0f);
    EXPECT_TRUE(static_cast<bool>(fill));
    // The missing first letter makes the search match both "Error" and "error".
    EXPECT_FALSE(w.log().Contains("rror"));
}

TEST(UIFillAmountTween, FirstFrameRestartsTheFillFromZeroAndReachesOne) {
    World w;
    engine::Ref<UIFillAmountTween> fill;
    engine::Ref<engine::Image> img = BuildFill<UIFillAmountTween>(w, [&](UIFillAmountTween& f) {
        f.ease = engine::Ease::Linear;
        f.delay = 0.5f;
        fill = f;
    });
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);  // reset when enabled
    // Of the 0.75 s, 0.5 s is delay, leaving 0.25 s of a linear one-second run: a fill of 0.25.
    w.StepSeconds(0.75f);
    EXPECT_NEAR(img->fillAmount(), 0.25f, 0.03f);
    w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST(UIFillAmountTween, WithoutResetRunsFromTheCurrentFillAndStopHolds) {
    World w;
    engine::Ref<UIFillAmountTween> fill;
    engine::Ref<engine::Image> img = BuildFill<UIFillAmountTween>(w, [&](UIFillAmountTween& f) {
        f.resetOnPlay = false;
        f.playOnEnable = false;
        f.ease = engine::Ease::Linear;
        fill = f;
    });
    w.StepSeconds(0.5f);
    // With no reset the run goes from 0.4 to 1, so halfway it stands at 0.4 + 0.6 * 0.5 = 0.7. It
    // starts although playOnEnable is off, because the first frame plays it too.
    EXPECT_NEAR(img->fillAmount(), 0.7f, 0.03f);
    fill->Stop();
    const float held = img->fillAmount();
    w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), held);
}

TEST(UIFillAmountTween, KeepsRunningWhenDisabledAndSkipsAMissingImage) {
    {
        World w;
        engine::Ref<UIFillAmountTween> fill;
        engine::Ref<engine::Image> img = BuildFill<UIFillAmountTween>(w, [&](UIFillAmountTween& f) { fill = f; });
        w.StepFrames(1);
        // Unlike SmoothImageFill, this run does not stop with its component, so the fill still
        // reaches 1.
        fill->SetEnabled(false);
        w.StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    }
    World w2;
    engine::Ref<UIFillAmountTween> bare;
    BuildFill<UIFillAmountTween>(w2, [&](UIFillAmountTween& f) { bare = f; }, false);
    bare->Play();
    w2.StepSeconds(1.1f);
    EXPECT_TRUE(static_cast<bool>(bare));
}
