// The punch: its timelines with and without a pedestrian, pedestrians that lose parts or vanish,
// a model switched off mid-punch, and the pedestrian contact that punchDetector reports.
#include "weapons_rig.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "player/punch_controller.h"

#include <gtest/gtest.h>

#include <set>

using engine::Vector3;
using weapons_test::WeaponsRig;

namespace {

constexpr float kRunSpeed = 4.0f;  // the rig's running speed

// Creates a pedestrian whose origin is at its feet. Its speed of 3.5 matters to the tests: a punch
// takes it to 0 and later to 1.5, so 3.5 means that no punch has touched it.
engine::Object& AddPed(engine::Scene& s, const std::string& name, const Vector3& at, bool animator = true) {
    engine::Object& o = s.CreateObject(name);
    o.tag = "ped";
    o.transform().SetPosition(at);
    if (animator) {
        auto& anim = o.AddComponent<engine::Animator>();
        // The trigger has to exist on the animator for a hit to be counted there.
        anim.AddParameter("hit", engine::AnimatorControllerParameterType::Trigger);
    }
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // A body keeps the pedestrian out of the navigation bake and lets the agent carry its collider.
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    agent.speed = 3.5f;
    agent.radius = 0.2f;  // close neighbours are not pushed apart
    return o;
}

// Gives -1 for an empty reference, a destroyed pedestrian or one without an agent, so a table can
// expect "gone" with the same float comparison as a speed.
float PedSpeed(const engine::Ref<engine::Object>& ped) {
    auto* agent = ped ? ped->GetComponent<engine::NavMeshAgent>() : nullptr;
    return agent ? agent->speed : -1.0f;
}

struct PunchRig : WeaponsRig {
    using WeaponsRig::WeaponsRig;
    float run() { return walker().runningSpeed; }
    bool buttonFree() { return gm().punchbtn->interactable(); }
    engine::Animator& anim() { return *male().GetComponent<engine::Animator>(); }
    // Taps the punch button; returns the game time of the punch.
    double Tap() {
        // The frame is stepped before the time is read, so times passed to StepTo count from the
        // end of that frame.
        engine::UI::Tap("punchBtn");
        w.StepFrames(1);
        return engine::Time::timeAsDouble();
    }
    // Steps by what is still missing up to `start + t`: with start 2.0, t 0.6 and the clock at 2.4
    // it steps 0.2 s. Frames spent elsewhere therefore do not shift later checks. Times must be
    // visited in rising order.
    void StepTo(double start, double t) { w.StepSeconds(static_cast<float>(start + t - engine::Time::timeAsDouble())); }
};

TEST(Punch, TimelinesWithAndWithoutAPedestrian) {
    enum class Ped { None, Standing, NoAnimator, Vanishes };
    struct Check {
        double t;
        float run;
        bool free;
        float ped;  // agent speed; -1: no pedestrian to read
    };
    struct Row {
        const char* what;
        Ped ped;
        std::vector<Check> checks;
    };
    // With a pedestrian near, the player runs on at first and is frozen somewhere between 0.4 s
    // and 0.6 s, until about 2 s. The pedestrian is held at 0 from the start and let go at 1.5,
    // not at its old 3.5, when the player freezes.
    const std::vector<Check> staggered = {{0.05, kRunSpeed, false, 0.0f}, {0.4, kRunSpeed, false, 0.0f},
                                          {0.6, 0.0f, false, 1.5f},      {1.9, 0.0f, false, 1.5f},
                                          {2.1, kRunSpeed, true, 1.5f},  {4.0, kRunSpeed, true, 1.5f}};
    // With nobody near, the freeze starts at once and ends between 1.4 s and 1.6 s. A pedestrian
    // that vanishes must not change the player's side of the staggered timeline.
    const Row rows[] = {
        {"nobody near", Ped::None,
         {{0.05, 0.0f, false, -1}, {1.4, 0.0f, false, -1}, {1.6, kRunSpeed, true, -1}, {3.0, kRunSpeed, true, -1}}},
        {"a pedestrian", Ped::Standing, staggered},
        {"a pedestrian without animator", Ped::NoAnimator, staggered},
        {"a pedestrian destroyed at 0.2 s", Ped::Vanishes,
         {{0.05, kRunSpeed, false, 0.0f}, {0.6, 0.0f, false, -1}, {1.9, 0.0f, false, -1}, {2.1, kRunSpeed, true, -1}}},
    };
    for (const Row& r : rows) {
        engine::Ref<engine::Object> ped;
        PunchRig f([&](engine::Scene& s, WeaponsRig&) {
            if (r.ped != Ped::None) ped = AddPed(s, "Walker", {10.0f, 0.0f, 10.0f}, r.ped != Ped::NoAnimator);
        });
        // The contact is set by hand, since the pedestrian stands at (10, 0, 10), far from the
        // player. It has to be there before the tap, because the punch chooses its timeline from
        // it.
        if (ped) f.gm().setisinped(true, ped);
        const double start = f.Tap();
        const float index = f.anim().GetFloat("PunchIndex");
        EXPECT_TRUE(index == 0.0f || index == 1.0f || index == 2.0f || index == 3.0f) << r.what << " " << index;
        EXPECT_EQ(f.anim().triggerCount("PunchTrigger"), 1) << r.what;
        EXPECT_EQ(f.w.log().Contains("player hitting PED"), r.ped != Ped::None) << r.what;
        if (r.ped == Ped::Standing) {
            EXPECT_EQ(ped->GetComponent<engine::Animator>()->triggerCount("hit"), 1);
        }
        for (const Check& c : r.checks) {
            // Runs once, ahead of the 0.6 s check: it stops at 0.2 s and destroys the pedestrian,
            // after which the reference tests as empty and the branch is skipped.
            if (r.ped == Ped::Vanishes && c.t > 0.2 && ped) {
                f.StepTo(start, 0.2);
                engine::Destroy(*ped);
            }
            f.StepTo(start, c.t);
            EXPECT_FLOAT_EQ(f.run(), c.run) << r.what << " at " << c.t;
            EXPECT_EQ(f.buttonFree(), c.free) << r.what << " at " << c.t;
            EXPECT_FLOAT_EQ(PedSpeed(ped), c.ped) << r.what << " at " << c.t;
            // Neither a tap on the locked button nor a call past it starts a second punch.
            if (!c.free) {
                engine::UI::Tap("punchBtn");
                f.w.StepFrames(1);
                // The direct call goes round the button's locked state, so the method itself must
                // refuse while a punch is running.
                f.gm()._punchBtnClicked();
            }
        }
        EXPECT_EQ(f.anim().triggerCount("PunchTrigger"), 1) << r.what;
        // A missing animator or a pedestrian destroyed during the punch must pass without an error
        // in the log.
        EXPECT_EQ(f.w.log().CountLevel(engine::LogLevel::Error), 0) << r.what;
    }
}

TEST(Punch, IndexCoversTheFourAnimations) {
    PunchRig f;
    std::set<float> seen;
    // If the index is drawn evenly, 24 punches miss one of the four values in about 0.4% of runs
    // (4 x 0.75^24). The 1.6 s step outlasts the punch, so the next call is not refused.
    for (int i = 0; i < 24; ++i) {
        f.gm()._punchBtnClicked();
        seen.insert(f.anim().GetFloat("PunchIndex"));
        f.w.StepSeconds(1.6f);
    }
    EXPECT_EQ(seen, (std::set<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(f.run(), kRunSpeed);
}

TEST(Punch, ModelSwitchedOffMidPunchIsNotLeftFrozen) {
    // 0.2 s falls before the player is frozen and 1.0 s within the freeze, so both halves of the
    // staggered timeline get interrupted.
    for (double offAt : {0.2, 1.0}) {
        engine::Ref<engine::Object> ped;
        PunchRig f([&](engine::Scene& s, WeaponsRig&) { ped = AddPed(s, "Walker", {10.0f, 0.0f, 10.0f}); });
        f.gm().setisinped(true, ped);
        const double start = f.Tap();
        f.StepTo(start, offAt);
        f.male().SetActive(false);  // sitting down, a vehicle, a panel
        // Checked without a step in between: switching the model off must itself give back the
        // speed, the button and the pedestrian, as nothing on the inactive model can be relied on
        // to do it later.
        EXPECT_FLOAT_EQ(f.run(), kRunSpeed) << offAt;
        EXPECT_TRUE(f.buttonFree()) << offAt;
        EXPECT_FLOAT_EQ(PedSpeed(ped), 1.5f) << offAt;
        // Longer than the whole punch, so anything left over from it would show once the model is
        // back.
        f.w.StepSeconds(3.0f);
        f.male().SetActive(true);
        f.w.StepFrames(1);
        EXPECT_FLOAT_EQ(f.run(), kRunSpeed) << offAt;
        // The next punch runs its full course again.
        f.gm().setisinped(false, {});
        const double again = f.Tap();
        EXPECT_EQ(f.anim().triggerCount("PunchTrigger"), 2) << offAt;
        EXPECT_FLOAT_EQ(f.run(), 0.0f) << offAt;
        f.StepTo(again, 1.6);
        EXPECT_FLOAT_EQ(f.run(), kRunSpeed) << offAt;
        EXPECT_TRUE(f.buttonFree()) << offAt;
    }
}

TEST(PunchDetector, ContactFollowsCollisionsAndTheLastReport) {
    engine::Ref<engine::Object> left, right, post;
    PunchRig f([&](engine::Scene& s, WeaponsRig&) {
        // The capsules have a radius of 0.3, so at 0.45 m from the centre each reaches to within
        // 0.15 m of it and touches the player standing there.
        left = AddPed(s, "LeftPed", {-0.45f, 0.0f, 0.0f});
        right = AddPed(s, "RightPed", {0.45f, 0.0f, 0.0f});
        post = AddPed(s, "Post", {0.0f, 0.0f, 0.45f});
        // The post touches in the same way but lacks the "ped" tag, which is why two contacts are
        // expected and not three.
        post->tag = "Untagged";
    });
    f.w.StepFrames(3);
    EXPECT_EQ(f.w.log().Count("player enter ped"), 2);
    EXPECT_TRUE(f.gm().isinPED);
    // Either may be the last one reported; the test does not depend on the order of the contacts.
    EXPECT_TRUE(f.gm().whichpedhitting == left || f.gm().whichpedhitting == right);

    // Walking away from one of the two clears the contact, though the other still touches.
    left->transform().SetPosition({-20.0f, 0.0f, 0.0f});
    f.w.StepFrames(3);
    EXPECT_EQ(f.w.log().Count("player exit ped"), 1);
    EXPECT_FALSE(f.gm().isinPED);
    // Leaving also reports who left, so the reference names the left pedestrian even if the right
    // one was stored before.
    EXPECT_TRUE(f.gm().whichpedhitting == left);
    f.Tap();
    f.w.StepSeconds(0.3f);
    // The contact flag decides, not the touch: the right pedestrian still stands against the
    // player, yet keeps its 3.5 and gets no hit.
    EXPECT_FLOAT_EQ(PedSpeed(right), 3.5f);
    EXPECT_FALSE(f.w.log().Contains("player hitting PED"));
}

}  // namespace
