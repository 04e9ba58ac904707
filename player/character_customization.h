// CharacterCustomization: on every character model (the live models and the panels' previews).
// Owns nothing; lists the model's accessory objects per slot, one per item index. From its first
// frame until it is destroyed it listens to PlayerCustomization::OnChangeGlasses, OnChangeCap and
// OnChangeBag and shows exactly the named item of that slot.
#pragma once

#include "engine/core/behaviour.h"

#include <vector>

class CharacterCustomization : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> glasses;  // scene
    std::vector<engine::Ref<engine::Object>> bags;     // scene
    std::vector<engine::Ref<engine::Object>> caps;     // scene

    // Show item `index` of the slot and hide the others; an index outside the list hides them all.
    void SetGlasses(int index);
    void SetCap(int index);
    void SetBag(int index);

protected:
    void Start() override;
    void OnDestroy() override;
};
