// Scene 2, the gameplay scene: the demo city with every system's objects.
#pragma once

namespace engine {
class Scene;
}

namespace content {

void BuildGameplayScene(engine::Scene& scene);

}  // namespace content
