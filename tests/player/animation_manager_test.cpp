// The emote panel: free and paid emotes fired on the preview only, rewards that outlive the
// preview or the panel, missing templates and animators, and short emote lists.
#include "customization_rig.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

using customization_test::CustomizationRig;
using customization_test::Options;
using ObjectRef = engine::Ref<engine::Object>;

namespace {

const std::string kOpen = "Canvas/playercanvas/OpenPanel_Emotes";
const std::string kPanel = "Canvas/animationPanel/";

std::string Emote(int i) { return kPanel + "PlayAnim_" + std::to_string(i); }

int Fired(const engine::Ref<engine::Animator>& a, int i) { return a ? a->triggerCount(std::to_string(i)) : -1; }

std::string Flags(const std::vector<bool>& flags) {
    std::string out;
    for (bool f : flags) out += f ? '1' : '0';
    return out;
}

}  // namespace

// Six emote buttons: 0 to 3 play at once; 4 and 5 ask for an ad, and the dismissal of the ad for
// 5 hides its lock and fires "5" on the preview, never on the live model; then 5 plays directly.
// Without an ad to show the emote stays locked.
TEST(AnimationManagerEmotes, FreeEmotesPlayAndPaidOnesUnlockThroughAnAd) {
    for (bool ready : {true, false}) {
        Options o;
        o.adReady = ready;
        CustomizationRig f(o);
        AnimationManager& am = f.am();
        EXPECT_EQ(Flags(am.animUnlocked), "111100");
        f.Tap(kOpen);
        ASSERT_TRUE(am.currentAnimator);
        engine::Ref<engine::Animator> preview = am.currentAnimator;
        EXPECT_EQ(am.currentInstance->name, "BoyPreview(Clone)");
        EXPECT_FALSE(f.live().activeSelf());
        const int shows = f.ads.max().CountCalls("ShowInterstitial");
        for (int i = 0; i < 4; ++i) f.Tap(Emote(i));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Fired(preview, i), 1) << i;
        EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows);

        f.Tap(Emote(5));
        f.ads.Step(0.5);
        EXPECT_EQ(Fired(preview, 5), 0);
        f.WaitForAd();
        f.Tap(Emote(4));
        f.WaitForAd();
        EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows + (ready ? 2 : 0)) << ready;
        EXPECT_EQ(Fired(preview, 5), ready ? 1 : 0) << ready;
        EXPECT_EQ(am.btnLockVisuals[5]->activeSelf(), !ready) << ready;
        EXPECT_EQ(Flags(am.animUnlocked), ready ? "111111" : "111100") << ready;
        auto* live = f.live().GetComponent<engine::Animator>();
        EXPECT_EQ(live->triggerCount("5"), 0);
        if (!ready) continue;
        f.Tap(Emote(5));
        EXPECT_EQ(Fired(preview, 5), 2);
        EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows + 2);
    }
}

TEST(AnimationManagerEmotes, SameEmoteTwiceFiresTwice) {
    CustomizationRig f;
    f.Tap(kOpen);
    f.Tap(Emote(2));
    f.Tap(Emote(2));
    EXPECT_EQ(Fired(f.am().currentAnimator, 2), 2);
    EXPECT_EQ(Fired(f.am().currentAnimator, 1), 0);
}

// The preview follows the announced gender; opening twice leaves one preview; closing removes it
// and shows the live model again.
TEST(AnimationManagerPreview, OnePreviewOfTheAnnouncedGender) {
    for (bool female : {false, true}) {
        Options o;
        o.female = female;
        CustomizationRig f(o);
        AnimationManager& am = f.am();
        const std::string clone = female ? "GirlPreview(Clone)" : "BoyPreview(Clone)";
        engine::Transform& cam = female ? *am.girlCamTransform : *am.boyCamTransform;
        EXPECT_EQ(am.currentPlayer, female ? 0 : 1);
        f.Tap(kOpen);
        f.Tap(kOpen);
        EXPECT_EQ(CustomizationRig::CountNamed(clone), 1) << clone;
        ASSERT_TRUE(am.currentInstance);
        engine::Transform& p = am.currentInstance->transform();
        EXPECT_NEAR(engine::math::Distance(p.position(), cam.position() + cam.forward() * 2.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(engine::math::Dot(p.forward(), cam.forward()), -1.0f, 1e-4f);
        EXPECT_TRUE(am.animationPanel->activeSelf());
        f.Tap(kPanel + "ClosePanel");
        EXPECT_EQ(CustomizationRig::CountNamed(clone), 0);
        EXPECT_FALSE(am.animationPanel->activeSelf());
        EXPECT_TRUE(f.live().activeSelf());
    }
}

// No template or camera: a warning, no preview, and every emote logs that there is no animator.
// A template without an animator: its own warning, then the same for every emote.
TEST(AnimationManagerPreview, MissingTemplateCameraOrAnimatorWarns) {
    enum class Missing { Template, Camera, Animator };
    for (Missing m : {Missing::Template, Missing::Camera, Missing::Animator}) {
        CustomizationRig f;
        AnimationManager& am = f.am();
        if (m == Missing::Template) am.boyPrefab = {};
        if (m == Missing::Camera) engine::Destroy(*f.demo.boyCam);
        if (m == Missing::Animator) am.boyPrefab = {"Statue", [](engine::Object&) {}};
        f.w.StepFrames(1);
        f.Tap(kOpen);
        const bool spawned = m == Missing::Animator;
        EXPECT_EQ(f.w.log().Count("Prefab or Camera Transform missing!"), spawned ? 0 : 1);
        EXPECT_EQ(f.w.log().Count("Animator not found on spawned character!"), spawned ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(am.currentInstance), spawned);
        f.Tap(Emote(0));
        f.Tap(Emote(5));
        f.WaitForAd();
        EXPECT_EQ(f.w.log().Count("Animator is null!"), 2);
        EXPECT_EQ(Flags(am.animUnlocked), "111100");
    }
}

// A reward reaches whichever preview stands when the ad closes (the panel closed and opened again
// meanwhile); with no preview it still unlocks; with the panel destroyed it does nothing.
TEST(AnimationManagerEmotes, RewardsThatOutliveThePreviewOrThePanel) {
    {
        CustomizationRig f;
        AnimationManager& am = f.am();
        f.Tap(kOpen);
        engine::Ref<engine::Animator> first = am.currentAnimator;
        f.Tap(Emote(4));
        f.Tap(kPanel + "ClosePanel");
        f.Tap(kOpen);
        ASSERT_TRUE(am.currentAnimator);
        f.WaitForAd();
        EXPECT_FALSE(first);
        EXPECT_EQ(Fired(am.currentAnimator, 4), 1);
    }
    {
        CustomizationRig f;
        AnimationManager& am = f.am();
        f.Tap(kOpen);
        f.Tap(Emote(4));
        f.Tap(kPanel + "ClosePanel");
        f.WaitForAd();
        EXPECT_EQ(Flags(am.animUnlocked), "111110");
        EXPECT_FALSE(am.btnLockVisuals[4]->activeSelf());
    }
    {
        CustomizationRig f;
        f.Tap(kOpen);
        engine::Ref<engine::Animator> preview = f.am().currentAnimator;
        f.Tap(Emote(4));
        engine::Destroy(f.am().object());
        f.WaitForAd();
        EXPECT_EQ(f.w.log().Count("Give Reward On Inter Dismissed"), 1);
        EXPECT_EQ(Fired(preview, 4), 0);
    }
}

// Fewer than four emotes: only the flags there are, all free.
TEST(AnimationManagerEmotes, ShortEmoteList) {
    Options o;
    o.after = [](engine::Scene&, content::GameplayRig&, content::CustomizationDemo& d) {
        d.emotes->btnLockVisuals.resize(3);
    };
    CustomizationRig f(o);
    EXPECT_EQ(Flags(f.am().animUnlocked), "111");
    f.Tap(kOpen);
    f.am().PlayAnim(3);
    f.am().PlayAnim(-1);
    f.am().PlayAnim(2);
    EXPECT_EQ(Fired(f.am().currentAnimator, 3), 0);
    EXPECT_EQ(Fired(f.am().currentAnimator, 2), 1);
}
