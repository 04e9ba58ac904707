/*
 * Exercises animators, single-clip animations and playable graphs in a test world whose frames are
 * stepped by hand. Parameter writes, Play calls and layer weights read back at once, while
 * transitions, clip time and clip events move on only when the world is stepped. The world's log
 * is part of the checked result, since refused calls are expected to leave a warning and otherwise
 * no effect.
 */
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_graph.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;
using PT = AnimatorControllerParameterType;

namespace {
// The animator belongs to an object in w, so the reference must not be used after that world is
// gone. It has no states yet, which lets each test declare its own; the parameter count of 4 is
// asserted below.
Animator& MakeAnimator(World& w) {
    auto& a = w.Create("Player").AddComponent<Animator>();
    a.AddParameter("Speed", PT::Float);
    a.AddParameter("PunchIndex", PT::Int);
    a.AddParameter("isWalking", PT::Bool);
    a.AddParameter("Die", PT::Trigger);
    return a;
}
}  // namespace

// Writes and reads of a missing parameter, or of one of another type, change nothing and warn
// at most once per name.
TEST(Animator, MissingParametersAreIgnoredWithOneWarningPerName) {
    World w;
    auto& a = MakeAnimator(w);
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so each row can name
        // its own setter.
        void (*write)(Animator&, const char*);
    } cases[] = {
        {"Jump", [](Animator& an, const char* n) { an.SetTrigger(n); }},
        {"Run", [](Animator& an, const char* n) { an.SetFloat(n, 2.0f); }},
        {"Crouch", [](Animator& an, const char* n) { an.SetBool(n, true); }},
        {"Gear", [](Animator& an, const char* n) { an.SetInteger(n, 3); }},
        {"Speed", [](Animator& an, const char* n) { an.SetBool(n, true); }},  // exists as a float
    };
    for (const auto& c : cases) {
        // Three writes for each name against an expected count of 1 show that the warning is tied
        // to the name and not to the call.
        for (int i = 0; i < 3; ++i) c.write(a, c.name);
        EXPECT_EQ(w.log().Count(std::string("parameter '") + c.name + "' does not exist"), 1) << c.name;
    }
    // The bool write to the float "Speed" must neither create a fifth parameter nor touch the
    // stored 0.
    EXPECT_EQ(a.parameterCount(), 4);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(a.HasParameter("Jump"));
    EXPECT_TRUE(a.HasParameter("Speed", PT::Float));
    EXPECT_FALSE(a.HasParameter("Speed", PT::Bool));
    EXPECT_FALSE(a.AddParameter("Speed", PT::Bool)) << "no duplicate names";

    a.SetFloat("Speed", 1.5f);
    a.SetInteger("PunchIndex", 3);
    a.SetBool("isWalking", true);
    EXPECT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger("PunchIndex"), 3);
    EXPECT_TRUE(a.GetBool("isWalking"));
    // The arguments are target, damping time and step: 0.25 / 0.5 closes half of the gap from 1.5
    // to 0, leaving 0.75.
    a.SetFloat("Speed", 0.0f, 0.5f, 0.25f);  // halfway with a damping time twice the step
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.75f);
}

TEST(Animator, LayersByNameAndWeights) {
    World w;
    auto& a = MakeAnimator(w);
    // Index 0 is held by "Base Layer", which exists without being added, so the first added layer
    // gets 1.
    int aiming = a.AddLayer("playeraiming");
    EXPECT_EQ(aiming, 1);
    EXPECT_EQ(a.AddLayer("playeraiming", 1.0f), 1) << "an existing name gives its index";
    EXPECT_EQ(a.GetLayerIndex("playeraiming"), 1);
    EXPECT_EQ(a.GetLayerIndex("interaction"), -1);
    EXPECT_EQ(a.GetLayerIndex("Base Layer"), 0);
    struct Case {
        int layer;
        float weight, expect;
    } cases[] = {{1, 1.0f, 1.0f}, {1, 2.5f, 1.0f}, {1, -1.0f, 0.0f}, {1, 0.4f, 0.4f}, {0, 0.0f, 1.0f}};
    // The rows run in order on one animator. Weights are held within 0 to 1, so 2.5 reads back as
    // 1 and -1 as 0, while layer 0 stays at 1 even after 0 is written.
    for (const auto& c : cases) {
        a.SetLayerWeight(c.layer, c.weight);
        EXPECT_FLOAT_EQ(a.GetLayerWeight(c.layer), c.expect) << c.layer << " <- " << c.weight;
    }
    // One index below the range and one above it: each write warns once, and reading such a layer
    // gives 0.
    a.SetLayerWeight(-1, 1.0f);
    a.SetLayerWeight(5, 1.0f);
    EXPECT_EQ(w.log().Count("no layer"), 2);
    EXPECT_EQ(a.GetLayerWeight(5), 0.0f);
}

// Triggers stay set until a transition takes them in the animator step; every SetTrigger counts.
TEST(Animator, TriggersFireTransitionsInTheAnimatorStep) {
    World w;
    auto& a = MakeAnimator(w);
    a.AddState("Idle");
    a.AddState("Dead", 0, AnimationClip::Create("die", 2.0f));
    a.AddState("Walk");
    // An empty source name lets the transition start from whichever state is current; below it is
    // taken from Walk, though no transition names Walk and Dead together.
    a.AddTransition(0, {"", "Dead", {{"Die", AnimatorConditionMode::If, 0}}});
    a.AddTransition(0, {"Idle", "Walk", {{"isWalking", AnimatorConditionMode::If, 0}}});
    a.AddTransition(0, {"Walk", "Idle", {{"isWalking", AnimatorConditionMode::IfNot, 0}}});
    EXPECT_EQ(a.currentStateName(), "Idle") << "the first state is the default";

    a.SetBool("isWalking", true);
    w.StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Walk");
    a.SetTrigger("Die");
    a.SetTrigger("Die");
    EXPECT_TRUE(a.IsTriggerSet("Die"));
    EXPECT_EQ(a.triggerCount("Die"), 2);
    // A single step is enough to leave the trigger unset, although its count had reached two.
    w.StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_FALSE(a.IsTriggerSet("Die")) << "the transition used it";
    // One second of the two-second clip is 0.5 in normalized time; the tolerance of 0.02 allows
    // for about 0.04 s of frame rounding.
    w.StepSeconds(1.0f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);

    // A trigger no transition wants stays set until reset.
    a.AddParameter("Wave", PT::Trigger);
    a.SetTrigger("Wave");
    w.StepFrames(3);
    EXPECT_TRUE(a.IsTriggerSet("Wave"));
    a.ResetTrigger("Wave");
    EXPECT_FALSE(a.IsTriggerSet("Wave"));
}

TEST(Animator, PlayAndDisabledAnimatorHolds) {
    World w;
    auto& a = MakeAnimator(w);
    a.Play("Anything");  // no states declared: any name goes
    EXPECT_EQ(a.currentStateName(), "Anything");
    a.AddState("Idle", 0, AnimationClip::Create("idle", 1.0f, true));
    a.AddState("Emote", 0, AnimationClip::Create("emote", 2.0f));
    // Once states are declared, Play takes only their names; an unknown one leaves the current
    // state alone and is logged.
    a.Play("Emote");
    EXPECT_EQ(a.currentStateName(), "Emote");
    a.Play("Missing");
    EXPECT_EQ(a.currentStateName(), "Emote");
    EXPECT_TRUE(w.log().Contains("state 'Missing' could not be found"));
    // Emote was just started, so a time of exactly 0 after a whole second shows that a disabled
    // animator does not advance.
    a.SetEnabled(false);
    w.StepSeconds(1.0f);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    a.SetEnabled(true);
    // At double speed, 0.5 s covers 1 s of the 2 s clip, hence 0.5.
    a.SetSpeed(2.0f);
    w.StepSeconds(0.5f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_EQ(a.stateHistory().back(), "Emote");
}

// Clip events call the named method on the object's components once per pass.
TEST(Animator, ClipEventsCallMethodsByName) {
    struct Footsteps : Behaviour {
        int steps = 0, last = 0;
        void Step(int foot) {
            ++steps;
            last = foot;
        }
        // Events find their method through this table, so the string here must match the one given
        // to AddEvent.
        static void Methods(MethodTable& m) { m.add("Step", &Footsteps::Step); }
    };
    World w;
    auto& obj = w.Create("Npc");
    auto& a = obj.AddComponent<Animator>();
    auto& feet = obj.AddComponent<Footsteps>();
    auto walk = AnimationClip::Create("walk", 1.0f, true);
    walk->AddEvent({0.25f, "Step", MethodArg(1)});
    walk->AddEvent({0.75f, "Step", MethodArg(2)});
    a.AddState("Walk", 0, walk);
    // In 2.1 s the looping one-second clip passes 0.25, 0.75, 1.25 and 1.75; the next event, at
    // 2.25, is still ahead, so the last argument seen is 2.
    w.StepSeconds(2.1f);
    EXPECT_EQ(feet.steps, 4) << "two cycles";
    EXPECT_EQ(feet.last, 2);
}

TEST(Animation, SingleClipPlayback) {
    World w;
    auto& obj = w.Create("Door");
    auto& anim = obj.AddComponent<Animation>();
    auto open = AnimationClip::Create("open", 1.0f);
    auto idle = AnimationClip::Create("idle", 0.5f, true);
    EXPECT_FALSE(anim.Play()) << "no default clip";
    EXPECT_TRUE(anim.Play(open));
    EXPECT_TRUE(anim.IsPlaying("open"));
    w.StepSeconds(0.6f);
    // Without the restart the clip would end 0.4 s from here; it still plays after 0.9 s and has
    // ended after 1.1 s, so the time was really set back to 0.
    EXPECT_TRUE(anim.Play("open")) << "restarts";
    EXPECT_NEAR(anim.time(), 0.0f, 1e-6f);
    w.StepSeconds(0.9f);
    EXPECT_TRUE(anim.isPlaying());
    w.StepSeconds(0.2f);
    EXPECT_FALSE(anim.isPlaying()) << "a non-looping clip ends after its length";
    EXPECT_FALSE(anim.Play("close"));
    anim.AddClip(idle);
    anim.Play("idle");
    // Six lengths of the looping clip have gone by, and the time still reads below 0.5 because it
    // wraps.
    w.StepSeconds(3.0f);
    EXPECT_TRUE(anim.IsPlaying("idle"));
    EXPECT_LT(anim.time(), 0.5f);
    obj.SetActive(false);
    EXPECT_FALSE(anim.isPlaying());
    // Reactivation starts the clip assigned here, not the idle clip that was playing last. Since
    // open is already known from the earlier Play, the count stays at 2.
    anim.clip = open;
    obj.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("open")) << "playAutomatically";
    EXPECT_EQ(anim.clipCount(), 2);
}

TEST(PlayableGraph, DrivesTheAnimatorWhilePlaying) {
    World w;
    auto& a = w.Create("Hero").AddComponent<Animator>();
    auto clip = AnimationClip::Create("dance", 2.0f);
    PlayableGraph g = PlayableGraph::Create("OneClip");
    EXPECT_TRUE(g.IsValid());
    g.SetAnimationOutput("Anim", a, clip);
    // Connecting an output does not affect the animator; the graph's name and clip appear on it
    // with Play and the clip goes with Destroy.
    EXPECT_EQ(a.graphClip(), nullptr);
    g.Play();
    EXPECT_EQ(a.graphName(), "OneClip");
    EXPECT_EQ(a.graphClip(), clip);
    g.Destroy();
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(a.graphClip(), nullptr);
    g.Destroy();  // safe twice
    // A default-constructed graph has nothing behind it, and playing it must be a harmless no-op.
    PlayableGraph none;
    none.Play();
    EXPECT_FALSE(none.IsPlaying());
}
