/*
 * Handles the menu's controls along three paths: panel switches, work delayed behind the loading
 * panel, and the character carousel. Panel requests end in ShowOnlyPanel, either at once or from a
 * routine, and isSwitchingPanel refuses further requests while a routine waits. The carousel's
 * state is playerIndex plus the stored unlock flags; each change sets one of them and then calls
 * UpdateVisuals, which redraws the tiles and stores the choice if it is unlocked.
 */
#include "frontend/main_menu_manager.h"

#include "frontend/audio_manager.h"

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/remote_configuration_setting.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/number_format.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <string>

namespace {
void Show(const engine::Ref<engine::Object>& obj, bool visible) {
    if (obj) obj->SetActive(visible);
}

// A tile with too few children just lacks that mark, as GetChild is reached only for an index
// below childCount.
void ShowChild(engine::Transform& tile, int child, bool visible) {
    if (child < tile.childCount()) tile.GetChild(child)->object().SetActive(visible);
}
}  // namespace

void MainMenuManager::Methods(engine::MethodTable& m) {
    m.add("OpenPanel", &MainMenuManager::OpenPanel);
    m.add("_gotoGameplay", &MainMenuManager::_gotoGameplay);
    m.add("_nextButtonClicked", &MainMenuManager::_nextButtonClicked);
    m.add("_prevButtonClicked", &MainMenuManager::_prevButtonClicked);
    m.add("OnCharacterClicked", &MainMenuManager::OnCharacterClicked);
    m.add("_watchInterAdToUnlockCharacter", &MainMenuManager::_watchInterAdToUnlockCharacter);
    m.add("ShowComingSoon", &MainMenuManager::ShowComingSoon);
    m.add("QuitGame", &MainMenuManager::QuitGame);
    m.add("_openUrl", &MainMenuManager::_openUrl);
    m.add("_rateus", &MainMenuManager::_rateus);
    m.add("_showThirdInterMax", &MainMenuManager::_showThirdInterMax);
    m.add("UpdateCoinsUI", &MainMenuManager::UpdateCoinsUI);
}

// ---- life cycle ----

void MainMenuManager::Awake() {
    if (!Instance) Instance = this;
}

void MainMenuManager::OnEnable() { UpdateVisuals(); }

void MainMenuManager::Start() {
    // Repeating calls and routine waits run on game time, so a scale left at 0 by an earlier scene
    // would stall the coin labels and the loading panel.
    engine::Time::timeScale(1.0f);
    InvokeRepeating("UpdateCoinsUI", 0.0f, 1.0f);
    AssignButtons();
    UpdateVisuals();
}

void MainMenuManager::OnDisable() {
    // A switch cut short must not leave the guard set: the menu would ignore every panel button.
    StopCoroutine(switch_);
    switch_ = {};
    isSwitchingPanel = false;
}

// ---- panels and the gameplay load ----

void MainMenuManager::OpenPanel(int index) {
    // Tested before the click sound, so a refused press is silent. The guard covers direct
    // switches too; otherwise one could replace the loading panel in the middle of a wait.
    if (index < 0 || index >= static_cast<int>(panels.size()) || isSwitchingPanel) return;
    PlayClick();
    // With the default list, index 4 goes through the loading panel and index 3 opens at once.
    if (std::find(showLoadingBefore.begin(), showLoadingBefore.end(), index) != showLoadingBefore.end())
        switch_ = StartCoroutine(OpenPanelWithPreview(index));
    else ShowOnlyPanel(index);
}

void MainMenuManager::_gotoGameplay() {
    PlayClick();
    ExecuteWithLoading([] { engine::SceneManager::LoadScene(2); });
}

void MainMenuManager::ExecuteWithLoading(std::function<void()> action) {
    if (isSwitchingPanel) return;
    // The action is moved into the routine's by-value parameter, so it stays alive across the wait
    // after this call has returned.
    switch_ = StartCoroutine(ExecuteAfterLoading(std::move(action)));
}

void MainMenuManager::ShowOnlyPanel(int index) {
    // An index that matches no entry hides every panel. For an empty list the routines pass -1 and
    // nothing is touched.
    for (size_t i = 0; i < panels.size(); ++i) Show(panels[i], static_cast<int>(i) == index);
}

engine::Routine MainMenuManager::OpenPanelWithPreview(int targetIndex) {
    // The guard stays set until the target is up. With 11 panels and target 4, panel 10 shows for
    // previewTime, then panel 4.
    isSwitchingPanel = true;
    ShowOnlyPanel(static_cast<int>(panels.size()) - 1);
    co_await engine::WaitSeconds{previewTime};
    ShowOnlyPanel(targetIndex);
    isSwitchingPanel = false;
}

engine::Routine MainMenuManager::ExecuteAfterLoading(std::function<void()> action) {
    isSwitchingPanel = true;
    _showThirdInterMax();
    ShowOnlyPanel(static_cast<int>(panels.size()) - 1);
    co_await engine::WaitSeconds{previewTime};
    // Calling an empty std::function would throw. The guard is still set here, so an action that
    // asks for another panel switch is ignored.
    if (action) action();
    isSwitchingPanel = false;
}

void MainMenuManager::_showThirdInterMax() {
    RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.get();
    // One remote flag decides whether an ad is shown, the next one which network shows it. If
    // either manager is absent the caller simply carries on.
    if (!remote || !remote->IsShowThirdIntertital) return;
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    if (remote->AdmobIntertitalThird) ads->ShowAdmobInterstitial();
    else ads->ShowMaxInterstitial();
}

// ---- carousel ----

bool MainMenuManager::IsLocked(int index) const {
    // Character 0 needs no stored flag, so there is a usable choice before anything is unlocked.
    if (index == 0) return false;
    // A missing key reads as 0, which means locked. The key must match the one written by
    // _watchInterAdToUnlockCharacter, for example "CharacterUnlocked_3".
    return engine::PlayerPrefs::GetInt("CharacterUnlocked_" + std::to_string(index), 0) == 0;
}

void MainMenuManager::AssignButtons() {
    for (size_t i = 0; i < characterImages.size(); ++i) {
        engine::Transform* tile = characterImages[i].get();
        auto* button = tile ? tile->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        const int index = static_cast<int>(i);
        // Without this, a repeated call would stack handlers and one click would select the
        // character several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, index] { OnCharacterClicked(index); }, this);
    }
}

void MainMenuManager::UpdateVisuals() {
    // The model list sets the range: tiles beyond it are left alone, and a model without a tile is
    // still shown or hidden.
    for (size_t i = 0; i < players.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool selected = index == playerIndex;
        const bool locked = IsLocked(index);
        Show(players[i], selected);

        engine::Transform* tile = i < characterImages.size() ? characterImages[i].get() : nullptr;
        if (!tile) continue;
        // Ends the scaling begun by an earlier selection, which would otherwise compete with the
        // new one for the same scale.
        engine::tween::Kill(*tile);
        engine::tween::DOScale(*tile, selected ? selectedScale : normalScale, 0.25f);
        if (auto* image = tile->GetComponent<engine::Image>())
            image->SetSprite(locked ? lockedSprite : (i < normalSprites.size() ? normalSprites[i] : nullptr));
        // Exactly one of children 1 to 3 is on: 1 when locked, 2 when unlocked and selected, 3
        // when unlocked but not selected.
        ShowChild(*tile, 1, locked);
        ShowChild(*tile, 2, selected && !locked);
        ShowChild(*tile, 3, !locked && !selected);
    }
    const bool locked = IsLocked(playerIndex);
    ShowCarouselButtons(locked);
    // Browsing to a locked character leaves the last stored choice in place.
    if (!locked) DetectAndSaveGender();
}

void MainMenuManager::ShowCarouselButtons(bool locked) {
    Show(watchinteradbtn, locked);
    if (nextbtn) nextbtn->object().SetActive(!locked);
}

void MainMenuManager::DetectAndSaveGender() {
    // Indices 0 to 4 are stored as "Female" and those from 5 up as "Male", with the material
    // number restarting at 0: index 3 gives Female 3, index 7 gives Male 2.
    const bool male = playerIndex > 4;
    const std::string gender = male ? "Male" : "Female";
    const int material = male ? playerIndex - 5 : playerIndex;
    engine::LogInfo("Selected Index: {}", playerIndex);
    engine::LogInfo("Gender: {}", gender);
    engine::LogInfo("Material Index: {}", material);
    engine::PlayerPrefs::SetString(GENDER_KEY, gender);
    engine::PlayerPrefs::SetInt(MATERIAL_KEY, material);
    engine::PlayerPrefs::Save();
}

void MainMenuManager::_nextButtonClicked() {
    // The carousel stops at its ends. The cast comes before the subtraction, so an empty list
    // gives -1 and returns instead of wrapping to a huge unsigned value.
    if (playerIndex >= static_cast<int>(players.size()) - 1) return;
    StepCarousel(1);
}

void MainMenuManager::_prevButtonClicked() {
    if (playerIndex <= 0) return;
    StepCarousel(-1);
}

// Does no range check of its own; both callers rule out a step past either end first.
void MainMenuManager::StepCarousel(int step) {
    PlayClick();
    ShowCarouselButtons(IsLocked(playerIndex + step));
    playerIndex += step;
    UpdateVisuals();
}

void MainMenuManager::OnCharacterClicked(int index) {
    if (index < 0 || index >= static_cast<int>(players.size())) {
        engine::LogWarning("MainMenuManager: no character {}", index);
        return;
    }
    PlayClick();
    // A locked character can be selected as well, which is how its unlock button comes to be
    // offered.
    if (nextbtn) nextbtn->object().SetActive(!IsLocked(index));
    playerIndex = index;
    UpdateVisuals();
}

void MainMenuManager::_watchInterAdToUnlockCharacter() {
    // The unlock is granted before, and whatever becomes of, the ad.
    engine::PlayerPrefs::SetInt("CharacterUnlocked_" + std::to_string(playerIndex), 1);
    engine::PlayerPrefs::Save();
    engine::Log::Info("show inter ad");
    Show(watchinteradbtn, false);
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowMaxInterstitial();
    if (nextbtn) nextbtn->object().SetActive(true);
    // The character now reads as unlocked, so this swaps its tile sprite and marks and stores it
    // as the choice.
    UpdateVisuals();
}

// ---- other controls ----

void MainMenuManager::ShowComingSoon() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowComingSoonPanel();
}

void MainMenuManager::QuitGame() { engine::Application::Quit(); }

void MainMenuManager::_openUrl(const std::string& url) {
    PlayClick();
    engine::Application::OpenURL(url);
}

void MainMenuManager::_rateus() {
    PlayClick();
    engine::Application::OpenURL(storePageUrl);
}

void MainMenuManager::UpdateCoinsUI() {
    // Reading the stored value each time lets coins added elsewhere appear at the next repeat
    // without any notification.
    const std::string text = engine::text::FormatNumber(engine::PlayerPrefs::GetInt("Coins", 0), "N0");
    for (const auto& label : coins)
        if (label) label->SetText(text);
}

void MainMenuManager::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySFX("click");
}
