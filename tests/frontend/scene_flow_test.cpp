/*
 * Plays one long session through the start, menu and gameplay scenes, then kills the process and
 * launches again. The steps build on each other: the coins claimed and the character unlocked in
 * the first menu are checked after the return home and once more after the restart. Input goes
 * through taps on UI names, and scene changes are awaited by stepping time just short of the delay
 * or past it.
 */
#include "tests/frontend/front_rig.h"

#include "content/gameplay_rig.h"
#include "content/menu_scene.h"
#include "content/start_scene.h"
#include "frontend/cash_handler.h"
#include "frontend/main_menu_manager.h"

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "packages/remote_config/remote_config_backend.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

// Twenty frames per game second keep the waits of about ten seconds near 200 frames each.
constexpr float kDt = 0.05f;

// The app's three scenes, with the gameplay rig standing in for the city, started at scene 0.
void Launch(World& w) {
    remoteconfig::RemoteConfigBackend::Get()->SetCachePath("");  // keep the cache in memory
    w.engine().AddScene(0, "Splash", content::BuildStartScene);
    w.engine().AddScene(1, "MainMenu", content::BuildMenuScene);
    w.engine().AddScene(2, "Gameplay", [](engine::Scene& s) { content::BuildGameplayRig(s); });
    // Scenes have to be registered before this load, and the frame after it lets the first scene
    // start up.
    w.engine().LoadNow(0);
    w.StepFrames(1, kDt);
}

void Tap(World& w, const std::string& path) {
    engine::UI::Tap(path);
    w.StepFrames(1, kDt);
}

// An object that is not found counts as inactive, so a false result alone does not prove that the
// object exists.
bool Active(const std::string& path) {
    engine::Object* o = engine::Find(path);
    return o && o->activeInHierarchy();
}

// Counts the wallets so that a duplicate left over after a return to the start scene shows up as
// 2.
int Wallets() { return static_cast<int>(engine::FindObjectsOfType<CashHandler>(true).size()); }

TEST(SceneFlow, StartMenuGameplayPauseHomeAndARestart) {
    World w;
    Launch(w);
    ASSERT_EQ(ActiveSceneIndex(), 0);
    EXPECT_TRUE(Active("Canvas/consentadPanel")) << "first run: consent first";
    // Keeps hold of the first scene's wallet. The later checks on this reference show that the
    // same object survived each load, not that a new one took its place.
    engine::Ref<CashHandler> wallet = CashHandler::Instance;
    ASSERT_TRUE(wallet);

    // Consent, then the menu 10 s later.
    w.StepSeconds(2.0f, kDt);
    Tap(w, "Okbutton");
    // Together with the frame of the tap this makes 9.85 s, just under the 10 s delay; the next
    // 0.3 s crosses it.
    w.StepSeconds(9.8f, kDt);
    EXPECT_EQ(ActiveSceneIndex(), 0);
    w.StepSeconds(0.3f, kDt);
    ASSERT_EQ(ActiveSceneIndex(), 1);
    EXPECT_TRUE(wallet) << "the wallet came along";

    // The daily reward, one character unlocked and picked, then Play.
    Tap(w, "OpenPanel_DailyReward");
    w.StepFrames(1, kDt);
    Tap(w, "Day1");
    w.StepSeconds(1.0f, kDt);
    EXPECT_EQ(engine::Find("Canvas/DailyRewardPanel/coins")->GetComponent<engine::Text>()->text(), "500");
    EXPECT_EQ(wallet->Coins(), 500);
    Tap(w, "OpenPanel_Menu");
    Tap(w, "OpenPanel_Characters");
    // The character panel opens behind the loading panel, so the wait must outlast the preview
    // time of about 2 s.
    w.StepSeconds(2.1f, kDt);
    ASSERT_TRUE(Active("Canvas/CharacterPanel"));
    // Six steps from character 0 reach 6, which is male with material 6 - 5 = 1. It is stored once
    // the ad button has unlocked it.
    for (int i = 0; i < 6; ++i) Tap(w, "_nextButtonClicked");
    Tap(w, "watchinteradbtn");
    EXPECT_EQ(PlayerPrefs::GetString("SelectedGender"), "Male");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedMaterialIndex", -1), 1);
    Tap(w, "nextbtn");
    w.StepSeconds(0.5f, kDt);  // an interstitial may come and go
    Tap(w, "_gotoGameplay");
    w.StepSeconds(2.2f, kDt);
    ASSERT_EQ(ActiveSceneIndex(), 2);
    EXPECT_TRUE(wallet);

    // Pause, then home: the start screen runs at full speed again and asks no consent.
    w.StepSeconds(1.0f, kDt);
    Tap(w, "Canvas/playercanvas/_pauseScreen");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Tap(w, "Canvas/pauseScreen/_home");
    w.StepFrames(2, kDt);
    ASSERT_EQ(ActiveSceneIndex(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("Canvas/consentadPanel"));
    EXPECT_TRUE(Active("Canvas/userSplash"));
    EXPECT_TRUE(CashHandler::Instance == wallet) << "the scene's new wallet gave way to the first";
    EXPECT_EQ(Wallets(), 1);
    // The start scene waits its ten seconds again, this time with no consent tap to begin them.
    w.StepSeconds(10.2f, kDt);
    ASSERT_EQ(ActiveSceneIndex(), 1);
    w.StepSeconds(1.0f, kDt);  // the wallet label starts 0.75 s after the menu
    EXPECT_EQ(engine::Find("Canvas/MenuPanel/coins")->GetComponent<engine::Text>()->text(), "500");
    EXPECT_EQ(engine::Find("Canvas/MenuPanel/CashText")->GetComponent<engine::Text>()->text(), "500$");
    EXPECT_EQ(PlayerPrefs::GetString("SelectedGender"), "Female") << "every menu visit selects character 0";

    // The process dies; what was saved brings the next run past the consent panel.
    w.RestartAfterKill();
    const std::pair<const char*, std::string> saved[] = {
        {"ConsentAd", "1"}, {"Coins", "500"}, {"DailyReward_Day", "1"}, {"CharacterUnlocked_6", "1"},
        {"SelectedGender", "Female"}, {"SelectedMaterialIndex", "0"}, {"Sound", "1"}, {"Music", "1"},
    };
    for (const auto& [key, value] : saved) {
        // The gender is stored as text and the other keys as integers, so those are turned into
        // strings for the comparison. A key that is not there gives -1 or an empty string, which
        // matches no expected value.
        const bool isText = std::string(key) == "SelectedGender";
        EXPECT_EQ(isText ? PlayerPrefs::GetString(key) : std::to_string(PlayerPrefs::GetInt(key, -1)), value) << key;
    }
    EXPECT_FALSE(PlayerPrefs::GetString("DailyReward_Time").empty());
    // Registers the scenes and loads scene 0 again, now with the store that outlived the kill.
    Launch(w);
    EXPECT_FALSE(Active("Canvas/consentadPanel"));
    EXPECT_TRUE(Active("Canvas/userSplash"));
    EXPECT_EQ(CashHandler::Instance->Coins(), 500);
    w.StepSeconds(10.2f, kDt);
    ASSERT_EQ(ActiveSceneIndex(), 1);
    Tap(w, "OpenPanel_DailyReward");
    w.StepFrames(1, kDt);
    // Far less than a day has passed since the first claim, so this tap must leave the coins at
    // 500.
    Tap(w, "Day2");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500) << "the next claim waits a day";
}

}  // namespace
