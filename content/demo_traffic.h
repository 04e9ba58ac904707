// The traffic of the demo city and the parts of the player's car roads: waypoint traffic cars
// (KinematicTrafficCar) with their hidden drivable twins, a new-traffic vehicle with its spawn
// pose, the car HUD's held buttons and cameras, and the trigger relay on the player models.
// Scene builders and tests use the single builders; AddDemoTraffic puts the whole set into
// scene 2 and wires it into GameManager's lists.
//
// Objects made by AddDemoTraffic (for a scene dump and for play scripts):
//   TrafficWaypoints/WP<i>      the loop round block 5 (right-hand lane, clockwise, rounded corners)
//   TrafficCar<i>               i = 0: parked at the roadside beside the player's start, flagged
//                               first car; 1..4: driving the loop. Children: 0 "GameObject" (camera
//                               anchor), 1 "BrakeVolume" (trigger tagged "car", ApplyBrackes),
//                               2 "Marker" (particles), wheels, wheel meshes.
//   DriveCar<i>                 the hidden drivable twin of TrafficCar<i> (driveCarIndex)
//   NewTrafficVehicle           block 2: the new-traffic vehicle and its "positionToSpawn"
//   Canvas/carcanvas/throttleButton, reverseButton, turnLeftButton, turnRightButton,
//   handbrakeButton, handbrakebtn (the drivable cars' UI controller); carcamera; driveCarCam
#pragma once

#include "content/city.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"

#include <string>
#include <vector>

class GameManager;
class KinematicTrafficCar;
namespace carphysics {
class CarUIController;
}

namespace content {

struct TrafficCarOptions {
    std::string name = "TrafficCar";
    engine::Vector3 position{0.0f};  // ground-level origin
    float heading = 0.0f;            // degrees about up, 0 = +Z
    std::vector<engine::Ref<engine::Transform>> waypoints;
    int driveCarIndex = 0;
    bool parked = false;     // isRoadsideParked
    bool firstCar = false;   // IsfirstCar with its flag set
    float maxSpeed = 8.0f;   // m/s; the city's corners want far less than the component's 30
    float reachDistance = 3.0f;  // m
    engine::LayerMask detectionMask = engine::LayerMask::Of(0);
};

// A traffic car: body, hull (tagged "car"), four wheel colliders with meshes, the camera anchor
// "GameObject", the marker particles on child 2, the "car" trigger volume with ApplyBrackes,
// KinematicTrafficCar and CarIndex.
KinematicTrafficCar& BuildTrafficCar(engine::Scene& scene, const TrafficCarOptions& options);

// A drivable car of GameManager::driveCarList (hidden): the car-physics car with
// ISplayerDrivingit and BrakeParticles, tagged "car", driven through `ui`.
engine::Object& BuildDrivableCar(engine::Scene& scene, const std::string& name, const engine::Vector3& position,
                                 const engine::Ref<carphysics::CarUIController>& ui);

// The template of GameManager::newTrafficDriveCar: a car-physics car whose body renderer has two
// slots, the second painted by DriveCarForTraffic.
engine::Prefab NewTrafficDriveCarPrefab(const engine::Ref<carphysics::CarUIController>& ui);

struct NewTrafficVehicle {
    engine::Ref<engine::Object> vehicle;
    engine::Ref<engine::Transform> spawn;
};

// A parked new-traffic vehicle: a solid hull, a trigger tagged "car" of `triggerSize` around it,
// TrafficVehicleForPlayer with `paint` and its child "positionToSpawn" at the spawn pose.
NewTrafficVehicle BuildNewTrafficVehicle(engine::Scene& scene, const engine::Vector3& position, float heading,
                                         const engine::Vector3& spawnPosition, float spawnHeading,
                                         engine::MaterialPtr paint,
                                         const engine::Vector3& triggerSize = {4.0f, 3.0f, 7.0f});

// The car HUD and cameras on GameManager: the five held buttons under carcanvas (each with the
// drivable cars' TouchButton and the traffic cars' TouchInput), the UI controller "handbrakebtn",
// "carcamera" and "driveCarCam"; binds carEnterbutton to EnterPlayerInCar and exitcarbutton to
// ExitCar (when not bound yet) and puts the trigger relay on both player models. Returns the UI
// controller the drivable cars read.
engine::Ref<carphysics::CarUIController> AddCarHud(engine::Scene& scene, GameManager& gm);

// The clockwise loop round block `id` in the right-hand lane, corners rounded with `radius`,
// points at most `spacing` apart.
std::vector<engine::Vector3> RingRoadLoop(const CityOptions& city, int id, float radius = 9.0f,
                                          float spacing = 10.0f);

struct DemoTraffic {
    std::vector<engine::Ref<KinematicTrafficCar>> cars;  // parked first car, then the loop cars
    std::vector<engine::Ref<engine::Object>> twins;      // driveCarList entries, same order
    NewTrafficVehicle newTraffic;
};

// Adds the demo's traffic to scene 2 and wires it into gm (cars, driveCarList, cars_camera_pos,
// newTrafficDriveCar, driveCarCam, carcamera, handbrakebtn and the five touch buttons).
DemoTraffic AddDemoTraffic(engine::Scene& scene, GameManager& gm, const CityOptions& city = {});

}  // namespace content
