#include "content/gameplay_scene.h"

#include "content/ad_placements_demo.h"
#include "content/block_activation_demo.h"
#include "content/city.h"
#include "content/customization_demo.h"
#include "content/demo_car.h"
#include "content/demo_npcs.h"
#include "content/demo_traffic.h"
#include "content/demo_turret.h"
#include "content/demo_two_wheelers.h"
#include "content/demo_walkers.h"
#include "content/gameplay_rig.h"
#include "content/guide_arrow_demo.h"
#include "content/jobs_home_pet.h"
#include "content/park_seats.h"
#include "content/player_weapons.h"
#include "content/props_demo.h"
#include "content/scooters_phone.h"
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
    cityOptions.volumeLayer = kBlockVolumeLayer;  // the block volumes keep out of the traffic cars' probes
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
    AddCustomizationDemo(scene, built, cityOptions);
    AddWeaponTargets(scene, spawn);
    AddDemoNpcs(scene, built.gm.get());
    AddDemoTraffic(scene, *built.gm);
    AddDemoProps(scene, cityOptions, built.canvas ? &built.canvas->transform() : nullptr);
    AddWifiSettingsDemo(scene);
    AddAdPlacementsDemo(scene);
    AddWorldClockDemo(scene, &city);
    AddUiWidgetsDemo(scene);
    AddVehiclePaint(built);
    AddGuideArrowDemo(scene, &city);
    BuildDemoCar(scene);
    // The world scooters on the centre block's sidewalk by the player's start.
    AddWorldScooters(scene, *built.gm, spawn);
    // A pedal two-wheeler and a test-mode scooter on the outer ring road (no world scooters).
    AddDemoTwoWheelers(scene, cityOptions);

    scene.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
    scene.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();

    auto& sfx = scene.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
    sfx.clickSound = engine::AudioClip::Create("click", 0.2f);
    sfx.errorSound = engine::AudioClip::Create("error", 0.4f);

    AddDemoWalkers(scene);
    // Only the blocks that hold the player run their buildings, NPCs and props.
    AddBlockActivation(scene, city, built);

    // Seats and rides in the park, the jobs, the house and the pet; then the HUD that sitting hides.
    AddParkSeats(scene, ParkSeatsStart(cityOptions));
    AddSeatTriggers(built);
    AddJobsHomePet(scene, built, cityOptions);
    if (built.gm) FillSeatHud(*built.gm);

    // An armed post inside block 2, off the roads and 6 m in from its west sidewalk: it
    // opens fire on a player who comes within 10 m, so the demo can end at the fail screen.
    DemoTurret& turret = BuildDemoTurret(scene, spawn + engine::Vector3(6.0f, 0.0f, -46.0f), 20.0f);
    turret.range = 10.0f;
    turret.interval = 0.3f;
}

}  // namespace content
