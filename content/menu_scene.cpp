/*
 * Builds the menu's objects and hands their references to MainMenuManager. BuildMenuScene makes
 * the audio, the manager and the canvas, then calls one builder for each panel. Each builder
 * appends its panel to menu.panels, so the order of the calls decides the index that an OpenPanel
 * button must pass. Moving a call therefore means changing the panel constants too.
 */
#include "content/menu_scene.h"

#include "content/ui_helpers.h"
#include "frontend/audio_manager.h"
#include "frontend/cash_text.h"
#include "frontend/daily_reward_system.h"
#include "frontend/main_menu_manager.h"
#include "frontend/settings_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/text/composite_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <string>

namespace content {

namespace {

constexpr int kCharacters = 10;
constexpr const char* kMoreGamesUrl = "https://citygame.example/more-games";

// Panel indices; the loading panel (4) is the last.
constexpr int kMenuPanel = 0, kSettingsPanel = 1, kCharacterPanel = 2, kDailyRewardPanel = 3;

// Callers append the label to menu.coins. The settings and loading panels have none, so an index
// into coins is not a panel index: the daily reward panel is 3, but its label is 2.
engine::Ref<engine::Text> CoinLabel(engine::Transform& parent) {
    return MakeText(parent, "coins", "0");
}

void BuildAudio(engine::Scene& scene) {
    engine::Object& obj = scene.CreateObject("AudioManager");
    auto& audio = obj.AddComponent<AudioManager>();
    // The effect's own name, "click", is separate from its clip's name, "ui_click".
    audio.soundEffects.push_back(Sound{"click", engine::AudioClip::Create("ui_click", 0.15f)});
    audio.backgroundMusic = engine::AudioClip::Create("menu_theme", 95.0f);
}

void BuildMenuPanel(MainMenuManager& menu, engine::Transform& canvas) {
    engine::Object& panel = MakePanel(canvas, "MenuPanel", true);
    engine::Transform& t = panel.transform();
    menu.panels.push_back(panel);
    menu.coins.push_back(CoinLabel(t));
    // CashText goes on the text's own object, so the two components sit side by side.
    MakeText(t, "CashText").object().AddComponent<CashText>();
    MakeButton(t, &menu, "_gotoGameplay");
    // OpenPanel is bound three times with different indices; the last argument gives each button a
    // distinct object name.
    MakeButton(t, &menu, "OpenPanel", kCharacterPanel, "OpenPanel_Characters");
    MakeButton(t, &menu, "OpenPanel", kSettingsPanel, "OpenPanel_Settings");
    MakeButton(t, &menu, "OpenPanel", kDailyRewardPanel, "OpenPanel_DailyReward");
    MakeButton(t, &menu, "_rateus");
    MakeButton(t, &menu, "_openUrl", std::string(kMoreGamesUrl));
    MakeButton(t, &menu, "ShowComingSoon");
    MakeButton(t, &menu, "QuitGame");
}

// A toggle button with its "on" and "off" pictures as children.
engine::Button& ToggleButton(engine::Transform& parent, const std::string& name, engine::Ref<engine::Object>& on,
                             engine::Ref<engine::Object>& off) {
    // The button is returned, while its two pictures go out through `on` and `off`, which callers
    // pass as fields of SettingsController.
    engine::Button& button = MakeButton(parent, nullptr, "", {}, name);
    // Cuts the ending "Button": "soundButton" has 11 characters, 11 - 6 = 5 leaves "sound", and
    // the pictures become soundOnImage and soundOffImage. The name must have that ending, since
    // only its length is checked out here.
    const std::string base = name.substr(0, name.size() - std::string("Button").size());
    on = MakeImage(button.transform(), base + "OnImage").object();
    off = MakeImage(button.transform(), base + "OffImage").object();
    return button;
}

void BuildSettingsPanel(MainMenuManager& menu, engine::Transform& canvas) {
    engine::Object& panel = MakePanel(canvas, "SettingsPanel", false);
    engine::Transform& t = panel.transform();
    menu.panels.push_back(panel);
    auto& settings = panel.AddComponent<SettingsController>();
    settings.soundButton = ToggleButton(t, "soundButton", settings.soundOnImage, settings.soundOffImage);
    settings.musicButton = ToggleButton(t, "musicButton", settings.musicOnImage, settings.musicOffImage);
    MakeButton(t, &menu, "OpenPanel", kMenuPanel, "OpenPanel_Menu");
}

void BuildCharacterPanel(MainMenuManager& menu, engine::Scene& scene, engine::Transform& canvas) {
    engine::Object& panel = MakePanel(canvas, "CharacterPanel", false);
    engine::Transform& t = panel.transform();
    menu.panels.push_back(panel);
    menu.coins.push_back(CoinLabel(t));

    // The models hang under a scene root of their own and not under the canvas, so closing this
    // panel does not hide them.
    engine::Object& models = scene.CreateObject("players");
    engine::Object& tiles = MakePanel(t, "characterImages", true);
    menu.lockedSprite = engine::Sprite::Create("tile_locked");
    for (int i = 0; i < kCharacters; ++i) {
        // The first five are female and the rest male, each numbered from 1: i = 4 gives Female5,
        // i = 5 gives Male1 and i = 9 gives Male5. A different kCharacters changes only the number
        // of males while it stays above 5.
        const bool male = i > 4;
        const std::string look = engine::text::Format("{0}{1}", male ? "Male" : "Female", male ? i - 4 : i + 1);
        menu.players.push_back(scene.CreateObject("Player" + std::to_string(i) + "_" + look, &models.transform()));

        // Tile children by position: 0 name, 1 lock, 2 selected frame, 3 unlocked frame.
        engine::Button& tile = MakeButton(tiles.transform(), nullptr, "", {}, "Tile" + std::to_string(i));
        MakeText(tile.transform(), "name", look);
        MakeImage(tile.transform(), "lock");
        MakeImage(tile.transform(), "selected");
        MakeImage(tile.transform(), "unlocked");
        // players, characterImages and normalSprites each grow by one per pass, so the same index
        // means the same character in all three.
        menu.characterImages.push_back(tile.transform());
        menu.normalSprites.push_back(engine::Sprite::Create("tile_" + look));
    }

    MakeButton(t, &menu, "_prevButtonClicked");
    MakeButton(t, &menu, "_nextButtonClicked");
    menu.watchinteradbtn = MakeButton(t, &menu, "_watchInterAdToUnlockCharacter", {}, "watchinteradbtn").object();
    // Despite its name this button opens the menu panel, while _nextButtonClicked above is a
    // separate button. The field takes the Button itself, where watchinteradbtn takes the object.
    menu.nextbtn = MakeButton(t, &menu, "OpenPanel", kMenuPanel, "nextbtn");
}

void BuildDailyRewardPanel(MainMenuManager& menu, engine::Transform& canvas) {
    engine::Object& panel = MakePanel(canvas, "DailyRewardPanel", false);
    engine::Transform& t = panel.transform();
    menu.panels.push_back(panel);
    menu.coins.push_back(CoinLabel(t));
    auto& reward = panel.AddComponent<DailyRewardSystem>();
    engine::Object& days = MakePanel(t, "dayButtons", true);
    // The component just added supplies dayRewards, so the length of that list decides how many
    // buttons there are. dayButtons gets one entry per reward in the same order: index 0 is the
    // button "Day1".
    for (size_t i = 0; i < reward.dayRewards.size(); ++i) {
        engine::Button& day = MakeButton(days.transform(), nullptr, "", {}, "Day" + std::to_string(i + 1));
        MakeImage(day.transform(), "ready").object().SetActive(false);  // child 0: the ready mark
        MakeText(day.transform(), "reward", engine::text::Format("Day {0}: {1}", i + 1, reward.dayRewards[i]));
        reward.dayButtons.push_back(day);
    }
    MakeButton(t, &menu, "OpenPanel", kMenuPanel, "OpenPanel_Menu");
}

// Nothing on this panel leads away from it, and no button built here opens it by index.
void BuildLoadingPanel(MainMenuManager& menu, engine::Transform& canvas) {
    engine::Object& panel = MakePanel(canvas, "LoadingPanel", false);
    menu.panels.push_back(panel);
    MakeText(panel.transform(), "loadingText", "Loading...");
}

}  // namespace

void BuildMenuScene(engine::Scene& scene) {
    BuildAudio(scene);
    // The manager must exist before the panels, as their builders append to its lists and bind
    // buttons to it.
    auto& menu = scene.CreateObject("MainMenuManager").AddComponent<MainMenuManager>();
    engine::Object& canvas = MakeCanvas(scene, "Canvas");
    engine::Transform& ct = canvas.transform();
    // In panel order: the loading panel must come last.
    BuildMenuPanel(menu, ct);
    BuildSettingsPanel(menu, ct);
    BuildCharacterPanel(menu, scene, ct);
    BuildDailyRewardPanel(menu, ct);
    BuildLoadingPanel(menu, ct);
}

}  // namespace content
