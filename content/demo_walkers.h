// Demo walkers for the gameplay scene: a few pedestrians with a NavMeshAgent and a DemoWanderer
// that strolls between random sidewalk points near its home, pausing at each. They show the
// navigation mesh and the agents at work in the main job; no game system depends on them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

#include <vector>

namespace content {

// Picks a random sidewalk point within `wanderRadius` of where it started, walks there, waits
// pauseMin..pauseMax seconds (scaled), and goes on. Logs its first arrival. Needs a
// NavMeshAgent on its object; without one it does nothing.
class DemoWanderer : public engine::Behaviour {
public:
    float wanderRadius = 15.0f;  // m
    float pauseMin = 1.0f, pauseMax = 3.0f;  // s

    void Start() override;
    void Update() override;

private:
    bool PickNext();
    engine::Vector3 home_{0.0f};
    float pauseLeft_ = 0.0f;
    bool walking_ = false;
    bool arrivedOnce_ = false;
};

struct DemoWalkerOptions {
    int count = 6;
    // Where the walkers start, on a ring round `centre`; each is put on the nearest sidewalk
    // within 10 m. Default: the south-west corner of block 5, where the player starts.
    engine::Vector3 centre{-26.0f, 0.0f, -26.0f};
    float spread = 4.0f;
    float wanderRadius = 15.0f;
};

// Adds a root "DemoWalkers" with `count` walkers "DemoWalker_1".. to the scene.
void AddDemoWalkers(engine::Scene& scene, const DemoWalkerOptions& options = {});

}  // namespace content
