// The ads object of scene 0: the ads manager and the remote switches on one root that survives
// scene loads, with the no-ad notice and the coming-soon panel under it.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

// Builds the "AdsManager" root in `scene` and returns it. A copy built by a later visit of the
// scene destroys itself (its manager sees the surviving instance), remote switches included.
engine::Object& BuildAdsRoot(engine::Scene& scene);

}  // namespace content
