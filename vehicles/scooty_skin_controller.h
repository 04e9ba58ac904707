// ScootySkinController: on the gameplay controller's object. Puts one of its textures on the two
// body renderers of the current scooter (mesh renderers on children 8 and 7 of the scooter's
// child 0; a missing one falls back to the first renderer at or below this object), each on the
// renderer's own material copy. No events, no routines; named call: "ApplySkin" (int).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/texture.h"

#include <string>
#include <vector>

namespace engine {
class Renderer;
}

class ScootySkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> scootyRenderer;   // found again at each apply (child 8)
    engine::Ref<engine::Renderer> scootyRenderer1;  // found again at each apply (child 7)
    std::vector<engine::TexturePtr> scootyTextures;
    std::string textureProperty = "_BaseMap";  // the material's texture slot

    // Skins both body renderers of GameManager::currentScooty with scootyTextures[index]; a bad
    // index, an empty list or a scooter without the body layout changes nothing and logs nothing.
    void ApplySkin(int index);

    static void Methods(engine::MethodTable& m);

private:
    // Finds the body part's mesh renderer (else the first renderer at or below this object) and
    // puts the skin on its own material copy; false, after the lookup only, for a bad index.
    bool SkinOne(engine::Ref<engine::Renderer>& slot, engine::Transform* bodyPart, int index);
};
