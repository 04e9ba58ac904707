// PlayerConfigurator: switches the live model to the male or the female one at the current
// player's pose, switches the matching follow camera and gives the model a skin material.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

#include <string>
#include <vector>

namespace thirdperson {
class ThirdPersonCamera;
}

class PlayerConfigurator : public engine::Behaviour {
public:
    engine::Ref<engine::Object> malePlayer, femalePlayer;
    std::vector<engine::MaterialPtr> maleMaterials, femaleMaterials;
    std::string GENDER_KEY = "Gender";
    std::string MATERIAL_KEY = "Material";
    engine::Ref<thirdperson::ThirdPersonCamera> thirdPersonCameraBoy, thirdPersonCameraGril;

    static void Methods(engine::MethodTable& m);
    void ConfigurePlayer();
    void ApplyPlayer(const std::string& gender, int materialIndex);

private:
    void ApplyMaterial(const engine::Ref<engine::Object>& model, const std::vector<engine::MaterialPtr>& materials,
                       int index);
};
