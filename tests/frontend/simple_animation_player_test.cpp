/*
 * Checks that SimpleAnimationPlayer ties the playing of one clip to its enabled state. Enabling it
 * starts a graph on the Animator of the same object, and disabling it ends that graph. Without a
 * clip or an Animator it stays idle.
 */
#include "frontend/simple_animation_player.h"

#include "engine/anim/animator.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::testing::World;

TEST(SimpleAnimationPlayer, PlaysItsClipWhileEnabledAndEndsTheGraphWhenDisabled) {
    World w;
    engine::Ref<SimpleAnimationPlayer> player;
    engine::Ref<engine::Animator> animator;
    // The last argument differs from the "idle" clip below, which leaves it at its default.
    auto clip = engine::AnimationClip::Create("coin_spin", 1.0f, true);
    w.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("Coin");
        animator = o.AddComponent<engine::Animator>();
        auto& p = o.AddComponent<SimpleAnimationPlayer>();
        p.clip = clip;
        player = p;
    });
    w.StepFrames(2);
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(animator->graphName(), "OneClip");
    EXPECT_EQ(animator->graphClip(), clip);
    // The results are read with no frame in between, so starting and ending the graph must happen
    // inside SetEnabled itself.
    player->SetEnabled(false);
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(animator->graphClip(), nullptr);
    player->SetEnabled(true);
    EXPECT_TRUE(player->playing());
}

TEST(SimpleAnimationPlayer, WithoutAClipOrAnimatorDoesNothing) {
    World w;
    engine::Ref<SimpleAnimationPlayer> noClip, noAnimator;
    w.Build([&](engine::Scene& s) {
        engine::Object& a = s.CreateObject("NoClip");
        a.AddComponent<engine::Animator>();
        noClip = a.AddComponent<SimpleAnimationPlayer>();
        engine::Object& b = s.CreateObject("NoAnimator");
        auto& p = b.AddComponent<SimpleAnimationPlayer>();
        p.clip = engine::AnimationClip::Create("idle", 1.0f);
        noAnimator = p;
    });
    w.StepFrames(2);
    EXPECT_FALSE(noClip->playing());
    EXPECT_FALSE(noAnimator->playing());
    // Disabling with no graph ever started runs the teardown path with nothing to tear down, which
    // must be harmless.
    noClip->SetEnabled(false);
    noAnimator->SetEnabled(false);
}
