// The coin wallet's own root object, built in scene 0: it survives scene loads, and a copy built
// by a later visit of the scene destroys itself.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

engine::Object& BuildWalletRoot(engine::Scene& scene);

}  // namespace content
