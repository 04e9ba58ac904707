// The game's scenes by build index: 0 start screen, 1 main menu, 2 gameplay.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers scenes 0, 1 and 2 with the engine.
void RegisterScenes(engine::Engine& engine);

}  // namespace content
