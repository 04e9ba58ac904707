// RandomConsumables: a world pickup. Each time it is enabled it shows one random item of the first
// flagged, non-empty list (backpacks, headphones, sunglasses), or its pet when none qualifies.
// On contact with a "Player" collider it gives the kind its flags name through
// PlayerCustomization (headphones go to the cap slot) or calls the pet companion, requests an
// interstitial, and deactivates itself. Owns its item objects; raises and listens to nothing.
#pragma once

#include "engine/core/behaviour.h"

#include <vector>

class RandomConsumables : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    // ---- fields, in declaration order ----
    bool backPack = false;                   // scene
    std::vector<ObjectRef> allBackPacks;     // scene
    bool headPhones = false;                 // scene
    std::vector<ObjectRef> allHeadPhones;    // scene
    bool sunGlasses = false;                 // scene
    std::vector<ObjectRef> allSunGlasses;    // scene
    ObjectRef pet;                           // scene: the pet shown on a pet pickup
    int randomIndex = 0;                     // the item shown

protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void HideItems();
    void Give();

    // Set by the first contact that gives: later contacts of the same step give nothing.
    bool given_ = false;
};
