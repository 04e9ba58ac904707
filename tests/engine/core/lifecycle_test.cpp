// Life-cycle order across objects and activation: creation, enabling, the first-frame step,
// updates, disabling and destruction.
#include "trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

using coretest::Lines;
using coretest::Only;
using coretest::Trace;
using coretest::Traced;
using engine::Object;
using engine::testing::World;

namespace {

// Each test gets its own world, while the trace is shared by the whole program and has to be
// emptied between tests.
class LifeCycle : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp, so lines recorded while the world comes
    // up are dropped too.
    void SetUp() override { Trace().clear(); }
    World w;
};

// Scene 0: A{a1, a2} with child A/B{b1}, C{c1}, an inactive D{d1} and an inactive child C/E{e1}.
void BuildAbcd(engine::Scene& s) {
    Object& a = s.CreateObject("A");
    a.AddComponent<Traced>("a1");
    a.AddComponent<Traced>("a2");
    s.CreateObject("B", &a.transform()).AddComponent<Traced>("b1");
    Object& c = s.CreateObject("C");
    c.AddComponent<Traced>("c1");
    Object& d = s.CreateObject("D");
    // Switched off before d1 is added, so d1 gets no callback from the load.
    d.SetActive(false);
    d.AddComponent<Traced>("d1");
    Object& e = s.CreateObject("E", &c.transform());
    e.SetActive(false);
    e.AddComponent<Traced>("e1");
}

// Also finds objects that are switched off. With several Traced components on the object, the
// first one is returned, so "A" gives a1.
Traced& Comp(const char* object) {
    Object* o = engine::FindIncludingInactive(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->GetComponent<Traced>();
}

}  // namespace

TEST_F(LifeCycle, ASceneLoadCreatesAndEnablesEverythingActiveBeforeAnyFirstFrame) {
    w.engine().AddScene(0, "Abcd", BuildAbcd);
    engine::SceneManager::LoadScene(0);
    w.StepFrames(1);
    // Awake and OnEnable run as a pair for one component after another, then the Starts, then the
    // Updates. So a Start can count on every active component being awake, while an OnEnable
    // cannot: a1.OnEnable runs before b1.Awake. d1 and e1 do not appear.
    EXPECT_EQ(Trace(), (Lines{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake", "b1.OnEnable",
                              "c1.Awake", "c1.OnEnable", "a1.Start", "a2.Start", "b1.Start", "c1.Start", "a1.Update",
                              "a2.Update", "b1.Update", "c1.Update"}));
}

TEST_F(LifeCycle, AnInactiveObjectIsCreatedAtItsFirstActivationOnly) {
    w.engine().LoadNow(0);  // unknown: logged, nothing else
    w.engine().AddScene(0, "Abcd", BuildAbcd);
    w.engine().LoadNow(0);
    w.StepFrames(2);
    // Drops the lines of the load, so what follows comes from the activation alone.
    Trace().clear();
    Object& d = *engine::FindIncludingInactive("D");
    d.SetActive(true);
    // Both hooks run inside SetActive, before it returns; Start waits for the next frame.
    EXPECT_EQ(Trace(), (Lines{"d1.Awake", "d1.OnEnable"}));
    w.StepFrames(1);
    EXPECT_EQ(Only("Start"), (Lines{"d1.Start"}));
    Trace().clear();
    // Off and on again within one frame still calls OnDisable and OnEnable, but Awake and Start
    // belong to the first activation only.
    d.SetActive(false);
    d.SetActive(true);
    w.StepFrames(1);
    EXPECT_EQ(Only("Awake"), Lines{});
    EXPECT_EQ(Only("Start"), Lines{});
    EXPECT_EQ(Only("OnDisable"), (Lines{"d1.OnDisable"}));
    EXPECT_EQ(Only("OnEnable"), (Lines{"d1.OnEnable"}));
}

TEST_F(LifeCycle, AnActiveChildOfAnInactiveParentWaitsForTheParent) {
    Object& parent = w.Create("P");
    parent.SetActive(false);
    // The child's own switch is on, yet it counts as inactive while its parent is off.
    Object& child = w.Create("K", &parent.transform());
    child.AddComponent<Traced>("k1");
    w.StepFrames(2);
    EXPECT_TRUE(Trace().empty());
    parent.SetActive(true);
    w.StepFrames(1);
    EXPECT_EQ(Trace(), (Lines{"k1.Awake", "k1.OnEnable", "k1.Start", "k1.Update"}));
}

TEST_F(LifeCycle, ADisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
    Object& o = w.Create("O");
    // On an active object AddComponent would call Awake and OnEnable at once, so the object is off
    // until the component has been disabled.
    o.SetActive(false);
    Traced& t = o.AddComponent<Traced>("o1");
    t.SetEnabled(false);
    o.SetActive(true);
    w.StepFrames(2);
    // Awake depends on the object being active; OnEnable, Start and Update also need the component
    // enabled.
    EXPECT_EQ(Trace(), (Lines{"o1.Awake"}));
    t.SetEnabled(true);
    w.StepFrames(1);
    EXPECT_EQ(Trace(), (Lines{"o1.Awake", "o1.OnEnable", "o1.Start", "o1.Update"}));
    Trace().clear();
    t.SetEnabled(false);
    t.SetEnabled(true);
    w.StepFrames(1);
    EXPECT_EQ(Trace(), (Lines{"o1.OnDisable", "o1.OnEnable", "o1.Update"}));  // Start once per life
}

TEST_F(LifeCycle, ComponentsActivatedDuringTheStartPassStartInTheSameFrame) {
    w.engine().AddScene(0, "Abcd", BuildAbcd);
    w.engine().LoadNow(0);
    // Runs in the middle of the Start pass, with the Starts of a2, b1 and c1 still to come.
    Comp("A").onStart = [](Traced& self) {
        if (self.id() != "a1") return;
        engine::FindIncludingInactive("D")->SetActive(true);
        engine::CreateObject("N").AddComponent<Traced>("n1");
    };
    Trace().clear();
    w.StepFrames(1);
    // The newcomers get Awake and OnEnable at once, inside a1.Start, while their Starts queue up
    // behind those already waiting. The pass goes on until they have run, so both also update in
    // this frame.
    EXPECT_EQ(Trace(), (Lines{"a1.Start", "d1.Awake", "d1.OnEnable", "n1.Awake", "n1.OnEnable", "a2.Start",
                              "b1.Start", "c1.Start", "d1.Start", "n1.Start", "a1.Update", "a2.Update", "b1.Update",
                              "c1.Update", "d1.Update", "n1.Update"}));
}

TEST_F(LifeCycle, AComponentActivatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Traced& a = w.Create("A").AddComponent<Traced>("a1");
    Object& d = w.Create("D");
    d.SetActive(false);
    d.AddComponent<Traced>("d1");
    // Gets a1's Start out of the way, so later traces hold only what the activation causes.
    w.StepFrames(1);
    a.onUpdate = [&d](Traced&) { d.SetActive(true); };
    Trace().clear();
    w.StepFrames(1);
    // This frame's Start pass is already over, so d1 gets no Update either: Update never comes
    // before Start.
    EXPECT_EQ(Trace(), (Lines{"a1.Update", "d1.Awake", "d1.OnEnable"}));
    a.onUpdate = nullptr;
    Trace().clear();
    w.StepFrames(1);
    // The Start pass precedes all updates, so d1 starts before a1 updates although a1 stands first
    // in the scene.
    EXPECT_EQ(Trace(), (Lines{"d1.Start", "a1.Update", "d1.Update"}));
}

// Destroyed before its first frame: no Start and no Update, but still OnDisable then OnDestroy.
TEST_F(LifeCycle, NothingStartsOnAnObjectPendingDestruction) {
    // The first two cases destroy at once, before any frame. The other two only install a hook on
    // the first object, which destroys the victim or its parent in the Start pass while the
    // victim's own Start is still due.
    const struct {
        const char* name;
        std::function<void(Object& victim, Traced& first)> act;
    } cases[] = {
        {"destroyed before the frame", [](Object& v, Traced&) { engine::Destroy(v); }},
        {"component destroyed before the frame", [](Object& v, Traced&) { engine::Destroy(*v.GetComponent<Traced>()); }},
        {"destroyed by an earlier Start",
         [](Object& v, Traced& first) { first.onStart = [&v](Traced&) { engine::Destroy(v); }; }},
        {"parent destroyed by an earlier Start",
         [](Object& v, Traced& first) {
             first.onStart = [&v](Traced&) { engine::Destroy(*v.parentObject()); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        Trace().clear();
        // Created before the victim, so its Start runs first; in the other order the victim would
        // have started already.
        Traced& first = local.Create("First").AddComponent<Traced>("first");
        Object& parent = local.Create("Parent");
        Object& victim = local.Create("Victim", &parent.transform());
        victim.AddComponent<Traced>("v");
        c.act(victim, first);
        local.StepFrames(2);
        // rfind with position 0 matches only at the start of the string, so this keeps the
        // victim's lines and drops those of "first".
        auto mine = [](const std::string& e) { return e.rfind("v.", 0) == 0; };
        Lines victimTrace;
        std::copy_if(Trace().begin(), Trace().end(), std::back_inserter(victimTrace), mine);
        // One result holds for the four cases. Awake and OnEnable ran when the component was
        // added, so the closing pair is owed even though no frame was reached.
        EXPECT_EQ(victimTrace, (Lines{"v.Awake", "v.OnEnable", "v.OnDisable", "v.OnDestroy"}));
    }
}

TEST_F(LifeCycle, AnObjectDestroyedDuringUpdateGetsNoFurtherUpdate) {
    Traced& a = w.Create("A").AddComponent<Traced>("a1");
    Object& b = w.Create("B");
    b.AddComponent<Traced>("b1");
    w.StepFrames(1);
    a.onUpdate = [&b](Traced&) { engine::Destroy(b); };
    Trace().clear();
    w.StepFrames(1);
    // b1 stands after a1, so it loses its update in the same frame. The destruction itself is
    // carried out after the update pass, within that frame.
    EXPECT_EQ(Trace(), (Lines{"a1.Update", "b1.OnDisable", "b1.OnDestroy"}));
}

TEST_F(LifeCycle, OnDisableComesBeforeOnDestroyAndOnlyWhatWasCreatedIsDestroyed) {
    Object& root = w.Create("R");
    root.AddComponent<Traced>("r1");
    Object& kid = w.Create("K", &root.transform());
    kid.AddComponent<Traced>("k1");
    Object& sleeping = w.Create("S", &root.transform());
    sleeping.SetActive(false);
    sleeping.AddComponent<Traced>("s1");  // never active: never created
    Object& hidden = w.Create("H", &root.transform());
    hidden.AddComponent<Traced>("h1");
    w.StepFrames(1);
    // h1 gets its OnDisable here, and the clear below drops that line, so the destruction later
    // owes it only OnDestroy.
    hidden.SetActive(false);
    Trace().clear();
    engine::Destroy(root);
    engine::Destroy(root);  // twice is harmless
    w.StepFrames(1);
    // The whole tree is disabled before the first OnDestroy, so an OnDestroy here finds its
    // relatives disabled but not yet destroyed. s1 was never awake and gets no callback.
    EXPECT_EQ(Trace(), (Lines{"r1.OnDisable", "k1.OnDisable", "r1.OnDestroy", "k1.OnDestroy", "h1.OnDestroy"}));
}

TEST_F(LifeCycle, InstantiateCreatesAndEnablesTheCloneBeforeItReturns) {
    engine::Prefab crate{"Crate", [](Object& o) {
                             o.AddComponent<Traced>("c1");
                             engine::CreateObject("Lid", &o.transform()).AddComponent<Traced>("lid");
                             EXPECT_TRUE(Trace().empty());  // nothing runs while the clone is built
                         }};
    // Instantiate returns after the clone's Awake and OnEnable, so a caller can use what those set
    // up; Start is still to come.
    Object& clone = engine::Instantiate(crate, engine::Vector3(1, 2, 3), engine::math::Identity());
    EXPECT_EQ(clone.name, "Crate(Clone)");
    EXPECT_EQ(clone.transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(Trace(), (Lines{"c1.Awake", "c1.OnEnable", "lid.Awake", "lid.OnEnable"}));
    w.StepFrames(1);
    EXPECT_EQ(Only("Start"), (Lines{"c1.Start", "lid.Start"}));

    // The builder switches the object off only after adding the component. Callbacks are held back
    // until the builder is done, so the order inside it does not matter and z1 stays asleep.
    engine::Prefab sleeping{"Sleeping", [](Object& o) {
                                o.AddComponent<Traced>("z1");
                                o.SetActive(false);
                            }};
    Trace().clear();
    Object& z = engine::Instantiate(sleeping);
    EXPECT_TRUE(Trace().empty());
    z.SetActive(true);
    EXPECT_EQ(Trace(), (Lines{"z1.Awake", "z1.OnEnable"}));
}

// The single-instance pattern: a second copy destroys its own object in Awake and never starts.
TEST_F(LifeCycle, ACopyThatDestroysItselfInAwakeNeverStarts) {
    // Static, so that the hook can use it without capturing anything. It outlives the test, which
    // is why it is emptied first for a repeated run in the same process.
    static engine::Ref<Object> first;
    first.reset();
    engine::Prefab manager{"Manager", [](Object& o) {
                               auto& t = o.AddComponent<Traced>();
                               t.onAwake = [](Traced& self) {
                                   if (first) engine::Destroy(self.object());
                                   else first = engine::Ref<Object>(self.object());
                               };
                           }};
    engine::Instantiate(manager);
    engine::Instantiate(manager);
    w.StepFrames(2);
    // Both copies write the same name into the trace, so the number of lines tells them apart: one
    // started, one was destroyed. That the reference still holds shows that the survivor is the
    // first.
    EXPECT_EQ(Only("Start"), (Lines{"Manager(Clone).Start"}));
    EXPECT_EQ(Only("OnDestroy"), (Lines{"Manager(Clone).OnDestroy"}));
    EXPECT_TRUE(first);
}

TEST_F(LifeCycle, FocusAndPauseReachActiveEnabledComponentsAtTheNextFrame) {
    w.Create("A").AddComponent<Traced>("a1");
    Object& off = w.Create("Off");
    off.AddComponent<Traced>("off1");
    // Added to an active object and disabled afterwards, so it is awake and lacks only the enabled
    // state.
    w.Create("Disabled").AddComponent<Traced>("dis1").SetEnabled(false);
    w.StepFrames(1);
    off.SetActive(false);
    Trace().clear();
    // Changes are kept until the next frame, so nothing reaches a component from inside these
    // calls.
    w.engine().SetApplicationFocus(false);
    w.engine().SetApplicationPause(true);
    w.engine().SetApplicationPause(true);  // no change: delivered once
    EXPECT_TRUE(Trace().empty());
    w.StepFrames(1);
    // The messages come before the frame's Update and in the order the changes were made.
    EXPECT_EQ(Trace(), (Lines{"a1.Focus(off)", "a1.Pause(on)", "a1.Update"}));
    Trace().clear();
    // Set the other way round this time, and delivered that way too.
    w.engine().SetApplicationPause(false);
    w.engine().SetApplicationFocus(true);
    w.StepFrames(1);
    EXPECT_EQ(Trace(), (Lines{"a1.Pause(off)", "a1.Focus(on)", "a1.Update"}));
}

TEST_F(LifeCycle, AnExceptionInACallbackIsLoggedAndTheOthersGoOn) {
    Object& o = w.Create("Crashy");
    // Off until the hooks are in place; otherwise Awake would run inside AddComponent, before
    // onAwake is set.
    o.SetActive(false);
    Traced& bad = o.AddComponent<Traced>("bad");
    bad.onAwake = [](Traced&) { throw std::runtime_error("awake broke"); };
    bad.onUpdate = [](Traced&) {
        engine::Ref<Object> gone;
        gone->name = "x";  // a missing reference
    };
    o.AddComponent<Traced>("good");
    o.SetActive(true);
    w.StepFrames(2);
    EXPECT_TRUE(w.log().Contains("Exception in Crashy (Traced.Awake): awake broke"));
    // Two frames give two entries: a component that throws stays enabled and is called again in
    // the next frame.
    EXPECT_EQ(w.log().Count("Exception in Crashy (Traced.Update)"), 2);
    EXPECT_EQ(Only("Update"), (Lines{"bad.Update", "good.Update", "bad.Update", "good.Update"}));
    // An Awake that threw does not cost the component its Start.
    EXPECT_EQ(Only("Start"), (Lines{"bad.Start", "good.Start"}));
}

// A template's builder may switch components of objects that already live (a scene builder
// turning off a survivor's component, say): they get their callbacks at once.
TEST_F(LifeCycle, SwitchingALiveComponentWhileATemplateIsBuiltCallsItsHooks) {
    Traced& live = w.Create("Live").AddComponent<Traced>("live");
    w.StepFrames(1);
    Trace().clear();
    // The builder runs inside Instantiate, where callbacks of the new clone wait; those of a
    // component that already lives do not.
    engine::Prefab p{"P", [&live](Object&) { live.SetEnabled(false); }};
    engine::Instantiate(p);
    EXPECT_EQ(Trace(), (Lines{"live.OnDisable"}));
    engine::Prefab q{"Q", [&live](Object&) { live.SetEnabled(true); }};
    engine::Instantiate(q);
    // The trace is not cleared between the two templates, so it holds both switches in order.
    EXPECT_EQ(Trace(), (Lines{"live.OnDisable", "live.OnEnable"}));
}

TEST_F(LifeCycle, ShowingALiveObjectWhileASceneIsBuiltEnablesIt) {
    Object& keeper = w.Create("Keeper");
    keeper.AddComponent<Traced>("keeper");
    // Carries the object over the load below. The scene builder keeps a reference to it, which
    // would dangle if the load destroyed the object.
    engine::DontDestroyOnLoad(keeper);
    w.StepFrames(1);
    keeper.SetActive(false);
    w.engine().AddScene(1, "Next", [&keeper](engine::Scene& s) {
        s.CreateObject("Fresh").AddComponent<Traced>("fresh");
        keeper.SetActive(true);
    });
    Trace().clear();
    w.engine().LoadNow(1);
    // The keeper was awake long before, so it gets OnEnable only. No Start of fresh appears, since
    // LoadNow runs no frame.
    EXPECT_EQ(Trace(), (Lines{"fresh.Awake", "fresh.OnEnable", "keeper.OnEnable"}));
}

// Updates run in scene order however the components came: added to the last object (appended to
// the lists), to an object in the middle or to a new child (lists rebuilt), one destroyed, the
// persistent scene's after the active scene's, and a template's clone at the end.
TEST_F(LifeCycle, ComponentsAddedOrRemovedAtRunTimeUpdateInSceneOrder) {
    Object& keeper = w.Create("Keeper");
    keeper.AddComponent<Traced>("k1");
    // Moves the object to the persistent scene, so k1 updates last although it was created first.
    engine::DontDestroyOnLoad(keeper);
    Object& a = w.Create("A");
    a.AddComponent<Traced>("a1");
    Object& b = w.Create("B");
    b.AddComponent<Traced>("b1");
    w.StepFrames(1);
    b.AddComponent<Traced>("b2");                                    // at the end
    a.AddComponent<Traced>("a2");                                    // in the middle
    w.Create("A1", &a.transform()).AddComponent<Traced>("a3");      // a new child in the middle
    Traced& gone = w.Create("C").AddComponent<Traced>("c1");         // a new last object
    engine::Prefab p{"P", [](Object& o) { o.AddComponent<Traced>("p1"); }};
    engine::Instantiate(p);
    // Lets the new components start, so the next frame's trace shows the settled order.
    w.StepFrames(1);
    Trace().clear();
    w.StepFrames(1);
    // An object's own components come first, then its children, then its next sibling: a3 on the
    // child A1 follows a2 and precedes b1.
    EXPECT_EQ(Only("Update"), (Lines{"a1.Update", "a2.Update", "a3.Update", "b1.Update", "b2.Update", "c1.Update",
                                     "p1.Update", "k1.Update"}));
    // Destroys only the component; its object C stays. The destruction takes effect during the
    // next frame, so the trace is cleared after that frame and read from the one that follows.
    engine::Destroy(gone);
    // Moves B ahead of A, and the update order has to follow the scene and not the order of
    // creation.
    b.transform().SetSiblingIndex(0);
    w.StepFrames(1);
    Trace().clear();
    w.StepFrames(1);
    EXPECT_EQ(Only("Update"), (Lines{"b1.Update", "b2.Update", "a1.Update", "a2.Update", "a3.Update", "p1.Update",
                                     "k1.Update"}));
}
