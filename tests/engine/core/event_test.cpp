// Static multicast events: identity of handlers, changes during a raise, dead owners.
#include "trace.h"

#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Event;
using engine::testing::World;

namespace {

Event<int> OnHit;

class Listener : public engine::Behaviour {
public:
    std::vector<int> got;
    std::function<void(Listener&, int)> during;  // runs inside the handler
    void Hit(int v) {
        got.push_back(v);
        if (during) during(*this, v);
    }
    void Other(int v) { got.push_back(-v); }
    void Throw(int) { throw std::runtime_error("handler broke"); }
    void OnDestroy() override { OnHit.remove(this, &Listener::Hit); }
};

// Not an engine object: has no life token, so it is always called.
struct Plain {
    int calls = 0;
    void Hit(int) { ++calls; }
};

struct Events : ::testing::Test {
    World w;  // resets static state, so OnHit starts empty
    Listener& a = w.Create("A").AddComponent<Listener>();
    Listener& b = w.Create("B").AddComponent<Listener>();
};

}  // namespace

TEST_F(Events, AddAndRemoveGoByOwnerAndMethod) {
    OnHit.add(&a, &Listener::Hit);
    OnHit.add(&a, &Listener::Hit);  // a duplicate is called twice
    OnHit.add(&a, &Listener::Other);
    OnHit.add(&b, &Listener::Hit);
    OnHit.raise(1);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1, -1}));
    OnHit.remove(&a, &Listener::Hit);  // one of the two
    OnHit.remove(&b, &Listener::Other);  // absent: nothing happens
    OnHit.remove(static_cast<Listener*>(nullptr), &Listener::Hit);
    OnHit.raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1, -1, 2, -2}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(OnHit.listenerCount(), 3);
}

TEST_F(Events, ARaiseRunsOverASnapshot) {
    OnHit.add(&a, &Listener::Hit);
    OnHit.add(&b, &Listener::Hit);
    a.during = [this](Listener& self, int) {
        OnHit.remove(&self, &Listener::Hit);  // itself
        OnHit.remove(&b, &Listener::Hit);     // a later handler: still called in this raise
        OnHit.add(&self, &Listener::Other);   // not called in this raise
    };
    OnHit.raise(1);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1}));
    a.during = nullptr;
    OnHit.raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, -2}));
    EXPECT_EQ(b.got, (std::vector<int>{1}));
}

TEST_F(Events, HandlersOfDestroyedOwnersAreSkipped) {
    struct Forgetful : engine::Behaviour {
        int calls = 0;
        void Hit(int) { ++calls; }
    };
    Forgetful& f = w.Create("Forgetful").AddComponent<Forgetful>();
    OnHit.add(&f, &Forgetful::Hit);  // never removed
    OnHit.add(&a, &Listener::Hit);
    engine::Destroy(f.object());
    OnHit.raise(1);  // pending destruction: still there this frame
    EXPECT_EQ(f.calls, 1);
    w.StepFrames(1);
    OnHit.raise(2);  // gone: skipped, no crash
    EXPECT_EQ(a.got, (std::vector<int>{1, 2}));
    EXPECT_TRUE(OnHit.hasListeners());
}

TEST_F(Events, AHandlerMayDestroyAnotherListener) {
    OnHit.add(&a, &Listener::Hit);
    OnHit.add(&b, &Listener::Hit);
    a.during = [this](Listener&, int) { engine::Destroy(b.object()); };
    OnHit.raise(1);
    a.during = nullptr;
    w.StepFrames(1);  // b unsubscribes in OnDestroy
    OnHit.raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(OnHit.listenerCount(), 1);
}

TEST_F(Events, AnExceptionInAHandlerIsLoggedAndTheNextRuns) {
    OnHit.add(&a, &Listener::Throw);
    OnHit.add(&b, &Listener::Hit);
    OnHit.raise(5);
    EXPECT_EQ(b.got, (std::vector<int>{5}));
    EXPECT_TRUE(w.log().Contains("handler broke"));
}

TEST_F(Events, PlainOwnersAndFunctionsAndTheStaticReset) {
    Plain p;
    OnHit.add(&p, &Plain::Hit);
    int fnCalls = 0;
    int id = OnHit.addFn([&](int) { ++fnCalls; });
    int owned = OnHit.addFn([&](int) { ++fnCalls; }, &b);
    OnHit.raise(1);
    OnHit.removeFn(id);
    engine::Destroy(b.object());
    w.StepFrames(1);
    OnHit.raise(2);
    EXPECT_EQ(p.calls, 2);
    EXPECT_EQ(fnCalls, 2);
    OnHit.removeFn(owned);
    engine::ResetStaticState();
    EXPECT_FALSE(OnHit.hasListeners());
}
