/*
 * Assembles the character dressing, the two preview cameras, the customization and emote panels,
 * and the pickups, and wires them to their components. AddCustomizationDemo is the main path: it
 * dresses the live models, makes one preview template and one camera per gender, and gives the
 * same pair to both panel components before the panels are built. Live models and previews share
 * one outfit material per gender. Buttons, lock icons and item objects are tied together by index
 * alone, so their lists have to keep the same order and length.
 */
#include "content/customization_demo.h"

#include "content/ui_helpers.h"
#include "engine/anim/animator.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gameplay/game_manager.h"
#include "player/animation_manager.h"
#include "player/character_customization.h"
#include "player/player_customization.h"
#include "player/random_consumables.h"

#include <string>

namespace content {

namespace {

using ObjectRef = engine::Ref<engine::Object>;
using engine::Vector3;

std::string Indexed(const char* base, int i) { return std::string(base) + std::to_string(i); }

// The name serves as both object name and mesh name. The layer is copied from the parent at this
// moment, so the parent needs its layer beforehand.
engine::Object& MakeItem(engine::Transform& parent, const std::string& name, const Vector3& at, bool shown) {
    engine::Object& item = engine::CreateObject(name, &parent);
    item.layer = parent.object().layer;
    item.transform().SetLocalPosition(at);
    item.AddComponent<engine::MeshRenderer>().mesh = name;
    item.SetActive(shown);
    return item;
}

// `shown` is the index of the one visible item; -1 matches none and hides them all. An item's
// place in the list is the number in its name.
std::vector<ObjectRef> MakeItems(engine::Transform& parent, const char* base, const Vector3& at, int shown) {
    std::vector<ObjectRef> items;
    for (int i = 0; i < kAccessories; ++i) items.emplace_back(MakeItem(parent, Indexed(base, i), at, i == shown));
    return items;
}

// ---- the panels ----

// A row of item buttons bound to `method` with their index, each with its lock icon "lock"
// (shown at start from `lockedFrom` on).
std::vector<ObjectRef> MakeItemButtons(engine::Transform& parent, engine::Component& target, const char* method,
                                       int count, int lockedFrom) {
    std::vector<ObjectRef> locks;
    for (int i = 0; i < count; ++i) {
        // The index is both the call's argument and the name's suffix, and the lock goes into the
        // list at that same place.
        engine::Button& b = MakeButton(parent, &target, method, i, std::string(method) + "_" + std::to_string(i));
        engine::Object& lock = MakeImage(b.transform(), "lock").object();
        // With `lockedFrom` 2, buttons 0 and 1 start without the icon; with 0 every button shows
        // it.
        lock.SetActive(i >= lockedFrom);
        locks.emplace_back(lock);
    }
    return locks;
}

void BuildCustomizationPanel(engine::Transform& canvas, PlayerCustomization& pc) {
    engine::Object& panel = MakePanel(canvas, "customizationPanel", false);
    pc.customizationPanel = panel;
    engine::Transform& t = panel.transform();
    // This order is a contract: the tab's index is the argument of OpenPanel and the position in
    // btnSelectors and accessoriesPanel, and the code below picks the panels by number. Reordering
    // the names alone would put glasses buttons under another tab.
    const char* tabs[] = {"Outfits", "Glasses", "Caps", "Bags"};
    for (int i = 0; i < 4; ++i) {
        engine::Button& tab = MakeButton(t, &pc, "OpenPanel", i, std::string("OpenPanel_") + tabs[i]);
        pc.btnSelectors.emplace_back(MakeImage(tab.transform(), "btnSelectors").object());
    }
    MakeButton(t, &pc, "CloseCustomizationPanel");
    // Fills the list that the lines below index with 0 to 3, so it has to run first.
    for (const char* tab : tabs) pc.accessoriesPanel.emplace_back(MakePanel(t, tab));

    engine::Transform& outfits = pc.accessoriesPanel[0]->transform();
    engine::Object& boys = MakePanel(outfits, "boyClothesPanel");
    engine::Object& girls = MakePanel(outfits, "girlClothesPanel");
    pc.boyClothesPanel = boys;
    pc.girlClothesPanel = girls;
    // Every icon starts shown; the first frame hides those of unlocked items.
    pc.boyClothesBtnLock = MakeItemButtons(boys.transform(), pc, "ApplyTexture", kOutfits, 0);
    // Both genders' buttons call the same method with the same indices, so the call itself does
    // not carry the gender. Their object names repeat too; only the parent panel tells
    // ApplyTexture_0 of one from the other.
    pc.girlClothesBtnLock = MakeItemButtons(girls.transform(), pc, "ApplyTexture", kOutfits, 0);
    pc.glassesBtnLock = MakeItemButtons(pc.accessoriesPanel[1]->transform(), pc, "ApplyGlasses", kAccessories, 0);
    pc.capBtnLock = MakeItemButtons(pc.accessoriesPanel[2]->transform(), pc, "ApplyCap", kAccessories, 0);
    pc.bagBtnLock = MakeItemButtons(pc.accessoriesPanel[3]->transform(), pc, "ApplyBag", kAccessories, 0);
    // The totals must match the number of buttons made above and of items made by DressCharacter,
    // which use the same constant.
    pc.totalGlasses = pc.totalCaps = pc.totalBags = kAccessories;
}

void BuildEmotePanel(engine::Transform& canvas, AnimationManager& am) {
    engine::Object& panel = MakePanel(canvas, "animationPanel", false);
    am.animationPanel = panel;
    // Emotes below kFreeEmotes start without a lock icon.
    am.btnLockVisuals = MakeItemButtons(panel.transform(), am, "PlayAnim", kEmotes, AnimationManager::kFreeEmotes);
    MakeButton(panel.transform(), &am, "ClosePanel");
}

engine::Object& MakePreviewCamera(engine::Scene& scene, const char* name, const Vector3& at) {
    engine::Object& cam = scene.CreateObject(name);
    // Raised 1.2 m above the given spot. No rotation is set, so the camera keeps the default
    // heading along +Z.
    cam.transform().SetPosition(at + Vector3(0.0f, 1.2f, 0.0f));
    cam.AddComponent<engine::Camera>();  // untagged: never the main camera
    return cam;
}

// ---- the pickups ----

void AddDemoPickups(engine::Scene& scene, const CityOptions& city, const Vector3& spawn,
                    std::vector<engine::Ref<RandomConsumables>>& out) {
    // Block 5: east of the spawn, off the sidewalk the player walks north on.
    out.emplace_back(AddPickup(scene, PickupKind::Backpack, spawn + Vector3(3.0f, 0.0f, 0.0f)));
    const float corner = city.blockSize * 0.5f - 4.0f;  // on the sidewalk, 4 m in from the edge
    // The block numbers assume the 3 x 3 grid, where 6 lies east of the centre at (72, 0, 0) and 8
    // north of it at (0, 0, 72). With the default sizes the corner offset is 26 m, which puts the
    // headphones at (46, 0, -20), the sunglasses at (46, 0, 20) and the pet at (-20, 0, 46).
    const Vector3 block6 = BlockCenter(city, 6), block8 = BlockCenter(city, 8);
    out.emplace_back(AddPickup(scene, PickupKind::Headphones, block6 + Vector3(-corner, 0.0f, -corner + 6.0f)));
    out.emplace_back(AddPickup(scene, PickupKind::Sunglasses, block6 + Vector3(-corner, 0.0f, corner - 6.0f)));
    out.emplace_back(AddPickup(scene, PickupKind::Pet, block8 + Vector3(-corner + 6.0f, 0.0f, -corner)));
}

}  // namespace

// Creates a fresh pair on each call. Models that should change outfit together must be given the
// same result, not separate ones.
OutfitMaterials MakeOutfitMaterials() {
    OutfitMaterials m;
    m.boy = engine::Material::Create("boyMaterial");
    m.girl = engine::Material::Create("girlMaterial");
    for (int i = 0; i < kOutfits; ++i) {
        m.boyTextures.push_back(engine::Texture::Create(Indexed("BoyOutfit", i), 512, 512));
        m.girlTextures.push_back(engine::Texture::Create(Indexed("GirlOutfit", i), 512, 512));
    }
    // Relies on kOutfits being at least 1.
    m.boy->SetMainTexture(m.boyTextures[0]);
    m.girl->SetMainTexture(m.girlTextures[0]);
    return m;
}

// Meant to run once per model: a second call would add another outfit object, another set of items
// and another component. Set the model's layer first, since the new children copy it.
CharacterCustomization& DressCharacter(engine::Object& model, const engine::MaterialPtr& outfit) {
    engine::Transform& t = model.transform();
    engine::Object& clothes = engine::CreateObject("Outfit", &t);
    clothes.layer = model.layer;
    clothes.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMaterial(outfit);
    auto& dress = model.AddComponent<CharacterCustomization>();
    // Positions are local to the model's root, with +Z to the front: glasses 0.1 m ahead at 1.65
    // m, bags 0.2 m behind the back.
    dress.glasses = MakeItems(t, "Glasses", {0.0f, 1.65f, 0.1f}, 0);
    dress.caps = MakeItems(t, "Cap", {0.0f, 1.8f, 0.0f}, -1);
    dress.bags = MakeItems(t, "Bag", {0.0f, 1.3f, -0.2f}, -1);
    return dress;
}

engine::Prefab PreviewPrefab(const std::string& name, const engine::MaterialPtr& outfit) {
    // The builder runs after this function has returned, so it captures the material pointer by
    // value. Each preview gets objects of its own but wears the shared material.
    return {name, [outfit](engine::Object& o) {
                auto& anim = o.AddComponent<engine::Animator>();
                anim.controllerName = "EmoteController";
                // The trigger names are plain digits that match the indices the PlayAnim buttons
                // pass.
                for (int i = 0; i < kEmotes; ++i)
                    anim.AddParameter(std::to_string(i), engine::AnimatorControllerParameterType::Trigger);
                engine::Object& body = engine::CreateObject("Body", &o.transform());
                body.AddComponent<engine::SkinnedMeshRenderer>();
                DressCharacter(o, outfit);
            }};
}

RandomConsumables& AddPickup(engine::Scene& scene, PickupKind kind, const Vector3& at) {
    // Indexed by the enum's value, so the names must follow the order of PickupKind.
    const char* names[] = {"Pickup_Backpack", "Pickup_Headphones", "Pickup_Sunglasses", "Pickup_Pet"};
    engine::Object& o = scene.CreateObject(names[static_cast<int>(kind)]);
    o.transform().SetPosition(at);
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetCenter({0.0f, 1.0f, 0.0f});
    // Together with the centre at 1 m this covers heights from 0.2 to 1.8 m, about a standing
    // character's body.
    sphere.SetRadius(0.8f);
    sphere.SetIsTrigger(true);
    auto& pickup = o.AddComponent<RandomConsumables>();
    engine::Transform& t = o.transform();
    // The items sit at the centre of the trigger sphere.
    const Vector3 shelf{0.0f, 1.0f, 0.0f};
    switch (kind) {
        case PickupKind::Backpack:
            pickup.backPack = true;
            // As with the other lists below, nothing is visible at the start.
            pickup.allBackPacks = MakeItems(t, "BackPack", shelf, -1);
            break;
        case PickupKind::Headphones:
            pickup.headPhones = true;
            pickup.allHeadPhones = MakeItems(t, "HeadPhones", shelf, -1);
            break;
        case PickupKind::Sunglasses:
            pickup.sunGlasses = true;
            pickup.allSunGlasses = MakeItems(t, "SunGlasses", shelf, -1);
            break;
        case PickupKind::Pet:
            // The pet is a single object rather than a list, and sits lower, near the ground. No
            // kind flag is set for it here.
            pickup.pet = MakeItem(t, "pet", {0.0f, 0.3f, 0.0f}, false);
            break;
    }
    return pickup;
}

// Copes with a partial rig: a missing model is not dressed, and without a canvas the cameras and
// components still exist but get no panels or buttons. The pickups do not depend on the canvas.
CustomizationDemo AddCustomizationDemo(engine::Scene& scene, GameplayRig& rig, const CityOptions& city,
                                       const CustomizationOptions& options, const OutfitMaterials& outfits) {
    CustomizationDemo out;
    if (rig.male) DressCharacter(*rig.male, outfits.boy);
    if (rig.female) DressCharacter(*rig.female, outfits.girl);

    // The studio: each camera looks north at its preview 2 m ahead.
    engine::Object& boyCam = MakePreviewCamera(scene, "boyCamTransform", options.studio + Vector3(-5.0f, 0.0f, 0.0f));
    // By default the cameras stand at x = 145 and x = 155, beyond the city's edge at 120 and 10 m
    // apart.
    engine::Object& girlCam = MakePreviewCamera(scene, "girlCamTransform", options.studio + Vector3(5.0f, 0.0f, 0.0f));
    out.boyCam = boyCam;
    out.girlCam = girlCam;
    const engine::Prefab boyPreview = PreviewPrefab("BoyPreview", outfits.boy);
    const engine::Prefab girlPreview = PreviewPrefab("GirlPreview", outfits.girl);

    auto& pc = scene.CreateObject("PlayerCustomization").AddComponent<PlayerCustomization>();
    pc.boyPrefab = boyPreview;
    pc.girlPrefab = girlPreview;
    pc.boyMaterial = outfits.boy;
    pc.girlMaterial = outfits.girl;
    pc.boyTextures = outfits.boyTextures;
    pc.girlTextures = outfits.girlTextures;
    pc.boyCamTransform = boyCam.transform();
    pc.girlCamTransform = girlCam.transform();
    out.customization = pc;

    auto& am = scene.CreateObject("AnimationManager").AddComponent<AnimationManager>();
    // The same templates and cameras as above, so both panels present their previews in the same
    // two places.
    am.boyPrefab = boyPreview;
    am.girlPrefab = girlPreview;
    am.boyCamTransform = boyCam.transform();
    am.girlCamTransform = girlCam.transform();
    out.emotes = am;

    if (rig.canvas) {
        engine::Transform& canvas = rig.canvas->transform();
        BuildCustomizationPanel(canvas, pc);
        BuildEmotePanel(canvas, am);
        GameManager* gm = rig.gm.get();
        // The opening buttons go under the game manager's playercanvas if there is one, otherwise
        // directly on the rig's canvas. The manager is tested before it is read, as it may be
        // absent.
        engine::Transform& hud = gm && gm->playercanvas ? gm->playercanvas->transform() : canvas;
        MakeButton(hud, &pc, "OpenCustomizationPanel");
        // Named explicitly because the customization tabs also call a method named OpenPanel, on
        // the other component.
        MakeButton(hud, &am, "OpenPanel", {}, "OpenPanel_Emotes");
    }
    if (options.pickups) {
        // Read at build time, so the male model must already stand at the spawn; without one the
        // backpack is placed relative to the origin.
        const Vector3 spawn = rig.male ? rig.male->transform().position() : Vector3(0.0f);
        AddDemoPickups(scene, city, spawn, out.pickups);
    }
    return out;
}

}  // namespace content
