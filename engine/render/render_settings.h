// RenderSettings: the scene-wide lighting of the current engine: the sky material, the ambient
// light colour and intensity, fog, and the sun light.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings {
public:
    static MaterialPtr skybox();
    static void SetSkybox(MaterialPtr material);
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float value);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static Light* sun();  // use now, never store
    static void SetSun(Light* light);
};

}  // namespace engine
