/*
 * Assembles the scooters, the phone panel and the riding cameras in code, and logs at run time
 * what those cameras follow. AddScooterAndPhoneRig stores what it makes in GameManager's fields
 * and creates the camera probe; AddWorldScooters looks that probe up to hand it the orbit rig, so
 * it has to run second for the rig to be reported. Both build their scooters through BuildScooty,
 * where the order of creation fixes the child indices other code relies on. Once started, the
 * probe polls on a timer and passes the car and scooter cameras through the same ride tracking.
 */
#include "content/scooters_phone.h"

#include "content/ui_helpers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_manager.h"
#include "gameplay/phone_manager.h"
#include "packages/motorbike/motorbike_camera.h"
#include "packages/motorbike/motorbike_controller.h"
#include "packages/motorbike/scooter_rig.h"
#include "packages/touch_controls/touch_button.h"
#include "vehicles/pelvark/camera_controller.h"
#include "vehicles/smooth_car_camera.h"
#include "vehicles/smooth_scooty_camera.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace content {

namespace {

namespace math = engine::math;
using engine::Vector3;

constexpr int kUiLayer = 5;
constexpr int kSkins = 3;  // the phone panel's skin buttons; the skin controller holds three textures

// Where the spots and scooters stand, from the player's start at the south-west corner of block 5
// (+X east, +Z north). The block's south-west quarter holds no building: the phone spots lie on
// its south sidewalk facing east, the first world scooter north of the start facing north, clear
// of the walk north from the start; the second stands by the south face of the north-west
// building, where the orbit rig that watches it has a wall to keep its camera from.
const Vector3 kPhoneCarSpot{16.0f, 0.0f, -1.0f};
const Vector3 kPhoneScootySpot{3.0f, 0.0f, -2.0f};
const Vector3 kFirstScooty{3.0f, 0.0f, 3.0f};
const Vector3 kSecondScooty{13.0f, 0.0f, 25.0f};

// Yaw only: 0 faces +Z (north), 90 faces +X (east).
engine::Quaternion Heading(float degrees) { return math::Euler(0.0f, degrees, 0.0f); }

// Appends a child, so the order of calls decides its index under `parent`. Only the position is
// set.
engine::Object& Part(engine::Object& parent, const std::string& name, const Vector3& local = Vector3(0.0f)) {
    engine::Object& o = engine::CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

// The names in `parts` become children in the order given: for MaleRider, Torso is 0, Hair 1 and
// Backpack 2, the index that is hidden on a mount. The dummy is left inactive, so a scooter nobody
// rides shows no rider.
engine::Object& RiderDummy(engine::Object& riders, const std::string& name, const char* mesh,
                           const std::vector<const char*>& parts) {
    engine::Object& dummy = Part(riders, name, {0.0f, 0.55f, -0.1f});
    dummy.AddComponent<engine::SkinnedMeshRenderer>().mesh = mesh;
    for (const char* p : parts) Part(dummy, p);
    dummy.SetActive(false);
    return dummy;
}

// Does nothing for an empty reference or an object without a Button. A button that already has a
// persistent listener keeps it: binding a toggle such as _togglePhone twice would open and close
// the panel on one click.
void BindButton(const GameManager::ObjectRef& button, GameManager& gm, const char* method) {
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    if (b && b->onClick.persistentCount() == 0) b->onClick.AddPersistentListener(gm, method);
}

engine::Object& Marker(engine::Scene& scene, const std::string& name, const Vector3& position, float heading) {
    engine::Object& o = scene.CreateObject(name);
    o.transform().SetPositionAndRotation(position, Heading(heading));
    return o;
}

engine::Object& MakeCamera(engine::Scene& scene, const std::string& name) {
    engine::Object& o = scene.CreateObject(name);
    o.AddComponent<engine::Camera>();
    return o;
}

}  // namespace

// The Part calls below are a layout, not just a list: inserting, removing or reordering one shifts
// the indices of those after it. Append new children of the root or the body at the end.
engine::Object& BuildScooty(engine::Scene& scene, const ScootyOptions& opt, engine::Transform* parent) {
    engine::Object& root = parent ? engine::CreateObject(opt.name, parent) : scene.CreateObject(opt.name);
    // Under a parent only the position is applied and opt.heading is not used; the scooter turns
    // with its parent, as PhoneScooty does with its holder at 90 degrees.
    if (parent) root.transform().SetLocalPosition(opt.position);
    else root.transform().SetPositionAndRotation(opt.position, Heading(opt.heading));

    // 0: the body, with the rider dummies first and the two skinned panels at 7 and 8.
    engine::Object& body = Part(root, "Body");
    RiderDummy(body, "FemaleRider", "FemaleRider", {"Torso", "Hair"});
    RiderDummy(body, "MaleRider", "MaleRider", {"Torso", "Hair", "Backpack"});
    Part(body, "Seat", {0.0f, 0.75f, -0.2f});
    Part(body, "Mirrors", {0.0f, 1.2f, 0.5f});
    Part(body, "Headlight", {0.0f, 0.9f, 0.75f});
    Part(body, "Taillight", {0.0f, 0.8f, -0.75f});
    engine::Object& handlebar = Part(body, "Handlebar", {0.0f, 1.1f, 0.55f});
    // Two riders and five parts (Seat to Handlebar) take indices 0 to 6, so the left panel lands
    // on 7 and the right one on 8.
    for (const char* panel : {"BodyPanelLeft", "BodyPanelRight"}) {
        auto& r = Part(body, panel, {0.0f, 0.7f, 0.0f}).AddComponent<engine::MeshRenderer>();
        r.mesh = "ScootyPanel";
        r.SetSharedMaterial(engine::Material::Create("ScootyPaint"));
    }
    // 1: what the player touches.
    engine::Object& zone = Part(root, "ScootyTrigger");
    zone.tag = "scooty";
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.SetCenter({0.0f, 1.0f, 0.0f});
    // Centred 1 m up, the box reaches from the ground to 2 m, 1.2 m to each side and 1.5 m ahead
    // and behind, so the player touches it while standing next to the scooter.
    trigger.SetSize({2.4f, 2.0f, 3.0f});
    trigger.SetIsTrigger(true);
    // 2..6.
    auto& idle = Part(root, "BaseParticles", {0.0f, 0.3f, -0.8f}).AddComponent<engine::ParticleSystem>();
    idle.main().playOnAwake = false;
    Part(root, "ParkedStand", {0.15f, 0.1f, -0.2f});
    engine::Object& frontMesh = Part(root, "FrontWheelMesh");
    engine::Object& rearMesh = Part(root, "RearWheelMesh");
    Part(root, "CameraAnchor", {0.0f, 1.6f, 0.0f});

    // Runs after the root's own seven children exist, so that the wheels and the engine sound the
    // package adds come behind index 6.
    motorbike::MotorbikeController& bike = motorbike::BuildScooter(root);
    bike.isFirstScooty = opt.isFirstScooty;
    bike.isPhoneScooty = opt.isPhoneScooty;
    bike.frontWheelMesh = frontMesh.transform();
    bike.rearWheelMesh = rearMesh.transform();
    bike.handlebar = handlebar.transform();
    return root;
}

// The HUD parts are skipped when their canvas is missing in `gm`; the phone panel, cameras, spots
// and phone scooter are built regardless.
void AddScooterAndPhoneRig(engine::Scene& scene, GameManager& gm, engine::Transform& canvas,
                           const engine::Vector3& spawn, int phoneCars) {
    // On-foot HUD: the scooter button and the player-skin button, and the phone button's binding.
    if (gm.playercanvas) {
        engine::Transform& onFoot = gm.playercanvas->transform();
        // A button the rig already made is kept, and its active state is left alone; only a new
        // one is hidden here.
        if (!gm.enterScootyButton) {
            gm.enterScootyButton = MakeButton(onFoot, &gm, "EnterPlayerInScooty", {}, "enterScootyButton").object();
            gm.enterScootyButton->SetActive(false);
        }
        if (!gm.playerskin) gm.playerskin = MakeButton(onFoot, nullptr, "", {}, "playerskin").object();
    }
    BindButton(gm.phoneBtn, gm, "_togglePhone");

    // Scooter HUD: the exit and the held brake the motorbike controller reads.
    if (gm.scootyCanvas) {
        engine::Transform& hud = gm.scootyCanvas->transform();
        gm.exitScootyButton = MakeButton(hud, &gm, "ExitScooty", {}, "exitScootyButton").object();
        // Built by hand because it is held rather than clicked: the TouchButton reports its state
        // under the name "Brake", so that string is what ties it to the motorbike controller.
        engine::Object& brake = engine::CreateObject("Brake", &hud);
        brake.layer = kUiLayer;
        brake.AddComponent<engine::RectTransform>();
        brake.AddComponent<engine::Image>();
        brake.AddComponent<touchcontrols::TouchButton>().buttonName = "Brake";
    }

    // The phone panel, closed; it stays open through a summon until closed again.
    engine::Object& phone = MakePanel(canvas, "_phoneui", false);
    gm._phoneui = phone;
    auto& manager = phone.AddComponent<PhoneManager>();
    // The same toggle as the phone button, placed inside the panel so that it can close itself.
    MakeButton(phone.transform(), &gm, "_togglePhone");
    // `i` is passed on as the index into driveCarList, so the list needs at least `phoneCars`
    // entries. With the default of 1 there is only Car0; with 0 there are no car rows.
    for (int i = 0; i < phoneCars; ++i) {
        engine::Object& row = MakePanel(phone.transform(), "Car" + std::to_string(i));
        MakeButton(row.transform(), &gm, "_selectCarPhone", i);
    }
    for (int i = 0; i < kSkins; ++i) {
        engine::Object& row = MakePanel(phone.transform(), "Skin" + std::to_string(i));
        MakeButton(row.transform(), &gm, "_selectScootyPhone", i);
    }
    // These rows call the PhoneManager on the panel, not GameManager.
    for (const char* soon : {"Bike", "Helicopter"}) {
        engine::Object& row = MakePanel(phone.transform(), soon);
        MakeButton(row.transform(), &manager, "ShowComingSoon");
    }

    // Cameras: the motorbike follow camera shown while riding, and the smooth chase camera, which
    // keeps to the scooter last ridden.
    engine::Object& follow = MakeCamera(scene, "scootyCamera");
    follow.AddComponent<motorbike::MotorbikeCamera>();
    // The probe takes an active camera as a ride in progress, so it has to start hidden.
    follow.SetActive(false);
    gm.scootyCamera = follow;
    auto& chase = MakeCamera(scene, "SmoothScootyCamera").AddComponent<SmoothScootyCamera>();
    scene.CreateObject("RidingCameraProbe").AddComponent<RidingCameraProbe>().chase = chase;

    // The summon spots and the phone scooter, waiting hidden in its holder.
    gm.trycarphonepos = Marker(scene, "trycarphonepos", spawn + kPhoneCarSpot, 90.0f);
    gm.scootytryphone = Marker(scene, "scootytryphone", spawn + kPhoneScootySpot, 90.0f);
    // Same pose as scootytryphone. The options below keep position zero, which puts the scooter
    // exactly on the holder's origin.
    engine::Object& holder = Marker(scene, "scooties_phone", spawn + kPhoneScootySpot, 90.0f);
    ScootyOptions o;
    o.name = "PhoneScooty";
    o.isPhoneScooty = true;
    BuildScooty(scene, o, &holder.transform());
    // The holder is switched off, not the scooter, whose own active flag stays on: activating the
    // holder alone is enough to show it.
    holder.SetActive(false);
    gm.scooties_phone = holder;
}

WorldScooters AddWorldScooters(engine::Scene& scene, GameManager& gm, const engine::Vector3& spawn) {
    WorldScooters out;
    ScootyOptions o;
    o.name = "WorldScooty1";
    o.position = spawn + kFirstScooty;
    o.isFirstScooty = true;
    out.scooters.emplace_back(BuildScooty(scene, o));
    o.name = "WorldScooty2";
    o.position = spawn + kSecondScooty;
    o.heading = 90.0f;
    // `o` is reused, so the flag from the first scooter has to be cleared or both would carry it.
    o.isFirstScooty = false;
    out.scooters.emplace_back(BuildScooty(scene, o));

    // The two-wheeler family's orbit rig looks at the second scooter; buildings pull its camera in.
    engine::Object& rig = scene.CreateObject("OrbitCameraRig");
    engine::Object& cam = engine::CreateObject("OrbitCamera", &rig.transform());
    cam.AddComponent<engine::Camera>();
    cam.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& orbit = rig.AddComponent<pelvark::CameraController>();
    orbit.target = out.scooters.back()->transform().Find("CameraAnchor");
    orbit.sensitivity = 2.0f;
    // The length of this offset, 6 m, is also what the probe compares the camera's distance with.
    orbit.camOffset = {0.0f, 0.0f, -6.0f};
    orbit.collidesWith = engine::LayerMask::Of(0);
    out.orbitRig = rig;
    // Without a probe in the scene the rig still works but goes unreported.
    if (auto* probe = engine::FindObjectOfType<RidingCameraProbe>()) probe->orbit = orbit;
    return out;
}

// ---- the camera probe of the demo ----

void RidingCameraProbe::Methods(engine::MethodTable& m) { m.add("Probe", &RidingCameraProbe::Probe); }

// The name must match the one registered in Methods. The first look comes after one interval, and
// changing `interval` later does not alter the running timer.
void RidingCameraProbe::Start() { InvokeRepeating("Probe", interval, interval); }

namespace {

// An anchor is reported as the scooter it belongs to.
engine::Object* VehicleOf(engine::Transform* followed) {
    if (!followed) return nullptr;
    if (followed->name() == "CameraAnchor" && followed->parent()) return &followed->parent()->object();
    return &followed->object();
}

}  // namespace

// `ride.vehicle` is empty while no ride is open. Each call first closes a ride whose camera was
// hidden or now follows another vehicle, then may open a new one, so a direct change of vehicle
// can log both the end and the start in one look.
void RidingCameraProbe::Track(Ride& ride, const char* follows, const engine::Ref<engine::Object>& cameraObject,
                              engine::Transform* followed, const std::string& extra) {
    // The end messages need only the first word: "carcamera follows phone car" gives "carcamera".
    const std::string_view text(follows);
    const std::string_view camera = text.substr(0, text.find(' '));
    const bool shown = cameraObject && cameraObject->activeInHierarchy();
    engine::Object* vehicle = shown ? VehicleOf(followed) : nullptr;
    if (ride.vehicle && !(ride.vehicle == vehicle)) {
        // Straight-line distance between start and end, not the path driven: a lap that ends
        // within 1 m of its start is logged as "stood still".
        const float moved = math::Distance(ride.vehicle->transform().position(), ride.start);
        if (moved < 1.0f) engine::LogInfo("{} ride {} ended: {} stood still", camera, ride.count, ride.vehicle->name);
        else engine::LogInfo("{} ride {} ended: {} moved {:.0f} m", camera, ride.count, ride.vehicle->name, moved);
        ride.vehicle.reset();
    }
    // An open ride stops here, which keeps it to one start message however many looks it lasts.
    if (!vehicle || ride.vehicle) return;
    const float d = math::Distance(cameraObject->transform().position(), followed->position());
    // A camera still catching up is neither logged nor counted; the next look tries again. With
    // range 10, a camera 12 m away waits and one 6 m away opens the ride.
    if (d > range) return;
    ride.vehicle = vehicle;
    ride.start = vehicle->transform().position();
    ++ride.count;
    engine::LogInfo("{} {} (ride {}, {:.1f} m{})", follows, vehicle->name, ride.count, d, extra);
}

void RidingCameraProbe::Probe() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    auto* carCam = gm->carcamera ? gm->carcamera->GetComponent<SmoothCarCamera>() : nullptr;
    Track(car, gm->isDrivingPhoneCar ? "carcamera follows phone car" : "carcamera follows", gm->carcamera,
          carCam ? carCam->followed() : nullptr, "");

    auto* follow = gm->scootyCamera ? gm->scootyCamera->GetComponent<motorbike::MotorbikeCamera>() : nullptr;
    std::string extra;
    // The smooth chase camera rides along: reported with the follow camera.
    SmoothScootyCamera* smooth = chase.get();
    // Track uses the extra text only when it opens a ride, so it is formatted only while none is
    // open.
    if (smooth && smooth->target && !scooty.vehicle && gm->scootyCamera && gm->scootyCamera->activeInHierarchy()) {
        extra = fmt::format(", SmoothScootyCamera {:.1f} m",
                            math::Distance(smooth->transform().position(), smooth->target->position()));
    }
    Track(scooty, "scootyCamera follows", gm->scootyCamera, follow ? follow->target.get() : nullptr, extra);

    engine::Transform* orbitCam = orbit ? orbit->camera() : nullptr;
    if (!orbitCam || !orbit->isActiveAndEnabled()) return;
    const float held = math::Distance(orbitCam->position(), orbit->transform().position());
    // Half a metre of slack ignores small differences: with the 6 m offset, the camera counts as
    // pulled in below 5.5 m.
    const bool pulledIn = held < math::Magnitude(orbit->camOffset) - 0.5f;
    // Logs on the change only. Held at 4 m for many looks it gives one line, and it must get back
    // to 5.5 m or more before the next one.
    if (pulledIn && !pulledInLogged) engine::LogInfo("OrbitCameraRig pulls its camera in to {:.1f} m", held);
    pulledInLogged = pulledIn;
}

}  // namespace content
