#include "content/ui_helpers.h"
#include "frontend/to_do_after_enable.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

int Fired = 0;

struct Target : engine::Behaviour {
    // The listener is bound by the name "Hit", so the method has to be in this table to be found.
    static void Methods(engine::MethodTable& m) { m.add("Hit", &Target::Hit); }
    void Hit() { ++Fired; }
};

engine::Ref<ToDoAfterEnable> BuildDelayed(World& w, float time, bool bound = true) {
    Fired = 0;
    engine::Ref<ToDoAfterEnable> todo;
    w.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("Delayed");
        auto& target = o.AddComponent<Target>();
        auto& t = o.AddComponent<ToDoAfterEnable>();
        t.time = time;
        if (bound) t.ActionToDo.AddPersistentListener(target, "Hit");
        todo = t;
    });
    return todo;
}

}  // namespace

TEST(ToDoAfterEnable, FiresTheBoundActionAfterItsTime) {
    World w;
    BuildDelayed(w, 1.0f);
    w.StepSeconds(0.9f);
    EXPECT_EQ(Fired, 0);
    w.StepSeconds(0.2f);
    EXPECT_EQ(Fired, 1);
    w.StepSeconds(2.0f);
    EXPECT_EQ(Fired, 1);
}

// Disabling does not cancel the first wait: one is due at 1.0 s and the second at 1.3 s, and the
// steps reach 1.5 s.
TEST(ToDoAfterEnable, EnabledTwiceWithinItsTimeFiresTwice) {
    World w;
    engine::Ref<ToDoAfterEnable> todo = BuildDelayed(w, 1.0f);
    w.StepSeconds(0.3f);
    todo->SetEnabled(false);
    todo->SetEnabled(true);
    w.StepSeconds(1.2f);
    EXPECT_EQ(Fired, 2);
}

TEST(ToDoAfterEnable, ZeroTimeFiresOnTheNextStepAndAnUnboundEventFiresNothing) {
    {
        World w;
        BuildDelayed(w, 0.0f);
        w.StepFrames(1);
        EXPECT_EQ(Fired, 1);
    }
    World w2;
    BuildDelayed(w2, 0.0f, false);
    w2.StepFrames(2);
    EXPECT_EQ(Fired, 0);
}
