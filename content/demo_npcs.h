// The NPCs of the gameplay scene: patrolling armed NPCs (blocks 6 and 8), an armed police sentry
// on the sidewalk near the player's spawn, park exercisers (block 7), and NPC drivers in block 2
// that take the two cars parked there (entries of GameManager::cars with CarOccupy and an
// NPCCarController) and drive them round the block. Builders for one NPC and one NPC car serve the
// tests and the benchmark too. DemoNpcTally counts NPC_AI::OnNpcDie and can strike one NPC down
// for the demo (named calls "Strike"); it logs "NPC down: <name> (police: <True|False>), deaths
// counted: <n>".
#pragma once

#include "content/city.h"
#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
class GameManager;
class NPC_AI;
class ParkPedExersing;
class NPCCarController;

namespace content {

// NPC bodies and NPC cars sit on layers of their own that do not collide, so an NPC walking up to a
// car does not shove it away (bullets, rays and the cars' obstacle rays still see both).
constexpr int kNpcLayer = 9;
constexpr int kNpcCarLayer = 10;
// What an NPC car's forward ray sees: the default layer, the player (8), NPCs and NPC cars.
constexpr engine::LayerMask kNpcCarDetection =
    engine::LayerMask::Of(0) | engine::LayerMask::Of(8) | engine::LayerMask::Of(kNpcLayer) | engine::LayerMask::Of(kNpcCarLayer);

enum class NpcKind { Brain, Exerciser };

struct NpcOptions {
    std::string name = "NPC";
    NpcKind kind = NpcKind::Brain;
    engine::Vector3 position{0.0f};
    float heading = 0.0f;                 // degrees about up, 0 faces +Z (north)
    std::vector<engine::Vector3> route;   // waypoint positions, kept under "<name>_Route"
    bool armed = false;                   // NPC_Shooter, NPCGunController and a gun with a "Muzzle"
    bool police = false;
    bool driver = false;                  // an NPC_Driver (linked to an exerciser as its `driver`)
    bool canShoot = true;
    bool randomPatrol = false;
    bool followLoop = false;
    float bulletDamage = 5.0f;
    bool exercise = true;                 // exerciser: on the spot (true) or walking its route
    int exerciseIndex = 0;
    std::optional<float> tickInterval;    // the component's default when unset
};

// An NPC: kinematic capsule body tagged "ped" on kNpcLayer, animator with the NPC parameters and the
// "playeraiming" layer, navigation agent, a renderer child "Body", then its components.
engine::Object& BuildNpc(engine::Scene& scene, const NpcOptions& options);

struct NpcCarOptions {
    std::string name = "NpcCar";
    engine::Vector3 position{0.0f};       // ground-level origin
    float heading = 0.0f;                 // degrees about up
    std::vector<engine::Vector3> route;   // the car's own waypoints, kept under "<name>_Route"
    bool traffic = false;
    engine::LayerMask detectionMask = kNpcCarDetection;
    float mass = 1200.0f;
    bool occupy = true;                   // CarOccupy
    bool carIndex = true;                 // CarIndex and the camera anchor child "GameObject"
};

// A car on four wheel colliders with NPCCarController (tagged "car", on kNpcCarLayer); its root.
engine::Object& BuildNpcCar(engine::Scene& scene, const NpcCarOptions& options);

class DemoNpcTally : public engine::Behaviour {
public:
    engine::Ref<NPC_AI> strikeTarget;  // struck down for the demo
    float strikeAfter = -1.0f;         // s after the first frame; negative: never
    float strikeDamage = 40.0f;
    float strikeInterval = 0.5f;       // s between strikes until the target is dead
    int deaths() const { return deaths_; }

    void Strike();
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void NPC_AI_OnNpcDie(engine::Transform& npc, bool isPolice);
    bool subscribed_ = false;
    int deaths_ = 0;
};

struct DemoNpcOptions {
    CityOptions city;          // the layout the NPCs are placed in
    bool patrols = true;       // armed walkers in blocks 6 and 8
    bool sentry = true;        // the armed police sentry near the player's spawn (block 5)
    bool exercisers = true;    // the park, block 7
    bool drivers = true;       // two NPC drivers and two parked cars, block 2
    float strikeSentryAfter = 20.0f;  // s; negative: the tally only counts
};

struct DemoNpcs {
    std::vector<engine::Ref<NPC_AI>> brains;
    std::vector<engine::Ref<ParkPedExersing>> exercisers;
    std::vector<engine::Ref<engine::Object>> cars;
    engine::Ref<NPC_AI> sentry;
    engine::Ref<DemoNpcTally> tally;
};

// Adds the NPCs under roots "NPCs" and "NPCCars"; the cars are appended to `gm.cars` when given
// (call it before the scene's creation steps run, so the cars are numbered at start).
DemoNpcs AddDemoNpcs(engine::Scene& scene, GameManager* gm, const DemoNpcOptions& options = {});

// The crowd of the scale runs: about six NPCs per block of a city grown to hold them (CrowdCity),
// a quarter each armed patrols on their block's sidewalk ring, NPC drivers on the same ring and
// park exercisers, the last quarter also armed; half the cars ("Car<i>") drive their block's
// loop in traffic mode, half stand on the south sidewalk for the drivers. Every car is an entry
// of `gm.cars` with CarOccupy.
struct Crowd {
    std::vector<engine::Ref<engine::Object>> trafficCars, parkedCars;
    std::vector<engine::Ref<NPC_AI>> drivers;
};
CityOptions CrowdCity(int npcs);
// The i-th car and the i-th NPC of that crowd (the benchmarks lay out their raw sides alike).
NpcCarOptions CrowdCarOptions(const CityOptions& city, int i);
NpcOptions CrowdNpcOptions(const CityOptions& city, int i);
Crowd AddNpcCrowd(engine::Scene& scene, GameManager& gm, const CityOptions& city, int npcs, int cars);

}  // namespace content
