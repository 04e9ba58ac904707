/*
 * Makes one of two scene models the live player, with the choice read from the preferences or
 * passed in by a caller. ApplyPlayer puts the chosen model at the current player's pose, hands it
 * to GameManager as the new player, then toggles models and cameras and sets the material. Its
 * early returns come before the first change, so a call that stops there leaves the scene as it
 * was.
 */
#include "player/player_configurator.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "gameplay/game_manager.h"
#include "packages/third_person/third_person_camera.h"

void PlayerConfigurator::Methods(engine::MethodTable& m) {
    m.add("ConfigurePlayer", &PlayerConfigurator::ConfigurePlayer);
}

void PlayerConfigurator::ConfigurePlayer() {
    ApplyPlayer(engine::PlayerPrefs::GetString(GENDER_KEY, "Male"), engine::PlayerPrefs::GetInt(MATERIAL_KEY, 0));
}

void PlayerConfigurator::ApplyPlayer(const std::string& gender, int materialIndex) {
    if (!GameManager::instance) {
        engine::LogWarning("PlayerConfigurator: no GameManager in the scene");
        return;
    }
    GameManager& gm = *GameManager::instance;
    engine::Ref<engine::Transform> pose = gm.player;
    if (!pose) return;
    // The match is exact: "male" or an empty string selects the female model.
    bool male = gender == "Male";
    auto& chosen = male ? malePlayer : femalePlayer;
    if (!chosen) {
        engine::LogWarning("PlayerConfigurator: no {} model", male ? "male" : "female");
        return;
    }
    chosen->transform().SetPosition(pose->position());
    chosen->transform().SetRotation(pose->rotation());
    gm.player = chosen->transform();
    if (malePlayer) malePlayer->SetActive(male);
    if (femalePlayer) femalePlayer->SetActive(!male);
    if (thirdPersonCameraBoy) thirdPersonCameraBoy->object().SetActive(male);
    if (thirdPersonCameraGril) thirdPersonCameraGril->object().SetActive(!male);
    ApplyMaterial(chosen, male ? maleMaterials : femaleMaterials, materialIndex);
    engine::LogInfo("Applied → Gender: {} | Material Index: {}", gender, materialIndex);
}

void PlayerConfigurator::ApplyMaterial(const engine::Ref<engine::Object>& model,
                                       const std::vector<engine::MaterialPtr>& materials, int index) {
    // An index outside the list keeps the present material: with 3 entries, both -1 and 3 change
    // nothing.
    if (!model || materials.empty() || index < 0 || index >= static_cast<int>(materials.size())) return;
    auto* renderer = model->GetComponentInChildren<engine::Renderer>(true);
    if (renderer) renderer->SetMaterial(materials[static_cast<size_t>(index)]);
}
