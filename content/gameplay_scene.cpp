#include "content/gameplay_scene.h"

#include "content/demo_turret.h"
#include "content/demo_walkers.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "gameplay/traffic_sim_adapter.h"
#include "packages/traffic_sim/traffic_simulation.h"

namespace content {

namespace {
// The player starts on the sidewalk at the south-west corner of block 5.
const engine::Vector3 kSpawn{-26.0f, 0.0f, -26.0f};
}  // namespace

void BuildGameplayScene(engine::Scene& scene) {
    RigOptions rig;
    rig.spawn = kSpawn;
    rig.ground = true;
    BuildGameplayRig(scene, rig);

    scene.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
    scene.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();

    AddDemoWalkers(scene);

    // A scripted source of enemy bullets until armed NPCs patrol the city.
    DemoTurret& turret = BuildDemoTurret(scene, kSpawn + engine::Vector3(8.0f, 0.0f, 0.0f), 10.0f);
    turret.startDelay = 8.0f;
    turret.interval = 0.3f;
}

}  // namespace content
