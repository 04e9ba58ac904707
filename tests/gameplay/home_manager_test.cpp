// The house panel on the real engine: the content builder's HomeManager with its panel, canvases,
// house camera and the guide arrow; the click sound through the real sound player.
#include "gameplay/home_manager.h"
#include "content/gameplay_rig.h"
#include "content/guide_arrow_demo.h"
#include "content/jobs_home_pet.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/testing/world.h"
#include "frontend/sfx_manager.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/game_manager.h"

#include <gtest/gtest.h>

using engine::testing::World;

// Presses each house panel button in a freshly built world and compares four active flags, the
// click count and the guide arrow with one table row. The panel is opened first, an optional
// preparing call follows, and a click baseline is taken just before the press. The arrow check
// works both ways: a row either demands the house as target with auto-clear on, or demands
// neither.
TEST(HomeManager, PanelTable) {
    struct State {
        bool panel, homeCanvas, playerCanvas, cam;
    };
    struct Case {
        const char* name;
        void (HomeManager::*before)();  // brings the panel to the state it is pressed from
        void (HomeManager::*press)();
        State after;
        int clicks;  // of the press alone
        bool arrowToHouse;
    };
    const Case cases[] = {
        {"OpenPanel", nullptr, &HomeManager::OpenPanel, {true, false, true, false}, 1, false},
        {"ClosePanel",
         &HomeManager::OpenPanel,
         &HomeManager::ClosePanel,
         {false, false, true, false},
         1,
         false},
        {"ViewHouse", &HomeManager::OpenPanel, &HomeManager::ViewHouse, {true, true, false, true}, 1, false},
        {"GoBack", &HomeManager::ViewHouse, &HomeManager::GoBack, {true, false, true, false}, 1, false},
        {"GoThere", &HomeManager::ViewHouse, &HomeManager::GoThere, {false, false, true, false}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        content::GameplayRig rig;
        content::JobsHomePet built;
        DynamicArrowPath* arrow = nullptr;
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            auto& sfx = s.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
            // The clip name is the key PlayCount looks up below, so the two strings must stay
            // equal.
            sfx.clickSound = engine::AudioClip::Create("click", 0.2f);
            arrow = content::AddGuideArrowDemo(s, nullptr).arrow;
            built = content::AddJobsHomePet(s, rig, content::CityOptions{});
        });
        w.StepFrames(2);
        HomeManager& home = *built.home;
        home.OpenPanel();
        // For GoBack this runs ViewHouse on the open panel. The OpenPanel row has no preparing
        // call, so it presses OpenPanel on a panel that is already open and still expects one
        // click.
        if (c.before) (home.*c.before)();
        // Taken after the preparing calls because their clicks add to the same count; GoThere must
        // raise it by two on its own.
        const int clicksBefore = engine::AudioService::Current()->PlayCount("click");
        (home.*c.press)();
        EXPECT_EQ(home.homePanel->activeSelf(), c.after.panel);
        EXPECT_EQ(home.homeCanvas->activeSelf(), c.after.homeCanvas);
        EXPECT_EQ(home.playerCanvas->activeSelf(), c.after.playerCanvas);
        EXPECT_EQ(home.cam->activeSelf(), c.after.cam);
        EXPECT_EQ(engine::AudioService::Current()->PlayCount("click") - clicksBefore, c.clicks);
        EXPECT_EQ(arrow->target == home.hosueLocation, c.arrowToHouse);
        EXPECT_EQ(arrow->autoClear(), c.arrowToHouse);
        EXPECT_TRUE(home.playerCanvas == rig.gm->playercanvas);
    }
}
