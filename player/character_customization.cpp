/*
 * Links the customization events to one model's accessory lists. Each event carries an item index
 * to the setter of its slot, and the setters share one helper that switches the whole list.
 */
#include "player/character_customization.h"

#include "engine/core/log.h"
#include "player/player_customization.h"

namespace {

// Walks the whole list, so the previous item needs no tracking: index 1 of three gives off, on,
// off, and -1 matches none. Empty entries are skipped but still count as positions.
void ShowOnly(const std::vector<engine::Ref<engine::Object>>& items, int index) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace

void CharacterCustomization::Start() {
    PlayerCustomization::OnChangeGlasses.add(this, &CharacterCustomization::SetGlasses);
    PlayerCustomization::OnChangeCap.add(this, &CharacterCustomization::SetCap);
    PlayerCustomization::OnChangeBag.add(this, &CharacterCustomization::SetBag);
}

// Mirrors Start pair by pair; a slot added there needs its removal here.
void CharacterCustomization::OnDestroy() {
    PlayerCustomization::OnChangeGlasses.remove(this, &CharacterCustomization::SetGlasses);
    PlayerCustomization::OnChangeCap.remove(this, &CharacterCustomization::SetCap);
    PlayerCustomization::OnChangeBag.remove(this, &CharacterCustomization::SetBag);
}

void CharacterCustomization::SetGlasses(int index) {
    engine::Log::Info("Glasses Updated");
    ShowOnly(glasses, index);
}

void CharacterCustomization::SetCap(int index) { ShowOnly(caps, index); }

void CharacterCustomization::SetBag(int index) { ShowOnly(bags, index); }
