/*
 * Drives the SFX_Manager component inside a test World and checks what it plays through the
 * recorded clip plays, the log and the temporary child objects it makes. A sound request puts a
 * child with its own AudioSource under the manager, and the child goes away once its clip has run
 * out. The tests build the scene, step a frame to let the component wake, ask for sounds and then
 * step time past the clip lengths.
 */
#include "tests/frontend/front_rig.h"

#include "frontend/sfx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

using engine::testing::World;
using namespace fronttest;

namespace {

// The two clips differ in length, 0.2 s and 0.6 s, so a test can step to a moment when one has
// ended and the other still plays.
SFX_Manager& BuildPlayer(World& w) {
    SFX_Manager* sfx = nullptr;
    w.Build([&](engine::Scene& s) {
        sfx = &s.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
        sfx->clickSound = engine::AudioClip::Create("hud_click", 0.2f);
        sfx->errorSound = engine::AudioClip::Create("hud_error", 0.6f);
    });
    return *sfx;
}

// Children already marked for destruction are left out, so the count does not depend on when they
// are detached.
int TempChildren(const SFX_Manager& sfx) {
    int n = 0;
    for (const auto& child : sfx.object().children())
        if (child->name == "TempAudio" && !child->pendingDestroy()) ++n;
    return n;
}

TEST(SFX_Manager, OneShotsOverlapEachOnItsOwnChildUntilItsClipEnds) {
    World w;
    SFX_Manager& sfx = BuildPlayer(w);
    w.StepFrames(1);
    sfx.PlayClickSound();
    sfx.PlaySingleSound(sfx.errorSound, 1.0f);
    sfx.PlaySingleSound(sfx.clickSound, 0.5f);
    ASSERT_EQ(TempChildren(sfx), 3);
    for (const auto& child : sfx.object().children()) {
        auto* source = child->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FALSE(source->loop);
        EXPECT_FLOAT_EQ(source->spatialBlend, 0.0f);
    }
    EXPECT_EQ(Plays("hud_click"), 2);
    // The last click was asked for at 0.5, after one at the default volume, so this shows that
    // volume belongs to the single play.
    EXPECT_FLOAT_EQ(LastPlay("hud_click").volume, 0.5f);
    // 0.25 s lies past the click's 0.2 s but short of the error's 0.6 s; the next step brings the
    // total to 0.65 s, past both.
    w.StepSeconds(0.25f);
    EXPECT_EQ(TempChildren(sfx), 1) << "the two clicks are gone after 0.2 s";
    w.StepSeconds(0.4f);
    EXPECT_EQ(TempChildren(sfx), 0);
    EXPECT_TRUE(sfx.object().children().empty());
}

TEST(SFX_Manager, PlaysWhateverTheSoundSettingSays) {
    World w;
    // The setting is stored before either audio object is built, so both wake with sound off.
    engine::PlayerPrefs::SetInt("Sound", 0);
    AudioManager& menuAudio = BuildAudio(w);
    SFX_Manager& sfx = BuildPlayer(w);
    w.StepFrames(1);
    sfx.PlayClickSound();
    menuAudio.PlaySFX("click");
    EXPECT_TRUE(LastPlay("hud_click").audible);
    EXPECT_FLOAT_EQ(LastPlay("hud_click").volume, 1.0f);
    EXPECT_FALSE(LastPlay(kClickClip).audible) << "the menu's click is silent with sound off";
}

TEST(SFX_Manager, MissingClipIsLoggedAndMakesNoObject) {
    World w;
    SFX_Manager& sfx = BuildPlayer(w);
    sfx.clickSound = nullptr;
    sfx.PlayClickSound();
    EXPECT_TRUE(w.log().Contains("PlaySingleSound called with null clip."));
    EXPECT_EQ(TempChildren(sfx), 0);
}

TEST(SFX_Manager, CopyRemovesItsObjectAndChildrenGoWithTheirPlayer) {
    World w;
    SFX_Manager& first = BuildPlayer(w);
    SFX_Manager& copy = BuildPlayer(w);
    // Held as a Ref because it reads as empty once the object is destroyed; a plain reference
    // could not be tested after the frame.
    engine::Ref<engine::Object> copyObject = copy.object();
    w.StepFrames(1);
    EXPECT_FALSE(copyObject);
    EXPECT_TRUE(SFX_Manager::Instance == first);

    first.PlaySingleSound(first.errorSound, 1.0f);
    engine::Ref<engine::Object> temp = *first.object().children().front();
    engine::Destroy(first.object());
    w.StepFrames(1);
    EXPECT_FALSE(temp);
    EXPECT_FALSE(SFX_Manager::Instance);
    w.StepSeconds(1.0f);  // the pending timed destroy finds nothing
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
