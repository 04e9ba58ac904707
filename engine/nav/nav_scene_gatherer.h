// Collects the navigation bake input from the loaded scenes: colliders marked walkable give
// surfaces with their area, solid colliders that do not move (no rigid body) give obstacles,
// triggers and moving bodies are left out.
#pragma once

#include "engine/nav/nav_build_input.h"

namespace engine {

class Engine;

void GatherSceneNavInput(Engine& engine, NavBuildInput& out);

}  // namespace engine
