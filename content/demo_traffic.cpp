/*
 * Builds the cars, waypoints and car controls of the traffic demo and registers them with the
 * GameManager. AddDemoTraffic drives it: AddCarHud comes first, because the CarUIController it
 * returns goes into each drivable car, then RingRoadLoop turns the centre block's corners into
 * waypoints. Each traffic car is built with an inactive drivable twin, and the two are tied by
 * driveCarIndex, the twin's place in gm.driveCarList. One more parked vehicle has a spawn point
 * instead of a twin; its drivable car is described by a prefab stored in the GameManager.
 */
#include "content/demo_traffic.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/brake_particles.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "gameplay/traffic_vehicle_for_player.h"
#include "gameplay/what_i_am_interacting_with.h"
#include "npc/apply_brackes.h"
#include "npc/isfirst_car.h"
#include "npc/isplayer_drivingit.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/car_controller/touch_input.h"
#include "packages/car_physics/car_chase_camera.h"
#include "packages/car_physics/car_physics_controller.h"
#include "packages/car_physics/car_rig.h"
#include "packages/car_physics/car_ui_controller.h"
#include "packages/touch_controls/touch_button.h"
#include "vehicles/drive_car_for_traffic.h"
#include "vehicles/smooth_car_camera.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

namespace math = engine::math;

constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.25f;
// Suspension rest point as a fraction of kTravel. AddWheel passes it to the spring and
// BuildTrafficCar derives the wheel height from it, so both must keep using this one constant.
constexpr float kTarget = 0.5f;
constexpr int kUiLayer = 5;
constexpr float kCornerRadius = 12.0f;  // m
constexpr float kPointSpacing = 8.0f;   // m
constexpr float kLoopSpeed = 7.0f;      // m/s
constexpr float kLoopReach = 6.0f;      // m

// Degrees about up: 0 faces +Z and 90 faces +X, which matches the atan2(x, z) used for the moving
// cars.
engine::Quaternion Heading(float degrees) { return math::Euler(0.0f, degrees, 0.0f); }

// `local` is an offset in the parent's space, so the parts of a car can be placed without regard
// to where the car stands or faces.
engine::Object& Child(engine::Object& parent, const std::string& name, const engine::Vector3& local) {
    engine::Object& o = engine::CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

engine::WheelCollider& AddWheel(engine::Object& car, const char* name, const engine::Vector3& local) {
    auto& w = Child(car, name, local).AddComponent<engine::WheelCollider>();
    w.SetRadius(kWheelRadius);
    w.SetSuspensionDistance(kTravel);
    w.SetSuspensionSpring({35000.0f, 4500.0f, kTarget});
    return w;
}

// Systems made with playOnAwake false, such as the tyre smoke, stay idle until some other code
// starts them.
engine::ParticleSystem& AddParticles(engine::Object& parent, const std::string& name, const engine::Vector3& local,
                                     bool playOnAwake) {
    auto& ps = Child(parent, name, local).AddComponent<engine::ParticleSystem>();
    ps.main().playOnAwake = playOnAwake;
    return ps;
}

// A held car button: the drivable cars read its TouchButton, the traffic cars its TouchInput.
engine::Object& HeldButton(engine::Transform& parent, const std::string& name) {
    engine::Object& o = engine::CreateObject(name, &parent);
    // The layer is set on this object alone; children added later need their own.
    o.layer = kUiLayer;
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Image>();
    o.AddComponent<touchcontrols::TouchButton>();
    o.AddComponent<carcontroller::TouchInput>();
    return o;
}

// Does nothing when the button is null or has no Button component. Any persistent listener already
// present, whatever its method, also blocks the binding, so a button wired by the scene keeps its
// wiring and one press does not call the method twice.
void BindOnce(const GameManager::ObjectRef& button, GameManager& gm, const char* method) {
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    if (b && b->onClick.persistentCount() == 0) b->onClick.AddPersistentListener(gm, method);
}

// Skips a missing player model and one that already has the component, so calling it again adds no
// duplicate.
void AddRelay(const GameManager::ObjectRef& model) {
    if (model && !model->GetComponent<What_I_am_interacting_with>()) model->AddComponent<What_I_am_interacting_with>();
}

// Quadratic arc from a to b with its corner at c.
engine::Vector3 Bend(const engine::Vector3& a, const engine::Vector3& c, const engine::Vector3& b, float t) {
    // The weights u², 2ut and t² sum to 1, so t = 0 gives exactly a and t = 1 exactly b. At t =
    // 0.5 the point is a quarter a, half c and a quarter b: the curve is pulled towards the corner
    // without touching it.
    float u = 1.0f - t;
    return a * (u * u) + c * (2.0f * u * t) + b * (t * t);
}

}  // namespace

// Assembles the whole car under one root and returns its KinematicTrafficCar. It does not register
// the car anywhere: the caller adds it to the GameManager's lists and must have set driveCarIndex
// in the options beforehand.
KinematicTrafficCar& BuildTrafficCar(engine::Scene& scene, const TrafficCarOptions& o) {
    engine::Object& car = scene.CreateObject(o.name);
    car.tag = "car";
    car.transform().SetPositionAndRotation(o.position, Heading(o.heading));
    auto& hull = car.AddComponent<engine::BoxCollider>();
    // The box spans 0.45 m to 1.05 m above the car's origin, so the wheels carry the car and the
    // hull stays off the road.
    hull.SetCenter({0.0f, 0.75f, 0.0f});
    hull.SetSize({1.8f, 0.6f, 4.2f});
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.SetMass(1200.0f);
    // Set well below the hull's centre at 0.75 m, which makes the car less prone to roll over in
    // turns.
    rb.SetCenterOfMass({0.0f, 0.3f, 0.0f});
    rb.SetAngularDrag(0.5f);

    // Child order matters: the camera anchor, the trigger volume, then the marker as child 2.
    Child(car, "GameObject", {0.0f, 2.5f, -6.0f});
    engine::Object& volume = Child(car, "BrakeVolume", {0.0f, 0.0f, 0.0f});
    // The collider that others meet here belongs to the child, so the child needs the "car" tag
    // itself; the root's tag does not carry over.
    volume.tag = "car";
    auto& trigger = volume.AddComponent<engine::BoxCollider>();
    trigger.SetCenter({0.0f, 1.0f, 0.0f});
    trigger.SetSize({3.2f, 2.0f, 6.5f});  // wider than the 2 m exit step would reach
    trigger.SetIsTrigger(true);
    volume.AddComponent<ApplyBrackes>();
    AddParticles(car, "Marker", {0.0f, 2.2f, 0.0f}, true);

    // Height of the wheel mounts above the car's origin. At rest the spring lets the wheel hang
    // 0.25 * (1 - 0.5) = 0.125 m below its mount; adding the 0.35 m radius gives 0.475 m, so the
    // tyres just meet the ground when the origin is at ground level.
    const float attach = kWheelRadius + kTravel * (1.0f - kTarget);
    const char* wheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const char* meshNames[] = {"WheelMeshFL", "WheelMeshFR", "WheelMeshRL", "WheelMeshRR"};
    // Same order as the two name arrays: front left, front right, rear left, rear right. Index i
    // must mean the same wheel in wheelColliders and wheelMeshes.
    const engine::Vector3 spots[] = {{-0.8f, attach, 1.35f}, {0.8f, attach, 1.35f}, {-0.8f, attach, -1.35f},
                                     {0.8f, attach, -1.35f}};
    auto& ktc = car.AddComponent<KinematicTrafficCar>();
    for (int i = 0; i < 4; ++i) ktc.wheelColliders.emplace_back(AddWheel(car, wheelNames[i], spots[i]));
    ktc.wheelColliders[0]->ConfigureVehicleSubsteps(5.0f, 5, 3);
    for (int i = 0; i < 4; ++i) {
        // The visible wheel is a sibling of its collider rather than a child, starting at the same
        // mount point.
        engine::Object& mesh = Child(car, meshNames[i], spots[i]);
        mesh.AddComponent<engine::MeshRenderer>().mesh = "Wheel";
        ktc.wheelMeshes.emplace_back(mesh.transform());
    }
    ktc.leftBackTireParticles = AddParticles(car, "SmokeL", {-0.8f, 0.1f, -1.6f}, false);
    ktc.rightBackTireParticles = AddParticles(car, "SmokeR", {0.8f, 0.1f, -1.6f}, false);
    ktc.waypoints = o.waypoints;
    ktc.isRoadsideParked = o.parked;
    ktc.maxSpeed = o.maxSpeed;
    ktc.reachDistance = o.reachDistance;
    ktc.detectionMask = o.detectionMask;

    // Position of this car's twin in GameManager::driveCarList; a wrong value would pair the car
    // with another car's twin.
    car.AddComponent<CarIndex>().driveCarIndex = o.driveCarIndex;
    if (o.firstCar) car.AddComponent<IsfirstCar>().isfirstcar_ = true;
    return ktc;
}

// Builds the twin that the player drives. The caller places it on the same spot as its traffic
// car.
engine::Object& BuildDrivableCar(engine::Scene& scene, const std::string& name, const engine::Vector3& position,
                                 const engine::Ref<carphysics::CarUIController>& ui) {
    engine::Object& car = scene.CreateObject(name);
    car.tag = "car";
    car.transform().SetPosition(position);
    carphysics::BuildCar(car).ui = ui;
    car.AddComponent<ISplayerDrivingit>();
    auto& brakes = car.AddComponent<BrakeParticles>();
    brakes.leftpartical = AddParticles(car, "BrakeL", {-0.8f, 0.1f, -2.0f}, false);
    brakes.rightpartical = AddParticles(car, "BrakeR", {0.8f, 0.1f, -2.0f}, false);
    // Switched off last, once all parts are in place. Left active, its body would overlap the
    // traffic car standing at the same position.
    car.SetActive(false);
    return car;
}

engine::Prefab NewTrafficDriveCarPrefab(const engine::Ref<carphysics::CarUIController>& ui) {
    // The lambda runs later, when an instance is made, so it holds its own copy of `ui`; a
    // reference to the parameter would dangle by then.
    return {"NewTrafficDriveCar", [ui](engine::Object& car) {
                car.tag = "car";
                carphysics::BuildCar(car).ui = ui;
                engine::Object& body = Child(car, "Body", {0.0f, 0.9f, 0.0f});
                auto& renderer = body.AddComponent<engine::MeshRenderer>();
                renderer.mesh = "CarBody";
                // The order sets the material slots: trim is slot 0 and paint slot 1. Code that
                // repaints the body by slot depends on it.
                renderer.SetSharedMaterials({engine::Material::Create("CarTrim"), engine::Material::Create("CarPaint")});
                car.AddComponent<DriveCarForTraffic>().allMeshrendere.emplace_back(renderer);
            }};
}

// position, spawnPosition and both headings are in world space, while triggerSize is measured
// along the vehicle's own axes.
NewTrafficVehicle BuildNewTrafficVehicle(engine::Scene& scene, const engine::Vector3& position, float heading,
                                         const engine::Vector3& spawnPosition, float spawnHeading,
                                         engine::MaterialPtr paint, const engine::Vector3& triggerSize) {
    engine::Object& v = scene.CreateObject("NewTrafficVehicle");
    v.transform().SetPositionAndRotation(position, Heading(heading));
    auto& hull = v.AddComponent<engine::BoxCollider>();
    hull.SetCenter({0.0f, 0.7f, 0.0f});
    hull.SetSize({1.8f, 1.4f, 4.2f});
    v.AddComponent<engine::MeshRenderer>().SetSharedMaterial(paint);
    engine::Object& zone = Child(v, "CarTrigger", {0.0f, 0.0f, 0.0f});
    zone.tag = "car";
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    // Raising the centre by half the height puts the bottom of the zone at the vehicle's origin: a
    // 3 m high zone is centred at 1.5 m.
    trigger.SetCenter({0.0f, triggerSize.y * 0.5f, 0.0f});
    trigger.SetSize(triggerSize);
    trigger.SetIsTrigger(true);
    engine::Object& spawn = engine::CreateObject("positionToSpawn", &v.transform());
    // Sets the world pose although the object is a child. The spawn point therefore starts exactly
    // where the caller asked, and afterwards moves along with the vehicle.
    spawn.transform().SetPositionAndRotation(spawnPosition, Heading(spawnHeading));
    auto& marker = v.AddComponent<TrafficVehicleForPlayer>();
    // The renderer above took `paint` before this move empties it, so the two steps must stay in
    // this order. Both end up with the same material.
    marker.carMaterial = std::move(paint);
    marker.positionToSpawn = spawn.transform();
    return {v, spawn.transform()};
}

// Each held button carries two input components. The GameManager gets the TouchInput and the
// CarUIController the TouchButton of the same object, so one set of buttons serves both kinds of
// car. The returned controller is needed by BuildDrivableCar and NewTrafficDriveCarPrefab.
engine::Ref<carphysics::CarUIController> AddCarHud(engine::Scene& scene, GameManager& gm) {
    engine::Transform& hud = gm.carcanvas ? gm.carcanvas->transform() : scene.CreateObject("carcanvas").transform();
    engine::Object& throttle = HeldButton(hud, "throttleButton");
    engine::Object& reverse = HeldButton(hud, "reverseButton");
    engine::Object& left = HeldButton(hud, "turnLeftButton");
    engine::Object& right = HeldButton(hud, "turnRightButton");
    engine::Object& handbrake = HeldButton(hud, "handbrakeButton");
    gm.throttleButton = throttle.GetComponent<carcontroller::TouchInput>();
    gm.reverseButton = reverse.GetComponent<carcontroller::TouchInput>();
    gm.turnLeftButton = left.GetComponent<carcontroller::TouchInput>();
    gm.turnRightButton = right.GetComponent<carcontroller::TouchInput>();
    gm.handbrakeButton = handbrake.GetComponent<carcontroller::TouchInput>();

    engine::Object& uiObj = engine::CreateObject("handbrakebtn", &hud);
    auto& ui = uiObj.AddComponent<carphysics::CarUIController>();
    ui.throttleButton = throttle.GetComponent<touchcontrols::TouchButton>();
    // Braking and reversing share one button.
    ui.brakeButton = reverse.GetComponent<touchcontrols::TouchButton>();
    ui.leftButton = left.GetComponent<touchcontrols::TouchButton>();
    ui.rightButton = right.GetComponent<touchcontrols::TouchButton>();
    ui.handbrakeButton = handbrake.GetComponent<touchcontrols::TouchButton>();
    gm.handbrakebtn = ui;

    engine::Object& carCam = scene.CreateObject("carcamera");
    carCam.AddComponent<engine::Camera>();
    carCam.AddComponent<SmoothCarCamera>();
    // Both car cameras start switched off, so they do not compete with the view on foot.
    carCam.SetActive(false);
    gm.carcamera = carCam;
    engine::Object& chase = scene.CreateObject("driveCarCam");
    chase.AddComponent<engine::Camera>();
    gm.driveCarCam = chase.AddComponent<carphysics::CarChaseCamera>();
    chase.SetActive(false);

    // The car button also leaves a spawned car, while the on-foot HUD is hidden: it sits beside
    // that HUD, not inside it.
    if (gm.carEnterbutton && gm.playercanvas && gm.carEnterbutton->transform().parent() == &gm.playercanvas->transform()) {
        engine::Transform* canvas = gm.playercanvas->transform().parent();
        // With false the button keeps its local placement instead of its world pose, so it is laid
        // out relative to its new parent. On a second call the button is no longer under
        // playercanvas and this step is skipped.
        gm.carEnterbutton->transform().SetParent(canvas, false);
    }
    BindOnce(gm.carEnterbutton, gm, "EnterPlayerInCar");
    BindOnce(gm.exitcarbutton, gm, "ExitCar");
    AddRelay(gm.malePlayer);
    AddRelay(gm.femalePlayer);
    return ui;
}

// Returns a closed loop without repeating the first point at the end. Each corner yields four arc
// points followed by the inner points of the straight after it. The block's sides should be longer
// than twice `radius`, or neighbouring arcs overlap.
std::vector<engine::Vector3> RingRoadLoop(const CityOptions& city, int id, float radius, float spacing) {
    const std::vector<engine::Vector3> corners = BlockLoop(city, id);
    const size_t n = corners.size();
    std::vector<engine::Vector3> out;
    for (size_t k = 0; k < n; ++k) {
        // Adding n before the modulo keeps the index from wrapping below zero at k = 0, where the
        // previous corner is the last one.
        const engine::Vector3& prev = corners[(k + n - 1) % n];
        const engine::Vector3& c = corners[k];
        const engine::Vector3& next = corners[(k + 1) % n];
        const engine::Vector3 a = c - math::Normalized(c - prev) * radius;
        const engine::Vector3 b = c + math::Normalized(next - c) * radius;
        for (int i = 0; i <= 3; ++i) out.push_back(Bend(a, c, b, static_cast<float>(i) / 3.0f));
        // The straight to the next corner's arc.
        const engine::Vector3 nextStart = next - math::Normalized(next - c) * radius;
        const float length = math::Distance(b, nextStart);
        // Rounding up keeps the gaps at or below `spacing`: a 41 m straight at 8 m gives 6 steps
        // of about 6.8 m. The floor of 1 m guards against a zero or negative spacing.
        const int steps = static_cast<int>(std::ceil(length / std::max(spacing, 1.0f)));
        // Starts at 1 and stops before `steps` because both ends are already covered: b closes
        // this arc and nextStart opens the next one. Duplicates would put two waypoints on one
        // spot.
        for (int i = 1; i < steps; ++i) out.push_back(math::Lerp(b, nextStart, static_cast<float>(i) / steps));
    }
    return out;
}

DemoTraffic AddDemoTraffic(engine::Scene& scene, GameManager& gm, const CityOptions& city) {
    DemoTraffic demo;
    const engine::Ref<carphysics::CarUIController> ui = AddCarHud(scene, gm);
    // At cruising speed the cars turn no tighter than about 15 m, so the corners are wide and a
    // point counts as passed a little early; a missed point would send a car circling round it.
    const std::vector<engine::Vector3> loop = RingRoadLoop(city, CentreBlock(city), kCornerRadius, kPointSpacing);
    // Must be at least 1, since the indices below are taken modulo n.
    const int n = static_cast<int>(loop.size());
    engine::Object& holder = scene.CreateObject("TrafficWaypoints");
    std::vector<engine::Ref<engine::Transform>> points;
    for (int i = 0; i < n; ++i) {
        engine::Object& wp = engine::CreateObject("WP" + std::to_string(i), &holder.transform());
        wp.transform().SetPosition(loop[static_cast<size_t>(i)]);
        points.emplace_back(wp.transform());
    }
    // The route of a car that starts at point `from`: its first target is the next point.
    auto routeFrom = [&](int from) {
        std::vector<engine::Ref<engine::Transform>> route;
        // With n = 4 and from = 2 the order is 3, 0, 1, 2: a full lap that ends on the starting
        // point. The cars share the waypoint objects; only the order differs.
        for (int i = 1; i <= n; ++i) route.push_back(points[static_cast<size_t>((from + i) % n)]);
        return route;
    };
    auto add = [&](TrafficCarOptions o) {
        // Read before the twin is appended below, so the size is the index the twin will get. With
        // three entries already in the list, the first car here gets 3.
        o.driveCarIndex = static_cast<int>(gm.driveCarList.size());
        KinematicTrafficCar& car = BuildTrafficCar(scene, o);
        const std::string twinName = "DriveCar" + std::to_string(demo.cars.size());
        engine::Object& twin = BuildDrivableCar(scene, twinName, o.position, ui);
        gm.cars.emplace_back(car.object());
        // Looks up the camera anchor by the child name given in BuildTrafficCar and uses the
        // result unchecked, so the two names must change together.
        gm.cars_camera_pos.emplace_back(car.transform().Find("GameObject")->object());
        gm.driveCarList.emplace_back(twin);
        demo.cars.emplace_back(car);
        demo.twins.emplace_back(twin);
    };

    // Parked at the roadside on the sidewalk of block 5, a step west of the walk north from the
    // player's start, facing south; driven straight on it reaches block 2.
    const engine::Vector3 centre = BlockCenter(city, CentreBlock(city));
    const float edge = city.blockSize * 0.5f;
    TrafficCarOptions parked;
    parked.name = "TrafficCar0";
    // One metre in from the block's west edge and 18 m south of its centre.
    parked.position = centre + engine::Vector3(-edge + 1.0f, 0.0f, -18.0f);
    parked.heading = 180.0f;
    parked.waypoints = routeFrom(0);
    parked.parked = true;
    parked.firstCar = true;
    add(parked);

    for (int i = 1; i <= 4; ++i) {
        // Spreads the four cars evenly round the loop: with n = 40 they start at points 2, 12, 22
        // and 32. Multiplying before dividing keeps the integer rounding small, and the modulo
        // below wraps a start past the end of a short loop.
        const int at = (i - 1) * n / 4 + 2;
        const engine::Vector3 from = loop[static_cast<size_t>(at % n)];
        const engine::Vector3 to = loop[static_cast<size_t>((at + 1) % n)];
        const engine::Vector3 d = to - from;
        TrafficCarOptions o;
        o.name = "TrafficCar" + std::to_string(i);
        o.maxSpeed = kLoopSpeed;
        o.reachDistance = kLoopReach;
        o.position = from;
        // Turns the car towards its first waypoint, so it sets off along the road: a step along +X
        // gives 90 degrees, one along -Z gives 180.
        o.heading = std::atan2(d.x, d.z) * math::Rad2Deg;
        o.waypoints = routeFrom(at % n);
        add(o);
    }

    // Block 2 (south of the centre): the new-traffic vehicle parked on the sidewalk by its
    // north-west corner, 7.5 m in from the kerb: off the lanes of the road that runs south from the
    // ring road's corner, clear of a car driven south from the parked traffic car and of a walk
    // south from the spawn. Its car appears in the southbound lane across that road; its trigger
    // reaches to where a car driven south from the parked traffic car leaves the player.
    const engine::Vector3 south = BlockCenter(city, CentreBlock(city) - std::max(1, city.blocksPerSide));
    const float westKerb = south.x - edge;
    const float northKerb = south.z + edge;
    // The 20 m by 12 m trigger is centred on the vehicle, so it reaches from 2.5 m outside the
    // west kerb to 17.5 m inside it, and from the north kerb to 12 m south of it. The spawn point,
    // 9 m outside the west kerb, lies beyond it.
    demo.newTraffic = BuildNewTrafficVehicle(scene, {westKerb + 7.5f, 0.0f, northKerb - 6.0f}, 180.0f,
                                             {westKerb - 9.0f, 0.0f, northKerb - 8.0f}, 180.0f,
                                             engine::Material::Create("NewTrafficPaint"), {20.0f, 3.0f, 12.0f});
    gm.newTrafficDriveCar = NewTrafficDriveCarPrefab(ui);
    return demo;
}

}  // namespace content
