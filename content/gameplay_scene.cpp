#include "content/gameplay_scene.h"

#include "content/city.h"
#include "content/demo_car.h"
#include "content/demo_npcs.h"
#include "content/demo_scooter.h"
#include "content/demo_traffic.h"
#include "content/demo_turret.h"
#include "content/demo_walkers.h"
#include "content/gameplay_rig.h"
#include "content/guide_arrow_demo.h"
#include "content/player_weapons.h"
#include "content/props_demo.h"
#include "content/ui_widgets_demo.h"
#include "content/vehicle_paint_demo.h"
#include "content/world_clock_demo.h"
#include "content/watchdog_demo.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "frontend/sfx_manager.h"
#include "npc/block_id.h"
#include "gameplay/traffic_sim_adapter.h"
#include "packages/traffic_sim/traffic_simulation.h"

namespace content {

void BuildGameplayScene(engine::Scene& scene) {
    CityOptions cityOptions;
    cityOptions.volumeLayer = 11;  // the block volumes keep out of the traffic cars' probes
    City city = BuildCity(scene, cityOptions);
    for (const CityBlock& block : city.blocks)
        if (block.volume) block.volume->AddComponent<BlockId>().id = block.id;
    // The player starts on the sidewalk at the south-west corner of block 5.
    const engine::Vector3 spawn = city.playerSpawn;
    RigOptions rig;
    rig.spawn = spawn;
    rig.ground = false;
    GameplayRig built = BuildGameplayRig(scene, rig);
    EquipPlayerWeapons(built);
    AddWeaponTargets(scene, spawn);
    AddDemoNpcs(scene, built.gm.get());
    AddDemoTraffic(scene, *built.gm);
    AddDemoProps(scene, cityOptions, built.canvas ? &built.canvas->transform() : nullptr);
    AddWatchdogDemo(scene);
    AddWorldClockDemo(scene, &city);
    AddUiWidgetsDemo(scene);
    AddVehiclePaint(built);
    AddGuideArrowDemo(scene, &city);
    BuildDemoCar(scene);
    // A world scooter on the centre block's sidewalk, ridden round by a demo rider.
    BuildDemoScooter(scene, spawn + engine::Vector3(4.0f, 0.0f, 10.0f));

    scene.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
    scene.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();

    auto& sfx = scene.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
    sfx.clickSound = engine::AudioClip::Create("click", 0.2f);
    sfx.errorSound = engine::AudioClip::Create("error", 0.4f);

    AddDemoWalkers(scene);

    // An armed post inside block 2, off the roads and 6 m in from its west sidewalk: it
    // opens fire on a player who comes within 10 m, so the demo can end at the fail screen.
    DemoTurret& turret = BuildDemoTurret(scene, spawn + engine::Vector3(6.0f, 0.0f, -46.0f), 20.0f);
    turret.range = 10.0f;
    turret.interval = 0.3f;
}

}  // namespace content
