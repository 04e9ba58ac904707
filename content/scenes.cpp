/*
 * Ties build indexes 0 to 2 to scene names and builders; registering builds nothing here, as each
 * lambda fills the scene the engine later passes to it.
 */
#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "content/menu_scene.h"
#include "content/start_scene.h"
#include "engine/core/engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    engine.AddScene(0, "Splash", [](engine::Scene& s) { BuildStartScene(s); });
    engine.AddScene(1, "MainMenu", [](engine::Scene& s) { BuildMenuScene(s); });
    engine.AddScene(2, "Gameplay", [](engine::Scene& s) { BuildGameplayScene(s); });
}

}  // namespace content
