// MainMenuManager: the main menu (scene 1). Switches its panels (some behind the loading panel,
// the last one, for previewTime seconds), runs the character carousel with its per-character
// locks and the watch-ad unlock, saves the choice as "SelectedGender"/"SelectedMaterialIndex",
// shows the stored "Coins" on its labels ("UpdateCoinsUI" by name, every 1 s) and loads scene 2
// behind the loading panel. Routines: OpenPanelWithPreview, ExecuteAfterLoading (one at a time).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <functional>
#include <string>
#include <vector>

class MainMenuManager : public engine::Behaviour {
public:
    static constexpr const char* GENDER_KEY = "SelectedGender";
    static constexpr const char* MATERIAL_KEY = "SelectedMaterialIndex";

    // ---- fields, in declaration order ----
    static inline engine::Ref<MainMenuManager> Instance;
    std::vector<engine::Ref<engine::Object>> panels;  // scene; the last one is the loading panel
    float previewTime = 2.0f;
    bool isSwitchingPanel = false;
    std::vector<int> showLoadingBefore{2, 4, 6, 9};
    std::vector<engine::Ref<engine::Text>> coins;                // scene
    std::vector<engine::Ref<engine::Object>> players;            // scene; one model per character
    std::vector<engine::Ref<engine::Transform>> characterImages;  // scene; one tile per character
    int playerIndex = 0;
    float selectedScale = 1.1f;
    float normalScale = 1.0f;
    engine::Ref<engine::Button> nextbtn;          // scene
    engine::Ref<engine::Object> watchinteradbtn;  // scene
    engine::SpritePtr lockedSprite;               // scene
    std::vector<engine::SpritePtr> normalSprites;  // scene
    // The store page of _rateus (a configuration value).
    std::string storePageUrl = "market://details?id=com.citygame.openworld";

    // ---- bound to the menu's controls ----
    void OpenPanel(int index);
    void _gotoGameplay();
    void _nextButtonClicked();
    void _prevButtonClicked();
    void OnCharacterClicked(int index);
    void _watchInterAdToUnlockCharacter();
    void ShowComingSoon();
    void QuitGame();
    void _openUrl(const std::string& url);
    void _rateus();
    void _showThirdInterMax();
    // Runs `action` after the loading panel has shown for previewTime; ignored during a switch.
    void ExecuteWithLoading(std::function<void()> action);

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void AssignButtons();
    void UpdateVisuals();
    bool IsLocked(int index) const;
    void DetectAndSaveGender();
    void UpdateCoinsUI();
    void ShowOnlyPanel(int index);
    void ShowCarouselButtons(bool locked);
    void StepCarousel(int step);
    void PlayClick();
    engine::Routine OpenPanelWithPreview(int targetIndex);
    engine::Routine ExecuteAfterLoading(std::function<void()> action);

    engine::RoutineHandle switch_;

    static inline engine::StaticReset staticReset_{[] { Instance = {}; }};
};
