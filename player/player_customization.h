// PlayerCustomization: the in-game customization panel, one per gameplay scene (`instance`, set on
// creation, never cleared). Owns the preview model in front of its camera while the panel is open
// (the live model is hidden then) and the scene's unlock flags of outfits and accessories; item 0
// is free, the others unlock through a reward-carrying interstitial until the scene is reloaded.
// Raises OnChangeGlasses, OnChangeCap and OnChangeBag (item index); listens to
// PunchController::OnPlayerEnable from its first frame until it is destroyed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/render/material.h"
#include "player/preview_stage.h"

#include <functional>
#include <vector>

class PlayerCustomization : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    // ---- fields, in declaration order ----
    ObjectRef customizationPanel;                      // scene
    std::vector<ObjectRef> accessoriesPanel;           // scene: one sub-panel per tab
    std::vector<ObjectRef> btnSelectors;               // scene: the highlight of each tab button
    ObjectRef boyClothesPanel, girlClothesPanel;       // scene
    engine::Prefab boyPrefab, girlPrefab;              // scene: the preview models
    engine::MaterialPtr boyMaterial, girlMaterial;     // scene: shared outfit materials
    std::vector<engine::TexturePtr> boyTextures, girlTextures;  // scene: index 0 is free
    engine::Ref<engine::Transform> boyCamTransform, girlCamTransform;  // scene: the preview cameras
    engine::Vector3 spawnOffset{0.0f, 0.0f, 2.0f};     // m, in the camera's frame
    ObjectRef currentInstance;                          // the preview, while one exists
    engine::Ref<engine::Transform> player;              // from the announcement
    int currentGender = 0;                              // from the announcement: 1 male, 0 female
    static inline engine::Ref<PlayerCustomization> instance;
    int totalGlasses = 4, totalCaps = 4, totalBags = 4;  // scene
    std::vector<ObjectRef> glassesBtnLock, capBtnLock, bagBtnLock;  // scene
    std::vector<ObjectRef> girlClothesBtnLock, boyClothesBtnLock;   // scene
    std::vector<bool> girlUnlocked, boyUnlocked;                    // built on the first frame
    std::vector<bool> glassesUnlocked, capUnlocked, bagUnlocked;    // built on the first frame
    static inline engine::Event<int> OnChangeGlasses;
    static inline engine::Event<int> OnChangeCap;
    static inline engine::Event<int> OnChangeBag;
    int currentPanelIndex = 0;

    // ---- bound to the panel's buttons ----
    void OpenCustomizationPanel();
    void CloseCustomizationPanel();
    void OpenPanel(int index);
    void ApplyTexture(int index);
    void DoChangeTexture(int index);
    void ApplyGlasses(int index);
    void ApplyCap(int index);
    void ApplyBag(int index);
    // Raise the matching event when it has listeners; the pickups call these too.
    void ChangeGlasses(int index);
    void ChangeCap(int index);
    void ChangeBag(int index);

    // The live model the open panel hid (absent when closed or when it hid none).
    const ObjectRef& hiddenPlayer() const { return hidden_.model(); }

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One accessory slot: its flags, its lock icons and what applying it raises.
    struct Slot {
        std::vector<bool>& flags;
        std::vector<ObjectRef>& locks;
        void (PlayerCustomization::*change)(int);
    };
    Slot GlassesSlot() { return {glassesUnlocked, glassesBtnLock, &PlayerCustomization::ChangeGlasses}; }
    Slot CapSlot() { return {capUnlocked, capBtnLock, &PlayerCustomization::ChangeCap}; }
    Slot BagSlot() { return {bagUnlocked, bagBtnLock, &PlayerCustomization::ChangeBag}; }

    void PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex);
    void ApplyAccessory(Slot (PlayerCustomization::*slot)(), int index);
    // Asks for an interstitial whose dismissal runs `unlock` while this panel lives.
    void RequestUnlock(std::function<void()> unlock);
    void RefreshLockIcons();
    void PlayClick();
    void CreatePreview();
    void TurnPreview();
    void DestroyPreview();
    bool male() const { return currentGender != 0; }
    const engine::Ref<engine::Transform>& previewCamera() const { return male() ? boyCamTransform : girlCamTransform; }

    preview_stage::HiddenPlayer hidden_;
    static inline engine::StaticReset staticReset_{[] { instance = {}; }};
};
