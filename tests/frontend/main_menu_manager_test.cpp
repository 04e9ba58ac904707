/*
 * Builds the real menu scene in a test world and drives it through taps on named UI objects or
 * direct calls on MainMenuManager. Results are read back from the panels and tiles, the player
 * preferences, the audio trace and the log. Preferences that a test wants to start from go in
 * before BuildMenu, because the build itself already stores a selection. After that, stepped
 * frames and seconds let start-up work, panel timers and scene loads run. The ads suite puts an
 * ads rig around the same menu and counts the interstitial requests in its log.
 */
#include "tests/AdsScipts/ads_rig.h"
#include "tests/frontend/front_rig.h"

#include "content/menu_scene.h"
#include "content/wallet_root.h"
#include "frontend/main_menu_manager.h"

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <string>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

// Index in panels of the screen shown while a delayed panel switch or a scene load is pending.
constexpr int kLoadingPanel = 4;

// The real menu scene built into the test scene, with an empty scene 2 to load.
MainMenuManager& BuildMenu(World& w) {
    // Play loads build index 2, so a scene must be registered there before a test lets the load
    // run out.
    RegisterEmptyScene(w, 2, "Gameplay");
    w.Build([](engine::Scene& s) { content::BuildMenuScene(s); });
    return *MainMenuManager::Instance;
}

// The frame after the tap lets work that is due on the next update finish before the test looks at
// the result.
void Tap(World& w, const std::string& name) {
    engine::UI::Tap(name);
    w.StepFrames(1);
}

// The count runs from the start of the world, not from the last tap, so expectations within a test
// add up.
int Clicks() { return Plays(kClickClip); }

// Which panel is shown: its index, or -1 for none, -2 for several.
int ShownPanel(const MainMenuManager& m) {
    int shown = -1;
    // With panels 1 and 3 active, shown goes from -1 to 1 to -2. Further active panels leave it at
    // -2, because it no longer equals -1.
    for (size_t i = 0; i < m.panels.size(); ++i)
        if (m.panels[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}

// Uses the same key that the menu writes after a watched ad, such as CharacterUnlocked_2 for
// character 2.
void Unlock(int i) { PlayerPrefs::SetInt("CharacterUnlocked_" + std::to_string(i), 1); }

std::string Choice() {
    return PlayerPrefs::GetString("SelectedGender", "<none>") + "/" +
           std::to_string(PlayerPrefs::GetInt("SelectedMaterialIndex", -1));
}

// Tile children by position: 1 lock, 2 selected, 3 unlocked and not selected.
std::string TileState(const MainMenuManager& m, int i) {
    // Child 0 is left out of the string. "100" is a locked tile, "010" the selected unlocked one
    // and "001" an unlocked tile that is not selected.
    engine::Transform& tile = *m.characterImages[static_cast<size_t>(i)];
    std::string s;
    for (int c = 1; c <= 3; ++c) s += tile.GetChild(c)->object().activeSelf() ? '1' : '0';
    return s;
}

TEST(MainMenuManager, FirstVisitSelectsCharacterZeroAndStoresItAtOnce) {
    World w;
    // An older choice, Male/3, is stored first, so that finding Female/0 proves an overwrite and
    // not just a default.
    PlayerPrefs::SetString("SelectedGender", "Male");
    PlayerPrefs::SetInt("SelectedMaterialIndex", 3);
    MainMenuManager& m = BuildMenu(w);
    EXPECT_EQ(Choice(), "Female/0") << "stored at creation, before the first frame";
    w.StepSeconds(0.5f);
    EXPECT_EQ(m.playerIndex, 0);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.players[static_cast<size_t>(i)]->activeSelf(), i == 0);
        auto* image = m.characterImages[static_cast<size_t>(i)]->GetComponent<engine::Image>();
        EXPECT_EQ(image->sprite(), i == 0 ? m.normalSprites[0] : m.lockedSprite);
        EXPECT_EQ(TileState(m, i), i == 0 ? "010" : "100");
        EXPECT_FLOAT_EQ(m.characterImages[static_cast<size_t>(i)]->localScale().x, i == 0 ? 1.1f : 1.0f);
    }
    EXPECT_TRUE(m.nextbtn->object().activeSelf());
    EXPECT_FALSE(m.watchinteradbtn->activeSelf());
    EXPECT_TRUE(w.log().Contains("Selected Index: 0"));
    EXPECT_TRUE(w.log().Contains("Gender: Female"));
    EXPECT_TRUE(w.log().Contains("Material Index: 0"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(MainMenuManager, CharacterMappingTable) {
    struct Case {
        int index;
        const char* stored;
    };
    // Indices 0 to 4 are female with the material equal to the index; 5 to 9 are male with the
    // material at index minus 5, so 7 gives Male/2. The cases include both ends of each range.
    const Case cases[] = {{0, "Female/0"}, {3, "Female/3"}, {4, "Female/4"}, {5, "Male/0"}, {7, "Male/2"}, {9, "Male/4"}};
    for (const auto& c : cases) {
        World w;
        Unlock(c.index);
        MainMenuManager& m = BuildMenu(w);
        w.StepFrames(1);
        m.panels[2]->SetActive(true);  // the character panel, so its tiles take taps
        Tap(w, "Tile" + std::to_string(c.index));
        SCOPED_TRACE(c.index);
        EXPECT_EQ(m.playerIndex, c.index);
        EXPECT_EQ(Choice(), c.stored);
        EXPECT_EQ(TileState(m, c.index), "010");
        // Character 0 starts out selected. Once another one is picked, its tile must fall back to
        // unlocked but not selected; in the case of index 0 it simply stays selected.
        if (c.index != 0) {
            EXPECT_EQ(TileState(m, 0), "001");
        }
        EXPECT_TRUE(w.log().Contains("Selected Index: " + std::to_string(c.index)));
        EXPECT_EQ(Clicks(), 1);
    }
}

TEST(MainMenuManager, LockedCharacterIsViewedButNeverSaved) {
    World w;
    Unlock(2);
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m.OnCharacterClicked(2);
    ASSERT_EQ(Choice(), "Female/2");
    // Character 6 has not been unlocked, so the view moves to it while the store keeps Female/2,
    // the last unlocked pick.
    m.OnCharacterClicked(6);
    EXPECT_EQ(m.playerIndex, 6);
    EXPECT_TRUE(m.players[6]->activeSelf());
    EXPECT_EQ(TileState(m, 6), "100") << "locked and selected shows only the lock";
    EXPECT_TRUE(m.watchinteradbtn->activeSelf());
    EXPECT_FALSE(m.nextbtn->object().activeSelf());
    EXPECT_EQ(Choice(), "Female/2");
    m.OnCharacterClicked(12);  // no such tile
    EXPECT_EQ(m.playerIndex, 6);
}

TEST(MainMenuManager, ArrowsStopAtTheEndsWithoutAClick) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m._prevButtonClicked();
    EXPECT_EQ(m.playerIndex, 0);
    EXPECT_EQ(Clicks(), 0);
    m._nextButtonClicked();
    EXPECT_EQ(m.playerIndex, 1);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(m.watchinteradbtn->activeSelf());
    EXPECT_FALSE(m.nextbtn->object().activeSelf());
    // Starting at 1, eight of the twelve calls move on to 9 and the last four do nothing. With the
    // one click before the loop that makes nine clicks.
    for (int i = 0; i < 12; ++i) m._nextButtonClicked();
    EXPECT_EQ(m.playerIndex, 9);
    EXPECT_EQ(Clicks(), 9);
    EXPECT_EQ(Choice(), "Female/0") << "only locked characters were passed";
    m._prevButtonClicked();
    EXPECT_EQ(m.playerIndex, 8);
}

TEST(MainMenuManager, WatchAdUnlocksWithoutAnAdsManager) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m.panels[2]->SetActive(true);
    Tap(w, "_nextButtonClicked");
    Tap(w, "_nextButtonClicked");
    ASSERT_EQ(m.playerIndex, 2);
    // With no ads manager there is no ad to wait for, so the unlock, the save and the button swap
    // are checked right after the tap's single frame.
    Tap(w, "watchinteradbtn");
    EXPECT_TRUE(w.log().Contains("show inter ad"));
    EXPECT_FALSE(m.watchinteradbtn->activeSelf());
    EXPECT_TRUE(m.nextbtn->object().activeSelf());
    EXPECT_EQ(Choice(), "Female/2");
    EXPECT_EQ(TileState(m, 2), "010");
    EXPECT_EQ(m.characterImages[2]->GetComponent<engine::Image>()->sprite(), m.normalSprites[2]);
    // A kill drops preferences that were set but not saved, so finding the unlock afterwards
    // proves an explicit save. From here on the test reads just the store.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_2", 0), 1) << "saved at once";
    EXPECT_EQ(Choice(), "Female/2");
}

TEST(MainMenuManager, PanelGuardHoldsForThePreviewTime) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    ASSERT_EQ(ShownPanel(m), 0);
    Tap(w, "OpenPanel_Characters");
    EXPECT_EQ(ShownPanel(m), kLoadingPanel);
    EXPECT_TRUE(m.isSwitchingPanel);
    EXPECT_EQ(Clicks(), 1);
    // The switch is still pending at about 1.8 s and done after 0.25 s more, which places the
    // preview time at about 2 s.
    w.StepSeconds(1.8f);
    m.OpenPanel(1);
    m._gotoGameplay();
    EXPECT_EQ(Clicks(), 2) << "Play still clicks; the other switch is ignored silently";
    EXPECT_EQ(ShownPanel(m), kLoadingPanel);
    w.StepSeconds(0.25f);
    EXPECT_EQ(ShownPanel(m), 2);
    EXPECT_FALSE(m.isSwitchingPanel);
    // Waits longer than a load started by Play would take, so an unwanted one would have shown
    // itself by now.
    w.StepSeconds(3.0f);
    EXPECT_EQ(ActiveSceneIndex(), -1) << "the ignored Play never loads";
    Tap(w, "nextbtn");  // back to the menu at once: panel 0 opens without the loading panel
    EXPECT_EQ(ShownPanel(m), 0);
    // Values outside the panel list must leave panel 0 open and make no sound: the third click
    // counted below belongs to the nextbtn tap.
    for (int bad : {-1, 5, 99}) m.OpenPanel(bad);
    EXPECT_EQ(ShownPanel(m), 0);
    EXPECT_EQ(Clicks(), 3);
}

TEST(MainMenuManager, DisabledMidSwitchClearsTheGuard) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m.OpenPanel(2);
    w.StepSeconds(0.5f);
    // Disabling cuts off the pending switch, so the guard has to be cleared here as well. If it
    // stayed set, the later OpenPanel(3) would be ignored.
    m.object().SetActive(false);
    EXPECT_FALSE(m.isSwitchingPanel);
    m.object().SetActive(true);
    w.StepSeconds(3.0f);
    m.OpenPanel(3);
    EXPECT_EQ(ShownPanel(m), 3);
}

TEST(MainMenuManager, CoinLabelsPerCulture) {
    struct Case {
        const char* culture;
        int coins;
        std::string text;
    };
    // The cases differ in separator and grouping: French uses a narrow no-break space, and Indian
    // grouping takes three digits and then pairs, so 1234567 becomes 12,34,567. Values below 1000
    // get no separator.
    const Case cases[] = {
        {"en-US", 12500, "12,500"}, {"de-DE", 12500, "12.500"}, {"fr-FR", 12500, "12\u202F500"},
        {"hi-IN", 1234567, "12,34,567"}, {"en-US", 0, "0"}, {"en-US", 999, "999"},
    };
    for (const auto& c : cases) {
        World w(WithCulture(c.culture));
        PlayerPrefs::SetInt("Coins", c.coins);
        MainMenuManager& m = BuildMenu(w);
        w.StepFrames(2);
        // Checked first because the loop below would pass without testing anything if the list
        // were empty.
        ASSERT_EQ(m.coins.size(), 3u);
        for (const auto& label : m.coins) EXPECT_EQ(label->text(), c.text) << c.culture;
    }
}

TEST(MainMenuManager, ADailyClaimShowsOnTheLabelsWithinASecond) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(2);
    EXPECT_EQ(m.coins[0]->text(), "0") << "the menu reads the stored coins, default 0";
    Tap(w, "OpenPanel_DailyReward");
    w.StepFrames(1);
    Tap(w, "Day1");
    // The labels catch up with the new amount on their own, so the test gives them a full second
    // after the claim.
    w.StepSeconds(1.0f);
    for (const auto& label : m.coins) EXPECT_EQ(label->text(), "500");
}

TEST(MainMenuManager, LinksQuitAndComingSoonWithoutAds) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    Tap(w, "_rateus");
    Tap(w, "_openUrl");
    // This address lands in the refused list and not among the opened ones, yet the call still
    // clicks, which brings the total to three.
    m._openUrl("file:///etc/passwd; rm -rf ~");
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"market://details?id=com.citygame.openworld", "https://citygame.example/more-games"}));
    EXPECT_EQ(engine::Application::refusedURLs().size(), 1u);
    EXPECT_EQ(Clicks(), 3);
    Tap(w, "ShowComingSoon");
    Tap(w, "QuitGame");
    EXPECT_EQ(engine::Application::quitRequests(), 1);
}

TEST(MainMenuManager, NoAudioServiceSkipsTheClicks) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    // The menu scene brings its own AudioManager. Removing it before the first frame makes the
    // menu start and run without one.
    engine::Destroy(AudioManager::Instance->object());
    w.StepFrames(1);
    m._nextButtonClicked();
    m.OpenPanel(1);
    EXPECT_EQ(m.playerIndex, 1);
    EXPECT_EQ(ShownPanel(m), 1);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

// Play and the watch-ad button with the ads layer running: which interstitial is asked for.
TEST(MainMenuManagerAds, PlayWithTheThirdSlotSwitches) {
    struct Case {
        bool third, admobThird;
        int maxCalls, admobCalls;
    };
    // The first flag decides whether Play asks for an interstitial at all, the second which
    // network gets the request. With the first one off, the second has no effect.
    const Case cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, false, 1, 0}, {true, true, 0, 1}};
    for (const auto& c : cases) {
        // Both networks are switched on in each case, so the outcome depends on the two third-slot
        // keys alone.
        std::initializer_list<const char*> on = {"AdInter", "AdmobIntertital"};
        nlohmann::json values = adstest::Switches(on);
        values["IsShowThirdIntertital"] = c.third;
        values["AdmobIntertitalThird"] = c.admobThird;
        adstest::AdsRig rig(values);
        World& w = rig.w;
        MainMenuManager& m = BuildMenu(w);
        w.StepFrames(1);
        // Requests logged before the tap are subtracted, which leaves those that Play itself
        // caused.
        const int maxBefore = rig.Logged("Inters AppLovin Show Call");
        const int admobBefore = rig.Logged("VQ >> Admob:iad:ShowCall");
        Tap(w, "_gotoGameplay");
        SCOPED_TRACE(testing::Message() << c.third << c.admobThird);
        EXPECT_EQ(rig.Logged("Inters AppLovin Show Call") - maxBefore, c.maxCalls);
        EXPECT_EQ(rig.Logged("VQ >> Admob:iad:ShowCall") - admobBefore, c.admobCalls);
        EXPECT_EQ(ShownPanel(m), kLoadingPanel);
        // The load is due about 2 s after the tap: 1.9 s falls just short of it, and another 0.2 s
        // passes it.
        w.StepSeconds(1.9f);
        EXPECT_NE(ActiveSceneIndex(), 2);
        w.StepSeconds(0.2f);
        EXPECT_EQ(ActiveSceneIndex(), 2);
    }
}

TEST(MainMenuManagerAds, PlayWithoutRemoteSwitchesOrAdsManagerStillLoads) {
    World w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m._gotoGameplay();
    w.StepSeconds(2.1f);
    EXPECT_EQ(ActiveSceneIndex(), 2);
}

TEST(MainMenuManagerAds, WatchAdAsksForAMediationInterstitialAfterUnlocking) {
    adstest::AdsRig rig(adstest::Switches({"AdInter"}));
    World& w = rig.w;
    MainMenuManager& m = BuildMenu(w);
    w.StepFrames(1);
    m._nextButtonClicked();
    // Character 1 is locked when this runs. One call must both request the interstitial and store
    // the unlock, with no wait for the ad to close.
    m._watchInterAdToUnlockCharacter();
    EXPECT_EQ(rig.Logged("Inters AppLovin Show Call"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_1", 0), 1);
    EXPECT_EQ(Choice(), "Female/1");
    m.ShowComingSoon();
    EXPECT_TRUE(rig.manager->ComingSoonPanel->activeSelf());
}

}  // namespace
