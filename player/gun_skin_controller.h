// GunSkinController: puts one of its textures on the live player's rifle (the mesh renderer on
// the first child of gun 0, else the first renderer at or below this object), on the renderer's
// own material copy. The choice is not stored. No events, no routines; named call: "ApplySkin" (int).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/texture.h"

#include <string>
#include <vector>

namespace engine {
class Renderer;
}

class GunSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> gunRenderer;  // found again at each apply
    std::vector<engine::TexturePtr> gunTextures;
    std::string textureProperty = "_BaseMap";  // the material's texture slot

    // Also sets GameManager::wasAimingBeforeVehicle, so the next vehicle exit draws the rifle.
    void ApplySkin(int index);

    static void Methods(engine::MethodTable& m);
};
