/*
 * Takes a button's item index to an unlock flag: a set flag applies the item at once, a cleared
 * one asks for an ad whose reward sets the flag, hides the lock icon and then applies the item.
 * Outfits end as a texture on a shared material, accessories as an event carrying the index. The
 * flag lists are empty until Start builds them, and an index outside its list is refused. The last
 * announced gender selects the outfit list, the preview prefab and the preview camera. Opening the
 * panel hides the live model through hidden_ and spawns a preview; closing it reverses both.
 */
#include "player/player_customization.h"

#include "AdsScipts/ads_manager.h"
#include "engine/core/log.h"
#include "frontend/sfx_manager.h"
#include "player/punch_controller.h"

#include <algorithm>

namespace {

using ObjectRef = PlayerCustomization::ObjectRef;

// The sign is tested before the cast, since -1 as size_t would be a huge number. Size 4 accepts 0
// to 3; size 0 accepts nothing.
bool Within(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// Only item 0 unlocked.
std::vector<bool> FreshFlags(size_t count) {
    // A count of 4 gives {true, false, false, false}. A count of 0 leaves the list empty, and the
    // guard then keeps flags[0] from being written.
    std::vector<bool> flags(count, false);
    if (!flags.empty()) flags[0] = true;
    return flags;
}

// An accessory count below 1 builds no flags, so no item of that slot can be applied.
std::vector<bool> FreshFlags(int count, const char* which) {
    if (count < 1) engine::LogWarning("PlayerCustomization: {} is {}: that slot has no items", which, count);
    // Clamped before the cast: a negative int turned into size_t would ask for an enormous vector.
    // With -2 the result is an empty list.
    return FreshFlags(static_cast<size_t>(std::max(count, 0)));
}

// The icon list may be shorter than the flag list or hold empty entries; both are skipped, so an
// unlock counts without an icon too.
void HideIcon(const std::vector<ObjectRef>& icons, int index) {
    if (Within(index, icons.size()) && icons[static_cast<size_t>(index)])
        icons[static_cast<size_t>(index)]->SetActive(false);
}

// Icon i shows exactly while flag i is false; icons past the flags are left alone.
void RefreshIcons(const std::vector<ObjectRef>& icons, const std::vector<bool>& flags) {
    const size_t n = std::min(icons.size(), flags.size());
    for (size_t i = 0; i < n; ++i)
        if (icons[i]) icons[i]->SetActive(!flags[i]);
}

void ResetOutfit(const engine::MaterialPtr& material, const std::vector<engine::TexturePtr>& textures,
                 const char* which) {
    // Without a texture 0 the material keeps the texture it has, and textures[0] is not read from
    // an empty list.
    if (!material || textures.empty()) {
        engine::LogWarning("PlayerCustomization: no {} outfit material or texture 0", which);
        return;
    }
    material->SetMainTexture(textures[0]);
}

}  // namespace

// The strings are separate from the C++ names: renaming a method does not change the name it is
// registered under.
void PlayerCustomization::Methods(engine::MethodTable& m) {
    m.add("OpenCustomizationPanel", &PlayerCustomization::OpenCustomizationPanel);
    m.add("CloseCustomizationPanel", &PlayerCustomization::CloseCustomizationPanel);
    m.add("OpenPanel", &PlayerCustomization::OpenPanel);
    m.add("ApplyTexture", &PlayerCustomization::ApplyTexture);
    m.add("DoChangeTexture", &PlayerCustomization::DoChangeTexture);
    m.add("ApplyGlasses", &PlayerCustomization::ApplyGlasses);
    m.add("ApplyCap", &PlayerCustomization::ApplyCap);
    m.add("ApplyBag", &PlayerCustomization::ApplyBag);
    m.add("ChangeGlasses", &PlayerCustomization::ChangeGlasses);
    m.add("ChangeCap", &PlayerCustomization::ChangeCap);
    m.add("ChangeBag", &PlayerCustomization::ChangeBag);
}

void PlayerCustomization::Awake() { instance = this; }

void PlayerCustomization::Start() {
    // Materials are shared assets that outlive the scene: every scene starts on outfit 0.
    ResetOutfit(girlMaterial, girlTextures, "girl");
    ResetOutfit(boyMaterial, boyTextures, "boy");
    OpenPanel(0);
    // Raised directly, not through ApplyGlasses: glassesUnlocked is still empty here and would
    // refuse index 0.
    ChangeGlasses(0);
    PunchController::OnPlayerEnable.add(this, &PlayerCustomization::PunchController_OnPlayerEnable);
    girlUnlocked = FreshFlags(girlTextures.size());
    boyUnlocked = FreshFlags(boyTextures.size());
    glassesUnlocked = FreshFlags(totalGlasses, "totalGlasses");
    capUnlocked = FreshFlags(totalCaps, "totalCaps");
    bagUnlocked = FreshFlags(totalBags, "totalBags");
    // Has to follow the flag lists above: RefreshIcons stops at the shorter list, so with empty
    // flags no icon would change.
    RefreshLockIcons();
}

// OnPlayerEnable is static and outlives this panel, so the listener added in Start is taken off
// here with the same object and method.
void PlayerCustomization::OnDestroy() {
    PunchController::OnPlayerEnable.remove(this, &PlayerCustomization::PunchController_OnPlayerEnable);
}

// Only stores the two values. Outfit list, prefab and camera are looked up from currentGender at
// each use, while a preview that already exists stays as it is.
void PlayerCustomization::PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex) {
    player = character;
    currentGender = genderIndex;
}

void PlayerCustomization::RefreshLockIcons() {
    RefreshIcons(glassesBtnLock, glassesUnlocked);
    RefreshIcons(capBtnLock, capUnlocked);
    RefreshIcons(bagBtnLock, bagUnlocked);
    RefreshIcons(girlClothesBtnLock, girlUnlocked);
    RefreshIcons(boyClothesBtnLock, boyUnlocked);
}

void PlayerCustomization::PlayClick() {
    if (SFX_Manager::Instance) SFX_Manager::Instance->PlaySingleSound(SFX_Manager::Instance->clickSound, 1.0f);
}

// ---- panel and tabs ----

void PlayerCustomization::OpenCustomizationPanel() {
    PlayClick();
    // Tab 0 is selected before the preview is created: a new preview faces the camera, which is
    // the right facing for tab 0 but not for tab 3.
    OpenPanel(0);
    if (customizationPanel) customizationPanel->SetActive(true);
    hidden_.Hide(player);
    if (boyClothesPanel) boyClothesPanel->SetActive(currentGender == 1);
    if (girlClothesPanel) girlClothesPanel->SetActive(currentGender == 0);
    CreatePreview();
}

void PlayerCustomization::CloseCustomizationPanel() {
    PlayClick();
    if (customizationPanel) customizationPanel->SetActive(false);
    hidden_.Show();
    DestroyPreview();
}

void PlayerCustomization::OpenPanel(int index) {
    // The index must exist in both lists: with 4 sub-panels and 3 highlights, tab 3 is refused.
    // The test precedes every change, so a refused index leaves the current tab showing.
    if (!Within(index, accessoriesPanel.size()) || !Within(index, btnSelectors.size())) {
        engine::LogWarning("PlayerCustomization: no tab {} ({} sub-panels, {} highlights)", index,
                           accessoriesPanel.size(), btnSelectors.size());
        return;
    }
    // Set before TurnPreview below, which chooses the facing from it.
    currentPanelIndex = index;
    for (const ObjectRef& p : accessoriesPanel)
        if (p) p->SetActive(false);
    for (const ObjectRef& s : btnSelectors)
        if (s) s->SetActive(false);
    const auto i = static_cast<size_t>(index);
    if (accessoriesPanel[i]) accessoriesPanel[i]->SetActive(true);
    if (btnSelectors[i]) btnSelectors[i]->SetActive(true);
    TurnPreview();
}

// ---- preview ----

void PlayerCustomization::CreatePreview() {
    // Opening a panel that is already open comes through here again; without this the earlier
    // preview would stay in the scene with nothing referring to it.
    DestroyPreview();
    const engine::Ref<engine::Transform>& cam = previewCamera();
    const engine::Prefab& prefab = male() ? boyPrefab : girlPrefab;
    if (!cam || !prefab) {
        engine::Log::Warning("Missing prefab or camera transform!");
        return;
    }
    currentInstance = preview_stage::SpawnPreview(prefab, *cam, spawnOffset);
}

void PlayerCustomization::TurnPreview() {
    const engine::Ref<engine::Transform>& cam = previewCamera();
    if (!currentInstance || !cam) return;
    // Computed from the camera each time, not from the present rotation, so repeated visits to tab
    // 3 do not add up half turns.
    engine::Quaternion facing = preview_stage::FacingCamera(*cam);
    // Half a turn about the up axis: on tab 3 the preview shows its back to the camera.
    if (currentPanelIndex == 3) facing = facing * engine::math::AngleAxis(180.0f, engine::math::Up);
    currentInstance->transform().SetRotation(facing);
}

void PlayerCustomization::DestroyPreview() {
    if (currentInstance) engine::Destroy(*currentInstance);
    // The empty reference makes a repeated call do nothing and tells TurnPreview that there is no
    // model to turn.
    currentInstance.reset();
}

// ---- outfits ----

void PlayerCustomization::RequestUnlock(std::function<void()> unlock) {
    // Without an ads manager the request ends here: `unlock` does not run and the item stays
    // locked.
    if (!AdsManager::instance) return;
    AdsManager::instance->ShowInterstitial(AdsManager::BindReward(*this, std::move(unlock)));
}

void PlayerCustomization::ApplyTexture(int index) {
    const bool boy = male();
    std::vector<bool>& flags = boy ? boyUnlocked : girlUnlocked;
    if (!Within(index, flags.size())) return;
    if (flags[static_cast<size_t>(index)]) {
        DoChangeTexture(index);
        return;
    }
    // The reward arrives later, when the panel may be gone, so the callback holds a Ref and tests
    // it before touching any member.
    engine::Ref<PlayerCustomization> self(this);
    RequestUnlock([self, boy, index] {
        if (!self) return;
        std::vector<bool>& f = boy ? self->boyUnlocked : self->girlUnlocked;
        if (Within(index, f.size())) f[static_cast<size_t>(index)] = true;
        HideIcon(boy ? self->boyClothesBtnLock : self->girlClothesBtnLock, index);
        self->DoChangeTexture(index);
    });
}

// Checks only the material and the range. The unlock flag is handled in ApplyTexture, which tests
// or sets it before calling this.
void PlayerCustomization::DoChangeTexture(int index) {
    PlayClick();
    const engine::MaterialPtr& material = male() ? boyMaterial : girlMaterial;
    const std::vector<engine::TexturePtr>& textures = male() ? boyTextures : girlTextures;
    if (!material || !Within(index, textures.size())) return;
    // The shared material itself: the live model and the preview change together.
    material->SetMainTexture(textures[static_cast<size_t>(index)]);
}

// ---- accessories ----

void PlayerCustomization::ApplyGlasses(int index) {
    if (!Within(index, glassesBtnLock.size())) return;
    ApplyAccessory(&PlayerCustomization::GlassesSlot, index);
}

void PlayerCustomization::ApplyCap(int index) { ApplyAccessory(&PlayerCustomization::CapSlot, index); }

void PlayerCustomization::ApplyBag(int index) { ApplyAccessory(&PlayerCustomization::BagSlot, index); }

// `slotOf` names the function that builds the slot, so one routine serves all three kinds.
// Example: ApplyCap(2) with capUnlocked {true, false, false, false} finds flag 2 false and
// requests the ad; the reward sets the flag, hides capBtnLock[2] and calls ChangeCap(2). The next
// ApplyCap(2) calls ChangeCap at once.
void PlayerCustomization::ApplyAccessory(Slot (PlayerCustomization::*slotOf)(), int index) {
    Slot slot = (this->*slotOf)();
    if (!Within(index, slot.flags.size())) return;
    if (slot.flags[static_cast<size_t>(index)]) {
        (this->*slot.change)(index);
        return;
    }
    engine::Ref<PlayerCustomization> self(this);
    // Captures `slotOf` and not `slot`: a Slot holds references into this panel, which may be
    // destroyed before the ad ends, so it is built anew once `self` has been tested.
    RequestUnlock([self, slotOf, index] {
        if (!self) return;
        Slot s = (self.get()->*slotOf)();
        if (Within(index, s.flags.size())) s.flags[static_cast<size_t>(index)] = true;
        HideIcon(s.locks, index);
        (self.get()->*s.change)(index);
    });
}

// Neither index nor flag is tested here: a pickup can give an item that is still locked in the
// panel, and its flag stays false.
void PlayerCustomization::ChangeGlasses(int index) {
    if (OnChangeGlasses.hasListeners()) OnChangeGlasses.raise(index);
}

void PlayerCustomization::ChangeCap(int index) {
    if (OnChangeCap.hasListeners()) OnChangeCap.raise(index);
}

void PlayerCustomization::ChangeBag(int index) {
    if (OnChangeBag.hasListeners()) OnChangeBag.raise(index);
}
