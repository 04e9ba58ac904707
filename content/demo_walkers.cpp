/*
 * Keeps pedestrians strolling by switching each between walking and pausing, held in walking_.
 * Start puts the walker on the mesh and fixes its home, PickNext sends it to a random point near
 * there, and Update waits for the arrival, counts down a pause and calls PickNext again.
 * AddDemoWalkers builds the walkers with agents limited to the sidewalk area.
 */
#include "content/demo_walkers.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

#include <cmath>
#include <string>

namespace content {

namespace {
constexpr float kFindSidewalk = 10.0f;  // how far a walker looks for the mesh from its spot, m
constexpr int kSidewalkMask = engine::NavArea::Mask(engine::NavArea::Walkable);
}  // namespace

void DemoWanderer::Start() {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) return;
    if (!agent->isOnNavMesh()) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(transform().position(), hit, kFindSidewalk, kSidewalkMask))
            agent->Warp(hit.position);
    }
    // Taken after the warp, so wandering centres on the sidewalk spot and not on a start position
    // that may lie off the mesh.
    home_ = transform().position();
    walking_ = PickNext();
}

void DemoWanderer::Update() {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent || !agent->isOnNavMesh()) return;
    if (walking_) {
        // The distance is trusted only once the path is ready. With stoppingDistance 0.3, arrival
        // counts from 0.6 m.
        if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance + 0.3f) return;
        walking_ = false;
        pauseLeft_ = engine::Random::Range(pauseMin, std::max(pauseMin, pauseMax));
        if (!arrivedOnce_) {
            arrivedOnce_ = true;
            const engine::Vector3 p = transform().position();
            engine::LogInfo("Demo walker {} arrived at ({:.1f}, {:.1f})", object().name, p.x, p.z);
        }
        return;
    }
    pauseLeft_ -= engine::Time::deltaTime();
    if (pauseLeft_ <= 0.0f) walking_ = PickNext();
}

bool DemoWanderer::PickNext() {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent || !agent->isOnNavMesh()) return false;
    // A try fails when no allowed area lies within 2 m of the random point or the agent refuses
    // the destination.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const engine::Vector2 d = engine::Random::insideUnitCircle() * wanderRadius;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(home_ + engine::Vector3(d.x, 0.0f, d.y), hit, 2.0f, agent->areaMask))
            continue;
        if (agent->SetDestination(hit.position)) return true;
    }
    // Update counts this down first, so a failed search is not repeated every frame.
    pauseLeft_ = pauseMin;  // try again after a pause
    return false;
}

void AddDemoWalkers(engine::Scene& scene, const DemoWalkerOptions& options) {
    auto& root = scene.CreateObject("DemoWalkers");
    const int count = std::max(0, options.count);
    for (int i = 0; i < count; ++i) {
        auto& walker = scene.CreateObject("DemoWalker_" + std::to_string(i + 1), &root.transform());
        // Even steps round the ring: six walkers stand 60 degrees apart, the first on the +X side.
        const float angle = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        walker.transform().SetPosition(options.centre +
                                       engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * options.spread);
        auto& agent = walker.AddComponent<engine::NavMeshAgent>();
        // Speeds run from 1.4 to 1.7 m/s and repeat after four walkers.
        agent.speed = 1.4f + 0.1f * static_cast<float>(i % 4);
        agent.acceleration = 4.0f;
        agent.angularSpeed = 240.0f;
        agent.radius = 0.35f;
        agent.stoppingDistance = 0.3f;
        agent.areaMask = kSidewalkMask;
        auto& wander = walker.AddComponent<DemoWanderer>();
        wander.wanderRadius = options.wanderRadius;
    }
}

}  // namespace content
