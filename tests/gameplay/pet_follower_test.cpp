// The pet on the real engine: the content builder's pet (agent, animator, leash) and hand anchors
// on the gameplay rig, whose ground bakes into the navigation mesh; the live model is announced
// by its own PunchController, and the pet walks by the real agent simulation.
#include "gameplay/pet_follower.h"
#include "content/gameplay_rig.h"
#include "content/jobs_home_pet.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"
#include "engine/testing/world.h"
#include "player/punch_controller.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using engine::testing::World;

namespace {

// Checks how the pet is shown, follows a player model and draws its leash, in a new world per
// fixture. An announced gender picks the followed transform and the hand; activation puts the pet
// 1.5 m behind that transform. As frames are stepped, the agent chases the player when farther
// than 2 m, and the line runs from the hand to the pet. The walking checks therefore step frames
// after moving the player or the agent.
struct Pet {
    World w;
    content::GameplayRig rig;
    content::JobsHomePet built;

    Pet() {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            built = content::AddJobsHomePet(s, rig, content::CityOptions{});
        });
        w.StepFrames(2);
    }
    PetFollower& pet() { return *built.pet; }
    engine::Object& petObject() { return *pet().pet; }
    engine::NavMeshAgent& agent() { return *pet().agent(); }
    engine::Transform& player() { return rig.male->transform(); }
    bool walking() { return petObject().GetComponent<engine::Animator>()->GetBool("isWalking"); }
    // Distance on the ground plane, so a height difference between pet and player does not disturb
    // the limits.
    float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Shows the pet and puts it `d` m north of the player.
    void PetAt(float d) {
        // Activation must come before the warp, because it places the pet behind the player and
        // would undo the chosen distance.
        pet().ActivatePet();
        agent().Warp(player().position() + Vector3(0, 0, d));
        w.StepFrames(1);
    }
};

}  // namespace

TEST(PetFollower, AnnouncedGenderChoosesTheModelAndTheHand) {
    struct Case {
        int genderIndex;
        bool boy;
    };
    // Index 0 selects the girl and 1 the boy; 5 shows that a value outside that pair falls to the
    // boy.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.genderIndex);
        Pet p;
        // The announced transform is not the one followed.
        engine::Object& stranger = p.w.Create("Stranger");
        // The checks follow without stepping a frame, so the announcement has to take effect
        // during the raise itself.
        PunchController::OnPlayerEnable.raise(stranger.transform(), c.genderIndex);
        EXPECT_TRUE(p.pet().followed() == (c.boy ? p.pet().boyPlayer : p.pet().girlPlayer));
        EXPECT_TRUE(p.pet().leashHand() == (c.boy ? p.pet().boyHandAnchor : p.pet().girlHandAnchor));
        EXPECT_EQ(p.pet().leashHand()->name(), c.boy ? "boyHandAnchor" : "girlHandAnchor");
    }
}

TEST(PetFollower, LiveMaleModelIsFollowedFromTheStart) {
    Pet p;
    ASSERT_TRUE(p.rig.male->activeSelf());
    // No event is raised by this test, so the choice comes from the model's own announcement
    // during the build and the first two frames.
    EXPECT_EQ(p.pet().followed(), &p.rig.male->transform());
    EXPECT_EQ(p.pet().leashHand(), p.pet().boyHandAnchor.get());
    EXPECT_FALSE(p.pet().petParent->activeSelf());
    EXPECT_FALSE(p.pet().stringLine->enabled());
    EXPECT_FLOAT_EQ(p.agent().speed, 3.0f);
    EXPECT_FLOAT_EQ(p.agent().stoppingDistance, 2.0f);
    EXPECT_EQ(p.pet().stringLine->positionCount(), 2);
}

TEST(PetFollower, ActivateBehindThePlayerAndBackUnderItsParent) {
    Pet p;
    p.player().SetPositionAndRotation({10, 0, 5}, engine::math::Euler(0, 90, 0));  // facing east
    p.w.StepFrames(1);
    p.pet().ActivatePet();
    const Vector3 place = p.pet().petParent->transform().position();
    // Facing east, behind means smaller x: 10 - 1.5 = 8.5, with z unchanged.
    EXPECT_NEAR(place.x, 8.5f, 1e-3f);
    EXPECT_NEAR(place.z, 5.0f, 1e-3f);
    EXPECT_NEAR(place.y, p.player().position().y, 1e-3f);
    EXPECT_TRUE(p.pet().petParent->activeSelf());
    EXPECT_TRUE(p.pet().stringLine->enabled());

    // The pet walks off its parent; the next activation brings it and its agent to the new place.
    p.agent().Warp({-20, 0, -20});
    p.w.StepFrames(2);
    p.player().SetPositionAndRotation({-5, 0, 0}, engine::math::Identity());  // facing north
    p.w.StepFrames(1);
    p.pet().ActivatePet();
    const Vector3 again = p.pet().petParent->transform().position();
    EXPECT_NEAR(again.x, -5.0f, 1e-3f);
    // Facing north, behind means smaller z: 0 - 1.5 = -1.5, with x unchanged.
    EXPECT_NEAR(again.z, -1.5f, 1e-3f);
    EXPECT_LT(p.Flat(p.petObject().transform().position(), again), 1e-3f);
    EXPECT_TRUE(p.agent().isOnNavMesh());
    // The agent's own simulated position has to match too. If only the transform were moved, the
    // agent could pull the pet back to the old place on the next frame.
    EXPECT_LT(p.Flat(p.agent().nextPosition(), again), 0.05f);
    p.w.StepFrames(1);
    EXPECT_LT(p.Flat(p.petObject().transform().position(), again), 0.2f);  // it did not jump back

    p.pet().DeactivatePet();
    EXPECT_FALSE(p.pet().petParent->activeSelf());
    EXPECT_FALSE(p.pet().stringLine->enabled());
}

TEST(PetFollower, WalksOnlyWhenStrictlyFartherThanTheFollowDistance) {
    struct Case {
        float distance;
        bool walks;
    };
    // The values 1.9 and 2.1 close in on the 2 m limit from both sides; exactly 2 is left out, as
    // rounding could tip it either way.
    for (const Case c : {Case{1.0f, false}, Case{1.9f, false}, Case{2.1f, true}, Case{6.0f, true}}) {
        SCOPED_TRACE(c.distance);
        Pet p;
        p.PetAt(c.distance);
        EXPECT_EQ(p.walking(), c.walks);
        // A requested path may still be under calculation after one frame, so a pending one counts
        // as walking too.
        EXPECT_EQ(p.agent().hasPath() || p.agent().pathPending(), c.walks);
        if (c.walks) {
            EXPECT_LT(p.Flat(p.agent().destination(), p.player().position()), 0.1f);
        }
    }
}

TEST(PetFollower, FollowsAtItsSpeedAndStopsShortTurningToThePlayer) {
    Pet p;
    p.PetAt(12.0f);
    // At 3 m/s the pet covers at most 4.5 of the 12 m in this time, so it is still well outside
    // the stopping distance when its speed is measured.
    p.w.StepSeconds(1.5f);
    EXPECT_TRUE(p.walking());
    EXPECT_NEAR(engine::math::Magnitude(p.agent().velocity()), 3.0f, 0.15f);
    // The destination follows the player every frame.
    p.player().SetPosition({3, 0, 0});
    p.w.StepFrames(2);
    EXPECT_LT(p.Flat(p.agent().destination(), {3, 0, 0}), 0.1f);
    // Long enough to cover up to 24 m, so the pet has arrived and settled before the resting
    // checks.
    p.w.StepSeconds(8.0f);
    const Vector3 pet = p.petObject().transform().position();
    EXPECT_NEAR(p.Flat(pet, p.player().position()), 2.0f, 0.3f);
    EXPECT_LT(engine::math::Magnitude(p.agent().velocity()), 0.05f);
    EXPECT_FALSE(p.walking());
    // It faces the player.
    Vector3 to = p.player().position() - pet;
    // Height is dropped before normalizing, so the dot product compares headings alone; 0.95
    // allows about 18 degrees of error.
    to.y = 0.0f;
    EXPECT_GT(engine::math::Dot(engine::math::Normalized(to), p.petObject().transform().forward()), 0.95f);
}

TEST(PetFollower, LeashRunsFromTheHandToAboveThePet) {
    Pet p;
    // At 1.5 m the pet is inside the 2 m follow distance, so it stays put while the line is
    // compared with its position.
    p.PetAt(1.5f);  // standing by the player
    p.w.StepFrames(3);
    const auto& points = p.pet().stringLine->positions();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(engine::math::Approximately(points[0], p.pet().boyHandAnchor->position(), 1e-3f));
    // The far end sits half a metre above the pet's origin, and the near end is exactly at the
    // hand anchor.
    EXPECT_TRUE(engine::math::Approximately(
        points[1], p.petObject().transform().position() + Vector3(0, 0.5f, 0), 1e-3f));
}

TEST(PetFollower, HiddenPetOrMissingAnimatorGetsNoCommands) {
    Pet p;
    p.pet().petAnimator = nullptr;
    // Baseline for the check below: a second of frames with a hidden pet and no animator must not
    // add a single warning.
    const int warnings = p.w.log().CountLevel(engine::LogLevel::Warning);
    p.player().SetPosition({20, 0, 20});  // far from the hidden pet
    p.w.StepSeconds(1.0f);
    EXPECT_FALSE(p.agent().hasPath());
    EXPECT_EQ(p.w.log().CountLevel(engine::LogLevel::Warning), warnings);
    // Shown, it follows without an animator.
    p.pet().ActivatePet();
    // Activation left the pet within 1.5 m of the player at (20, 20). Moving the player to the
    // origin opens a gap of over 26 m, so a path must be requested.
    p.player().SetPosition({0, 0, 0});
    p.w.StepFrames(2);
    EXPECT_TRUE(p.agent().hasPath() || p.agent().pathPending());
}
