#include "engine/nav/nav_scene_gatherer.h"

#include "engine/core/engine.h"

namespace engine {

// Filled in once the physics colliders exist; until then scenes bake from nothing.
void GatherSceneNavInput(Engine&, NavBuildInput&) {}

}  // namespace engine
