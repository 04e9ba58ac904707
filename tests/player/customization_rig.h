// Test fixture of the customization, emote and pickup tests: the ads root over the scripted SDK
// stand-ins (an interstitial is ready unless asked otherwise, every ad stays up 1 s), the gameplay
// rig with the customization content (the city's pickups left out), a click-sound service, and
// the live model of the saved gender stepped past its first frames.
#pragma once

#include "tests/AdsScipts/ads_rig.h"

#include "content/customization_demo.h"
#include "content/gameplay_rig.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui.h"
#include "frontend/sfx_manager.h"
#include "gameplay/game_manager.h"
#include "player/animation_manager.h"
#include "player/character_customization.h"
#include "player/player_customization.h"

#include <functional>
#include <optional>
#include <string>

namespace customization_test {

struct Options {
    bool female = false;   // "SelectedGender" Female: the female model is live
    bool adReady = true;   // the mediation interstitial loads; otherwise it never does
    bool ads = true;       // an ads manager exists
    std::optional<content::OutfitMaterials> outfits;  // materials kept from an earlier scene
    std::function<void(engine::Scene&)> before;  // objects ahead of the rig in scene order
    // Scene values to change before the first frame.
    std::function<void(engine::Scene&, content::GameplayRig&, content::CustomizationDemo&)> after;
};

inline adstest::RigOptions AdsOptions() {
    adstest::RigOptions o;
    o.boot = false;
    return o;
}

struct CustomizationRig {
    adstest::AdsRig ads{adstest::Switches({"AdInter"}), AdsOptions()};
    engine::testing::World& w = ads.w;
    content::OutfitMaterials outfits = content::MakeOutfitMaterials();
    content::GameplayRig rig;
    content::CustomizationDemo demo;

    explicit CustomizationRig(const Options& o = {}) {
        if (!o.adReady) ads.max().scripts().SetLoadRule("@inter", adstest::Loads(sdkcommon::LoadResult::Silent));
        if (o.ads) ads.Boot();
        if (o.female) engine::PlayerPrefs::SetString("SelectedGender", "Female");
        if (o.outfits) outfits = *o.outfits;
        // Scene 2, so a test can reload it; the ads root survives the loads.
        w.engine().AddScene(2, "Gameplay", [this, o](engine::Scene& s) {
            if (o.before) o.before(s);
            rig = content::BuildGameplayRig(s);
            content::CustomizationOptions co;
            co.pickups = false;
            demo = content::AddCustomizationDemo(s, rig, {}, co, outfits);
            auto& sfx = s.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
            sfx.clickSound = engine::AudioClip::Create("click", 0.2f);
            if (o.after) o.after(s, rig, demo);
        });
        w.engine().LoadNow(2);
        w.StepFrames(2);
    }

    PlayerCustomization& pc() { return *demo.customization; }
    AnimationManager& am() { return *demo.emotes; }
    engine::Object& live() { return rig.gm->player->object(); }

    // Reloads the gameplay scene (the restart button's road) and steps past its first frames.
    void Reload() {
        engine::SceneManager::LoadScene(2);
        w.StepFrames(3);
    }

    void Tap(const std::string& path) {
        engine::UI::Tap(path);
        w.StepFrames(1);
    }
    // Long enough for a requested interstitial to be shown and dismissed.
    void WaitForAd() { ads.Step(2.0); }

    // The objects of one accessory slot on a model, by slot name ("glasses", "caps", "bags").
    static const std::vector<engine::Ref<engine::Object>>& Items(const CharacterCustomization& c,
                                                                   const std::string& slot) {
        if (slot == "glasses") return c.glasses;
        if (slot == "caps") return c.caps;
        return c.bags;
    }
    // The one shown item's index, -1 for none, -2 for more than one.
    static int Shown(const std::vector<engine::Ref<engine::Object>>& items) {
        int shown = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || !items[i]->activeSelf()) continue;
            if (shown != -1) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    static int Shown(const engine::Object& model, const std::string& slot) {
        auto* c = model.GetComponent<CharacterCustomization>();
        return c ? Shown(Items(*c, slot)) : -3;
    }
    static bool Active(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    // Live objects with this name.
    static int CountNamed(const std::string& name) {
        int n = 0;
        engine::ForEachObject([&](engine::Object& o) { n += o.name == name && !o.pendingDestroy(); });
        return n;
    }
};

}  // namespace customization_test
