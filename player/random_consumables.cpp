/*
 * Chooses what to show on each enable and hands out the reward on the first touch by the player.
 * OnEnable and Give test the flags in the same order, with the pet as the last case, and
 * randomIndex carries the choice from one to the other. given_ closes the pickup until the next
 * enable.
 */
#include "player/random_consumables.h"

#include "AdsScipts/ads_manager.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "gameplay/pet_follower.h"
#include "player/player_customization.h"

namespace {

void SetAll(const std::vector<RandomConsumables::ObjectRef>& items, bool active) {
    for (const auto& item : items)
        if (item) item->SetActive(active);
}

}  // namespace

void RandomConsumables::HideItems() {
    SetAll(allBackPacks, false);
    SetAll(allHeadPhones, false);
    SetAll(allSunGlasses, false);
}

void RandomConsumables::OnEnable() {
    given_ = false;
    // Clears all three lists first, so an item left active does not show beside the chosen one.
    HideItems();
    const std::vector<ObjectRef>* shown = nullptr;
    if (backPack && !allBackPacks.empty()) shown = &allBackPacks;
    else if (headPhones && !allHeadPhones.empty()) shown = &allHeadPhones;
    else if (sunGlasses && !allSunGlasses.empty()) shown = &allSunGlasses;
    if (!shown) {
        if (pet) pet->SetActive(true);
        return;
    }
    // Give passes this same number on as the item index, so the order of the list decides which
    // accessory is put on.
    randomIndex = engine::Random::Range(0, static_cast<int>(shown->size()));
    const ObjectRef& item = (*shown)[static_cast<size_t>(randomIndex)];
    if (item) item->SetActive(true);
}

void RandomConsumables::OnTriggerEnter(engine::Collider& other) {
    if (given_ || !other.CompareTag("Player")) return;
    // Set before Give runs, so a contact arriving during it is already turned away.
    given_ = true;
    Give();
}

void RandomConsumables::Give() {
    HideItems();
    // The ad never blocks or conditions the pickup.
    if (AdsManager::instance) AdsManager::instance->ShowMaxInterstitial();
    PlayerCustomization* panel = PlayerCustomization::instance.get();
    // The kind given follows the flags alone, also when the flagged list was empty.
    if (backPack) {
        if (panel) panel->ChangeBag(randomIndex);
    } else if (headPhones) {
        if (panel) panel->ChangeCap(randomIndex);
    } else if (sunGlasses) {
        if (panel) panel->ChangeGlasses(randomIndex);
    } else if (PetFollower::instance) {
        PetFollower::instance->ActivatePet();
    }
    object().SetActive(false);
}
