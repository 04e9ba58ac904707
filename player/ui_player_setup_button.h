// UIPlayerSetupButton: a scene button that stores a gender ("Male"/"Female" by name) and a skin
// variant in the preferences and applies them through the configurator.
#pragma once

#include "engine/core/behaviour.h"

class PlayerConfigurator;

class UIPlayerSetupButton : public engine::Behaviour {
public:
    enum class Gender { Male = 0, Female = 1 };
    Gender selectedGender = Gender::Male;
    int materialIndex = 0;
    engine::Ref<PlayerConfigurator> configurator;
    static constexpr const char* GENDER_KEY = "SelectedGender";
    static constexpr const char* MATERIAL_KEY = "SelectedMaterialIndex";

    static void Methods(engine::MethodTable& m);
    void ApplySetup();
};
