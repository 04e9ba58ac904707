// Deferred and timed destruction.
#include "trace.h"

#include <gtest/gtest.h>

using coretest::Lines;
using coretest::Only;
using coretest::Trace;
using coretest::Traced;
using engine::Object;
using engine::Ref;
using engine::testing::World;

namespace {
// Steps 0.1 s frames until the handle reads absent; returns the frame, or 0 when it never did.
uint64_t FrameGone(World& w, const Ref<Object>& r, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        w.StepFrames(1, 0.1f);
        // The handle turns false once its object is gone, which is how the end is noticed without
        // touching the object.
        if (!r) return engine::Time::frameCount();
    }
    return 0;
}
}  // namespace

TEST(Destroy, ATimedDestroyCountsScaledSeconds) {
    const struct {
        float timeScale;
        float delay;
        // With 0.1 s frames, a delay of 1 s takes 20 frames at half speed (0.05 s each) and 5 at
        // double speed. At time scale 0 it never runs out, so the helper gives 0. No delay at all
        // still means the end of frame 1.
        uint64_t frame;
    } cases[] = {
        {1.0f, 0.0f, 1}, {1.0f, 0.3f, 3}, {1.0f, 1.0f, 10}, {0.5f, 1.0f, 20}, {2.0f, 1.0f, 5}, {0.0f, 1.0f, 0},
    };
    for (const auto& c : cases) {
        // A fresh world for each row starts the frame count again, so the expected frames are
        // absolute.
        World w;
        w.engine().SetTimeScale(c.timeScale);
        Object& o = w.Create("Shell");
        Ref<Object> r(o);
        engine::Destroy(o, c.delay);
        EXPECT_EQ(FrameGone(w, r, 40), c.frame) << c.timeScale << " " << c.delay;
    }
}

TEST(Destroy, ATimedComponentDestroyLeavesTheObject) {
    World w;
    Object& o = w.Create("O");
    Ref<Traced> t(o.AddComponent<Traced>("t"));
    engine::Destroy(*t, 0.5f);
    // The delay of 0.5 s ends on the fifth frame, so after four the component must still be there.
    w.StepFrames(4, 0.1f);
    EXPECT_TRUE(t);
    w.StepFrames(1, 0.1f);
    EXPECT_FALSE(t);
    EXPECT_EQ(Only("OnDestroy"), (Lines{"t.OnDestroy"}));
}

TEST(Destroy, DestroyingTwiceOrEarlierIsHarmless) {
    World w;
    Trace().clear();
    Object& o = w.Create("O");
    o.AddComponent<Traced>("o");
    Ref<Object> r(o);
    engine::Destroy(o, 0.5f);
    // The immediate request overtakes the timed one, and the repeats add nothing. Ten frames go
    // past both delays, so a late second OnDestroy would show up in the trace.
    engine::Destroy(o);
    engine::Destroy(o);
    engine::Destroy(r, 0.2f);
    w.StepFrames(10, 0.1f);
    EXPECT_FALSE(r);
    EXPECT_EQ(Only("OnDestroy"), (Lines{"o.OnDestroy"}));
}

TEST(Destroy, ATransformCannotBeDestroyedAlone) {
    World w;
    Object& o = w.Create("O");
    Ref<Object> r(o);
    // The request is refused with a warning, and the owning object stays alive.
    engine::Destroy(o.transform());
    w.StepFrames(1);
    EXPECT_TRUE(r);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 1);
}

TEST(Destroy, DestroyingFromInsideOnDestroyIsSafe) {
    World w;
    Trace().clear();
    Object& parent = w.Create("P");
    Traced& p = parent.AddComponent<Traced>("p");
    Object& child = w.Create("C", &parent.transform());
    Traced& c = child.AddComponent<Traced>("c");
    Object& other = w.Create("Other");
    other.AddComponent<Traced>("other");
    c.onDestroy = [&](Traced&) {
        engine::Destroy(parent);  // already on its way
        engine::Destroy(other);   // a new one: handled in the same frame's destroy step
    };
    // The child is already going down with its parent, so this request must not give it a second
    // OnDestroy.
    p.onDisable = [&](Traced&) { engine::Destroy(child); };
    Ref<Object> otherRef(other);
    engine::Destroy(parent);
    w.StepFrames(1);
    EXPECT_FALSE(otherRef);
    // One frame is enough for all three: other was requested only while c was being destroyed, so
    // it comes last but is not put off to the next frame.
    EXPECT_EQ(Only("OnDestroy"), (Lines{"p.OnDestroy", "c.OnDestroy", "other.OnDestroy"}));
}
