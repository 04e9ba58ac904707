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

#include <string>

namespace content {

namespace {

namespace math = engine::math;
using engine::Vector3;

constexpr int kUiLayer = 5;
constexpr int kSkins = 3;  // the phone panel's skin buttons; the skin controller holds three textures

// Where the spots and scooters stand, from the player's start at the south-west corner of block 5
// (+X east, +Z north): all on the block's sidewalk, east of the walk north from the start.
const Vector3 kPhoneCarSpot{9.0f, 0.0f, -1.5f};     // facing east along the south sidewalk
const Vector3 kPhoneScootySpot{3.0f, 0.0f, -1.5f};  // facing east
const Vector3 kFirstScooty{3.0f, 0.0f, 3.0f};       // facing north
const Vector3 kSecondScooty{3.0f, 0.0f, 8.0f};      // facing north

engine::Quaternion Heading(float degrees) { return math::Euler(0.0f, degrees, 0.0f); }

engine::Object& Part(engine::Object& parent, const std::string& name, const Vector3& local = Vector3(0.0f)) {
    engine::Object& o = engine::CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

engine::Object& RiderDummy(engine::Object& riders, const std::string& name, const char* mesh,
                           const std::vector<const char*>& parts) {
    engine::Object& dummy = Part(riders, name, {0.0f, 0.55f, -0.1f});
    dummy.AddComponent<engine::SkinnedMeshRenderer>().mesh = mesh;
    for (const char* p : parts) Part(dummy, p);
    dummy.SetActive(false);
    return dummy;
}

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

engine::Object& BuildScooty(engine::Scene& scene, const ScootyOptions& opt, engine::Transform* parent) {
    engine::Object& root = parent ? engine::CreateObject(opt.name, parent) : scene.CreateObject(opt.name);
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
    trigger.SetSize({2.4f, 2.0f, 3.0f});
    trigger.SetIsTrigger(true);
    // 2..6.
    auto& idle = Part(root, "BaseParticles", {0.0f, 0.3f, -0.8f}).AddComponent<engine::ParticleSystem>();
    idle.main().playOnAwake = false;
    Part(root, "ParkedStand", {0.15f, 0.1f, -0.2f});
    engine::Object& frontMesh = Part(root, "FrontWheelMesh");
    engine::Object& rearMesh = Part(root, "RearWheelMesh");
    Part(root, "CameraAnchor", {0.0f, 1.6f, 0.0f});

    motorbike::MotorbikeController& bike = motorbike::BuildScooter(root);
    bike.isFirstScooty = opt.isFirstScooty;
    bike.isPhoneScooty = opt.isPhoneScooty;
    bike.frontWheelMesh = frontMesh.transform();
    bike.rearWheelMesh = rearMesh.transform();
    bike.handlebar = handlebar.transform();
    return root;
}

void AddScooterAndPhoneRig(engine::Scene& scene, GameManager& gm, engine::Transform& canvas,
                           const engine::Vector3& spawn, int phoneCars) {
    // On-foot HUD: the scooter button and the player-skin button, and the phone button's binding.
    if (gm.playercanvas) {
        engine::Transform& onFoot = gm.playercanvas->transform();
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
    MakeButton(phone.transform(), &gm, "_togglePhone");
    for (int i = 0; i < phoneCars; ++i) {
        engine::Object& row = MakePanel(phone.transform(), "Car" + std::to_string(i));
        MakeButton(row.transform(), &gm, "_selectCarPhone", i);
    }
    for (int i = 0; i < kSkins; ++i) {
        engine::Object& row = MakePanel(phone.transform(), "Skin" + std::to_string(i));
        MakeButton(row.transform(), &gm, "_selectScootyPhone", i);
    }
    for (const char* soon : {"Bike", "Helicopter"}) {
        engine::Object& row = MakePanel(phone.transform(), soon);
        MakeButton(row.transform(), &manager, "ShowComingSoon");
    }

    // Cameras: the motorbike follow camera shown while riding, and the smooth chase camera, which
    // keeps to the scooter last ridden.
    engine::Object& follow = MakeCamera(scene, "scootyCamera");
    follow.AddComponent<motorbike::MotorbikeCamera>();
    follow.SetActive(false);
    gm.scootyCamera = follow;
    auto& chase = MakeCamera(scene, "SmoothScootyCamera").AddComponent<SmoothScootyCamera>();
    scene.CreateObject("RidingCameraProbe").AddComponent<RidingCameraProbe>().chase = chase;

    // The summon spots and the phone scooter, waiting hidden in its holder.
    gm.trycarphonepos = Marker(scene, "trycarphonepos", spawn + kPhoneCarSpot, 90.0f);
    gm.scootytryphone = Marker(scene, "scootytryphone", spawn + kPhoneScootySpot, 90.0f);
    engine::Object& holder = Marker(scene, "scooties_phone", spawn + kPhoneScootySpot, 90.0f);
    ScootyOptions o;
    o.name = "PhoneScooty";
    o.isPhoneScooty = true;
    BuildScooty(scene, o, &holder.transform());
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
    o.isFirstScooty = false;
    out.scooters.emplace_back(BuildScooty(scene, o));

    // The two-wheeler family's orbit rig looks at the first scooter; buildings and the ground
    // pull its camera in.
    engine::Object& rig = scene.CreateObject("OrbitCameraRig");
    engine::Object& cam = engine::CreateObject("OrbitCamera", &rig.transform());
    cam.AddComponent<engine::Camera>();
    cam.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& orbit = rig.AddComponent<pelvark::CameraController>();
    orbit.target = out.scooters.front()->transform().Find("CameraAnchor");
    orbit.sensitivity = 2.0f;
    orbit.camOffset = {0.0f, 0.0f, -6.0f};
    orbit.collidesWith = engine::LayerMask::Of(0);
    out.orbitRig = rig;
    return out;
}

// ---- the camera probe of the demo ----

void RidingCameraProbe::Methods(engine::MethodTable& m) { m.add("Probe", &RidingCameraProbe::Probe); }

void RidingCameraProbe::Start() { InvokeRepeating("Probe", interval, interval); }

namespace {

// The vehicle a camera object follows when it is active and close to it, else nullptr.
engine::Object* Followed(const engine::Ref<engine::Object>& camera, engine::Transform* followed, float range,
                         float& distance) {
    if (!camera || !camera->activeInHierarchy() || !followed) return nullptr;
    distance = math::Distance(camera->transform().position(), followed->position());
    if (distance > range) return nullptr;
    engine::Transform* vehicle = followed;
    // An anchor is reported as the scooter it belongs to.
    if (followed->name() == "CameraAnchor" && followed->parent()) vehicle = followed->parent();
    return &vehicle->object();
}

}  // namespace

void RidingCameraProbe::Probe() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    float d = 0.0f;
    auto* car = gm->carcamera ? gm->carcamera->GetComponent<SmoothCarCamera>() : nullptr;
    engine::Object* carNow = Followed(gm->carcamera, car ? car->followed() : nullptr, range, d);
    if (carNow && !(carLogged == carNow)) engine::LogInfo("carcamera follows {} ({:.1f} m)", carNow->name, d);
    if (!gm->carcamera || !gm->carcamera->activeInHierarchy()) carLogged.reset();
    else if (carNow) carLogged = carNow;

    auto* follow = gm->scootyCamera ? gm->scootyCamera->GetComponent<motorbike::MotorbikeCamera>() : nullptr;
    engine::Object* scootyNow = Followed(gm->scootyCamera, follow ? follow->target.get() : nullptr, range, d);
    if (scootyNow && !(scootyLogged == scootyNow)) {
        // The smooth chase camera rides along: report it with the follow camera.
        SmoothScootyCamera* smooth = chase.get();
        const float chaseDistance =
            smooth && smooth->target ? math::Distance(smooth->transform().position(), smooth->target->position())
                                     : -1.0f;
        engine::LogInfo("scootyCamera follows {} ({:.1f} m; SmoothScootyCamera {:.1f} m)", scootyNow->name, d,
                        chaseDistance);
    }
    if (!gm->scootyCamera || !gm->scootyCamera->activeInHierarchy()) scootyLogged.reset();
    else if (scootyNow) scootyLogged = scootyNow;
}

}  // namespace content
