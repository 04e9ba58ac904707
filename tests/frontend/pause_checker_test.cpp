/*
 * Checks how a PauseChecker on a panel controls the global time scale: 0 while the panel is shown,
 * back to 1 when the panel is hidden or the component disabled. Each test builds the panel, shown
 * or hidden, and then changes the scale or the active state between stepped frames.
 */
#include "content/ui_helpers.h"
#include "frontend/pause_checker.h"

#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

// A pause panel carrying the keeper, shown or hidden at build time.
engine::Ref<engine::Object> BuildPausePanel(World& w, bool shown) {
    engine::Ref<engine::Object> panel;
    w.Build([&](engine::Scene& s) {
        engine::Object& p = content::MakePanel(content::MakeCanvas(s, "Canvas").transform(), "PausePanel", shown);
        p.AddComponent<PauseChecker>();
        panel = p;
    });
    return panel;
}

}  // namespace

TEST(PauseChecker, ShownFreezesAtOnceAndHiddenRestoresTheScale) {
    World w;
    engine::Ref<engine::Object> panel = BuildPausePanel(w, false);
    w.StepFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    panel->SetActive(true);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Game time stands still at scale 0, so the wait is measured in real seconds.
    w.StepRealSeconds(3.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(PauseChecker, PausesAgainWithinASecondOfGameTimeWhenSomethingResumes) {
    World w;
    engine::Ref<engine::Object> panel = BuildPausePanel(w, true);
    w.StepFrames(1);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::timeScale(1.0f);  // a closed full-screen ad
    // The check repeats in game time, which runs again after the resume: nothing happens at 0.5 s,
    // and by 1.1 s the scale is back at 0.
    w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    w.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST(PauseChecker, DisablingLeavesTheScaleAtOneWhateverSetItBefore) {
    World w;
    engine::Ref<engine::Object> panel = BuildPausePanel(w, true);
    w.StepFrames(1);
    // A scale other than 0 or 1 shows that disabling sets 1 and does not bring back an earlier
    // value.
    engine::Time::timeScale(0.25f);
    panel->GetComponent<PauseChecker>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    w.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the repetition is gone
}
