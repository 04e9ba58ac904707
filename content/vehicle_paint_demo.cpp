/*
 * Hangs the scooter skins on the GameManager's own object, so the rig must be built first.
 */
#include "content/vehicle_paint_demo.h"

#include "engine/render/texture.h"
#include "gameplay/game_manager.h"
#include "vehicles/scooty_skin_controller.h"

namespace content {

ScootySkinController* AddVehiclePaint(const GameplayRig& rig) {
    if (!rig.gm) return nullptr;
    engine::Object& holder = rig.gm->object();
    auto* skin = holder.GetComponent<ScootySkinController>();
    // Adds a controller only if there is none. The texture list is replaced either way, so a
    // repeated call leaves red, blue and black at indexes 0, 1 and 2.
    if (!skin) skin = &holder.AddComponent<ScootySkinController>();
    skin->scootyTextures = {engine::Texture::Create("ScootySkin_Red", 512, 512),
                            engine::Texture::Create("ScootySkin_Blue", 512, 512),
                            engine::Texture::Create("ScootySkin_Black", 512, 512)};
    return skin;
}

}  // namespace content
