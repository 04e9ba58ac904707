// NavigationService: the navigation mesh of the loaded scenes and everything that walks on it.
// Owns the baked NavMeshData, the agent simulation (a DetourCrowd) and the obstacle registry.
// The mesh is baked from the scenes' walkable and blocking colliders when a scene has loaded,
// or on first use (an agent enabled, a query) in a scene that has not baked yet; Bake and Rebake
// replace it at any time. The last bake is kept as baked: a bake of the very same input (a scene
// loaded again; keyed by a hash of the input, the settings and the carving) copies it instead of
// baking, and logs "Navigation mesh reused" in place of "Navigation mesh baked". In the frame's agents step it rebuilds tiles under changed carving
// obstacles (a budget per frame), then advances every agent once.
//
//   auto& nav = engine::Engine::current().Get<engine::NavigationService>();
//   nav.settings().snapRadius = 3.0f;
//   nav.Bake(input);                       // tests: plain geometry, no physics needed
#pragma once

#include "engine/core/engine.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

struct NavigationSettings {
    NavBuildSettings build;
    // How far a point may lie from the mesh and still be projected onto it: destinations, path
    // ends, Warp targets and agents being placed. Metres, >= 0.
    float snapRadius = 2.0f;
    // Bake from the scene's colliders as soon as a scene has loaded (else on first use).
    bool bakeOnSceneLoad = true;
    // Mesh tiles rebuilt per frame for carving obstacles; the rest wait for the next frames.
    int maxTileRebuildsPerFrame = 8;
    // Longest simulation step; a longer frame is split into steps of at most this, s.
    float maxStep = 0.1f;
};

class NavigationService final : public Service {
public:
    NavigationService();
    ~NavigationService() override;

    NavigationSettings& settings();

    // The current mesh, baked on first use when the loaded scenes have none yet; nullptr when
    // there is no engine scene to bake from. May be empty (nothing walkable).
    NavMeshData* mesh();
    // Replaces the mesh with a bake of `input` (carving obstacles cut in). Agents are put back
    // near where they stand and keep their destinations. False when nothing is walkable.
    bool Bake(const NavBuildInput& input);
    // Bakes again from the colliders of the loaded scenes.
    bool Rebake();
    // Drops the mesh: every agent goes off the mesh until the next Bake, Rebake or scene load.
    void Clear();
    float lastBakeMilliseconds() const;

    // Queries on the current mesh (see NavMesh for the static forms game code uses).
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask);
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // Agents currently simulated (on the mesh).
    int activeAgentCount() const;
    // Microseconds the last frame spent in the DetourCrowd update itself (the rest of the
    // agents step is our bookkeeping).
    double lastCrowdUpdateMicros() const;

    // Used by NavMeshAgent and NavMeshObstacle.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    bool ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    float RemainingDistance(const NavMeshAgent& agent);
    // Follows a transform that game code moved since the last step (a teleport).
    void Sync(NavMeshAgent& agent);

    void OnAgents() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnShutdown() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
