/*
 * Saves the selection first and applies it second, so the preferences are written even when no
 * configurator is assigned.
 */
#include "player/ui_player_setup_button.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "player/player_configurator.h"

void UIPlayerSetupButton::Methods(engine::MethodTable& m) { m.add("ApplySetup", &UIPlayerSetupButton::ApplySetup); }

void UIPlayerSetupButton::ApplySetup() {
    // ApplyPlayer compares this text exactly, so the spelling and capital of "Male" matter.
    const char* name = selectedGender == Gender::Male ? "Male" : "Female";
    engine::PlayerPrefs::SetString(GENDER_KEY, name);
    engine::PlayerPrefs::SetInt(MATERIAL_KEY, materialIndex);
    if (configurator) configurator->ApplyPlayer(name, materialIndex);
    else engine::LogWarning("UIPlayerSetupButton on {}: no configurator", this->name());
    engine::LogInfo("Button Applied → {} | Material: {}", name, materialIndex);
}
