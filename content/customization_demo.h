// The customization and emote panels of scene 2 and the world pickups.
//
// Every character model is dressed the same way (DressCharacter): an "Outfit" renderer on the
// gender's shared outfit material and the accessory objects "Glasses<i>", "Cap<i>", "Bag<i>"
// listed in its CharacterCustomization (glasses 0 shown, no cap, no bag). The live models of the
// rig are dressed so; the preview templates "BoyPreview" and "GirlPreview" too, with an animator
// carrying the emote triggers "0".."5" and no PunchController.
//
// Objects: the preview cameras "boyCamTransform" and "girlCamTransform" in a studio east of the
// city; "PlayerCustomization" and "AnimationManager"; on the HUD canvas
//   playercanvas/OpenCustomizationPanel, playercanvas/OpenPanel_Emotes
//   customizationPanel/{OpenPanel_Outfits,_Glasses,_Caps,_Bags}/btnSelectors, CloseCustomizationPanel
//   customizationPanel/Outfits/{boyClothesPanel,girlClothesPanel}/ApplyTexture_<i>/lock
//   customizationPanel/{Glasses,Caps,Bags}/{ApplyGlasses,ApplyCap,ApplyBag}_<i>/lock
//   animationPanel/PlayAnim_<i>/lock, animationPanel/ClosePanel
// and the pickups "Pickup_Backpack", "Pickup_Headphones", "Pickup_Sunglasses", "Pickup_Pet".
#pragma once

#include "content/city.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

class AnimationManager;
class CharacterCustomization;
class PlayerCustomization;
class RandomConsumables;

namespace content {

constexpr int kOutfits = 4;      // textures per gender
constexpr int kAccessories = 4;  // items per accessory slot
constexpr int kEmotes = 6;

enum class PickupKind { Backpack, Headphones, Sunglasses, Pet };

struct OutfitMaterials {
    engine::MaterialPtr boy, girl;
    std::vector<engine::TexturePtr> boyTextures, girlTextures;
};

// The two shared outfit materials (on texture 0) and their texture lists.
OutfitMaterials MakeOutfitMaterials();

// Adds the outfit renderer, the accessory objects and a CharacterCustomization to `model`.
CharacterCustomization& DressCharacter(engine::Object& model, const engine::MaterialPtr& outfit);

// A preview template of one gender: dressed, with the emote animator, without punch or collider.
engine::Prefab PreviewPrefab(const std::string& name, const engine::MaterialPtr& outfit);

struct CustomizationDemo {
    engine::Ref<PlayerCustomization> customization;
    engine::Ref<AnimationManager> emotes;
    engine::Ref<engine::Object> boyCam, girlCam;
    std::vector<engine::Ref<RandomConsumables>> pickups;
};

struct CustomizationOptions {
    engine::Vector3 studio{150.0f, 0.0f, 0.0f};  // where the preview cameras stand
    bool pickups = true;
};

// Dresses the rig's live models, builds both panels with their cameras, templates and HUD buttons
// (under the rig's canvas) and, unless asked not to, the demo city's pickups.
CustomizationDemo AddCustomizationDemo(engine::Scene& scene, GameplayRig& rig, const CityOptions& city = {},
                                       const CustomizationOptions& options = {},
                                       const OutfitMaterials& outfits = MakeOutfitMaterials());

// A pickup of one kind at `at` (a trigger sphere 1 m up, with its item objects as children).
RandomConsumables& AddPickup(engine::Scene& scene, PickupKind kind, const engine::Vector3& at);

}  // namespace content
