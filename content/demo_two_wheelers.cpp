/*
 * Assembles a pedal bike and a test scooter from rigid bodies, wheel colliders, trigger sensors
 * and visual children, then wires them to their controllers and on-screen controls.
 * AddDemoTwoWheelers sets the order: the pedal manager first, then the bike, its pedals, the
 * scooter and finally two loggers. The pedals are bound to the manager, whose activeScooty is the
 * bike, while the scooter stays outside that path. Both vehicles share the wheel and effect
 * helpers, and their roots lie at ground level, so heights below are measured from the road. The
 * loggers poll the finished vehicles on a timer.
 */
#include "content/demo_two_wheelers.h"

#include "content/city.h"
#include "content/ui_helpers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/pelvark/bike_ik_targets.h"
#include "vehicles/pelvark/contact_provider.h"
#include "vehicles/pelvark/wheel_friction_curve_visual.h"
#include "vehicles/scooty_controller.h"
#include "vehicles/scooty_index.h"
#include "vehicles/scooty_ui_manager.h"
#include "vehicles/touch_button_scooty.h"

#include <string>

namespace content {

namespace {

// Layers run from 0 to 31, so this is the exclusive end of the loop below.
constexpr int kMaxLayer = 32;

// Bike geometry: the root's origin is on the ground between the tyres, so the imposed roll turns
// the body about the tyre contact line and the suspension rays keep their reach when leaned.
constexpr float kBikeWheelRadius = 0.3f;
constexpr float kBikeTravel = 0.2f;
constexpr float kBikeAxle = 0.65f;  // m from the centre to each axle
// Used twice, for the rigid body and for the controller's COG, so that the two agree.
const engine::Vector3 kBikeCog{0.0f, 0.55f, 0.0f};

constexpr float kScooterWheelRadius = 0.28f;
constexpr float kScooterTravel = 0.15f;
constexpr float kScooterAxle = 0.6f;

// Changes the global layer matrix, not one object, so repeating it for another bike gives the same
// result. The loop starts at 1 to leave the default layer able to touch the sensors, and it also
// covers the sensor layer itself, so sensors ignore one another.
void KeepSensorsOnTheGround() {
    for (int layer = 1; layer < kMaxLayer; ++layer)
        engine::Physics::IgnoreLayerCollision(kTwoWheelerSensorLayer, layer, true);
}

engine::Object& Child(engine::Transform& parent, const std::string& name, const engine::Vector3& local) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    return o;
}

engine::WheelCollider& AddWheel(engine::Transform& root, const char* name, float z, float radius, float travel) {
    // At half travel the root's origin sits on the ground.
    engine::Object& o = Child(root, name, {0.0f, radius + travel * 0.5f, z});
    auto& w = o.AddComponent<engine::WheelCollider>();
    w.SetRadius(radius);
    w.SetSuspensionDistance(travel);
    w.SetSuspensionSpring({20000.0f, 2000.0f, 0.5f});
    w.SetMass(8.0f);
    return w;
}

// A trigger sphere detects overlap without carrying any load, so it cannot lift the vehicle off
// its wheels. The object must be on the sensor layer, or the collision filter set up by
// KeepSensorsOnTheGround does not apply to it.
pelvark::ContactProvider& AddSensor(engine::Transform& root, const char* name, const engine::Vector3& local, float radius) {
    engine::Object& o = Child(root, name, local);
    o.layer = kTwoWheelerSensorLayer;
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    return o.AddComponent<pelvark::ContactProvider>();
}

engine::ParticleSystem& AddEffect(engine::Transform& parent, const char* name, bool playOnAwake) {
    auto& ps = engine::CreateObject(name, &parent).AddComponent<engine::ParticleSystem>();
    ps.main().playOnAwake = playOnAwake;
    return ps;
}

// A trail contact: the sensor with the tyre mark on child 0 and the smoke on child 1.
pelvark::ContactProvider& AddTrailContact(engine::Transform& root, const char* name, float z) {
    // The centre is 0.05 m up with a radius of 0.1 m, so on a level bike the sphere dips 0.05 m
    // into the road and overlaps it at rest. Raising it above 0.1 m would lose that contact.
    pelvark::ContactProvider& c = AddSensor(root, name, {0.0f, 0.05f, z}, 0.1f);
    auto& trail = engine::CreateObject("Trail", &c.transform()).AddComponent<engine::TrailRenderer>();
    // Starts without emitting, so no tyre mark is drawn while the bike is being placed.
    trail.SetEmitting(false);
    AddEffect(c.transform(), "Smoke", false);
    return c;
}

void AddPedal(engine::Transform& canvas, const char* name, TouchButtonScooty::ButtonType type, ScootyUIManager& manager) {
    engine::Image& image = MakeImage(canvas, name);
    auto& pedal = image.object().AddComponent<TouchButtonScooty>();
    pedal.manager = manager;
    pedal.type = type;
}

}  // namespace

// Builds the physics parts first, then the visual and pose children, and adds the controllers last
// because their fields refer to those parts. The returned root carries the components that
// AddDemoTwoWheelers looks up with GetComponent.
engine::Object& BuildPedalTwoWheeler(engine::Scene& scene, const engine::Vector3& position, float yaw,
                                     const PedalTwoWheelerOptions& o) {
    KeepSensorsOnTheGround();
    engine::Object& root = scene.CreateObject("PedalTwoWheeler");
    engine::Transform& t = root.transform();
    t.SetPositionAndRotation(position, engine::math::Euler(0.0f, yaw, 0.0f));

    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(o.mass);
    rb.SetDrag(o.drag);
    rb.SetCenterOfMass(kBikeCog);
    auto& frame = root.AddComponent<engine::BoxCollider>();
    // The box spans 0.5 to 1.1 m in height (0.8 plus or minus 0.3), which leaves the wheels, not
    // the frame, to carry an upright bike.
    frame.SetCenter({0.0f, 0.8f, 0.0f});
    frame.SetSize({0.35f, 0.6f, 1.5f});

    engine::WheelCollider& front = AddWheel(t, "FrontWheel", kBikeAxle, kBikeWheelRadius, kBikeTravel);
    engine::WheelCollider& rear = AddWheel(t, "RearWheel", -kBikeAxle, kBikeWheelRadius, kBikeTravel);
    pelvark::ContactProvider& ground = AddSensor(t, "GroundSensor", {0.0f, 0.05f, 0.0f}, 0.12f);
    pelvark::ContactProvider& frontContact = AddTrailContact(t, "FrontTrailContact", kBikeAxle);
    pelvark::ContactProvider& rearContact = AddTrailContact(t, "RearTrailContact", -kBikeAxle);

    // The front wheel model hangs below the handlebar, so the steering shows through it.
    engine::Object& handle = Child(t, "Handle", {0.0f, 1.05f, 0.55f});
    engine::Object& gripLeft = Child(handle.transform(), "HandleLeft", {-0.3f, 0.0f, 0.0f});
    engine::Object& gripRight = Child(handle.transform(), "HandleRight", {0.3f, 0.0f, 0.0f});
    // The offsets add up to the wheel's resting place: height 1.05 - 0.75 = 0.3 m, the wheel
    // radius, and forward 0.55 + 0.1 = 0.65 m, the axle distance. Moving the handle therefore
    // means correcting this offset too.
    engine::Object& frontModel = Child(handle.transform(), "FrontWheelModel", {0.0f, -0.75f, 0.1f});
    engine::Object& rearModel = Child(t, "RearWheelModel", {0.0f, kBikeWheelRadius, -kBikeAxle});
    engine::Object& pedalLeft = Child(t, "PedalLeft", {-0.15f, 0.35f, 0.0f});
    engine::Object& pedalRight = Child(t, "PedalRight", {0.15f, 0.35f, 0.0f});
    engine::Object& rider = Child(t, "Rider", {0.0f, 0.9f, -0.1f});
    // The four targets start at the rider's origin; the grips and pedals they belong to are paired
    // with them in BikeIKTargets below.
    engine::Object& leftHand = Child(rider.transform(), "LeftHandTarget", {});
    engine::Object& rightHand = Child(rider.transform(), "RightHandTarget", {});
    engine::Object& leftFoot = Child(rider.transform(), "LeftFootTarget", {});
    engine::Object& rightFoot = Child(rider.transform(), "RightFootTarget", {});
    engine::ParticleSystem& idle = AddEffect(t, "IdleEffect", true);

    auto& bike = root.AddComponent<pelvark::BicycleVehicle>();
    bike.motorForce = o.motorForce;
    bike.brakeForce = o.brakeForce;
    bike.COG = kBikeCog;
    bike.steerReductorAmmount = o.steerReductorAmmount;
    bike.turnSmoothing = o.turnSmoothing;
    bike.maxLeanAngle = o.maxLeanAngle;
    bike.leanSmoothing = o.leanSmoothing;
    bike.handle = handle.transform();
    bike.frontWheel = front;
    bike.rearWheel = rear;
    bike.frontWheelTransform = frontModel.transform();
    bike.rearWheelTransform = rearModel.transform();
    bike.frontTrailContact = frontContact;
    bike.rearTrailContact = rearContact;
    bike.controlContact = ground;
    // Keep this after the assignments above, so that it runs on a bike whose wheels and contacts
    // are already set.
    bike.BicycleSuspensionParameters();

    auto& controls = root.AddComponent<pelvark::BicycleControlsExample>();
    controls.baseparticles = idle;

    auto& ik = root.AddComponent<pelvark::BikeIKTargets>();
    ik.handleLeft = gripLeft.transform();
    ik.handleRight = gripRight.transform();
    ik.pedalLeft = pedalLeft.transform();
    ik.pedalRight = pedalRight.transform();
    ik.leftHandTarget = leftHand.transform();
    ik.rightHandTarget = rightHand.transform();
    ik.leftFootTarget = leftFoot.transform();
    ik.rightFootTarget = rightFoot.transform();
    // The hands mirror each other, hence the opposite signs about z.
    ik.leftHandRotation = {0.0f, 0.0f, 90.0f};
    ik.rightHandRotation = {0.0f, 0.0f, -90.0f};

    auto& curves = root.AddComponent<pelvark::WheelFrictionCurveVisual>();
    curves.front = front;
    curves.rear = rear;
    return root;
}

ScootyUIManager& BuildScootyUIManager(engine::Scene& scene) {
    return scene.CreateObject("ScootyUIManager").AddComponent<ScootyUIManager>();
}

engine::Object& BuildScootyPedals(engine::Scene& scene, ScootyUIManager& manager,
                                  pelvark::BicycleControlsExample* controls) {
    engine::Object& canvas = MakeCanvas(scene, "TwoWheelerPedals");
    using Type = TouchButtonScooty::ButtonType;
    AddPedal(canvas.transform(), "Gas", Type::Gas, manager);
    AddPedal(canvas.transform(), "Reverse", Type::Reverse, manager);
    AddPedal(canvas.transform(), "Left", Type::Left, manager);
    AddPedal(canvas.transform(), "Right", Type::Right, manager);
    AddPedal(canvas.transform(), "Brake", Type::Brake, manager);
    // The string is also the name by which the demo script finds the control, and its case
    // matters: the scooter's control is "StartEngine".
    MakeButton(canvas.transform(), controls, "startEngine");
    return canvas;
}

ScootyController& BuildTestModeScooter(engine::Scene& scene, const engine::Vector3& position, float yaw) {
    engine::Object& root = scene.CreateObject("TestModeScooter");
    engine::Transform& t = root.transform();
    t.SetPositionAndRotation(position, engine::math::Euler(0.0f, yaw, 0.0f));
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(110.0f);
    auto& hull = root.AddComponent<engine::BoxCollider>();
    // Spans 0.45 to 1.05 m in height, clear of the road like the bike's frame.
    hull.SetCenter({0.0f, 0.75f, 0.0f});
    hull.SetSize({0.45f, 0.6f, 1.4f});

    // Children 0 and 1 the wheels, 2 the idle effect (found there on the first frame).
    engine::WheelCollider& front = AddWheel(t, "FrontWheel", kScooterAxle, kScooterWheelRadius, kScooterTravel);
    engine::WheelCollider& rear = AddWheel(t, "RearWheel", -kScooterAxle, kScooterWheelRadius, kScooterTravel);
    // Must stay the third child created, since it is looked up by index; add new children after
    // it.
    AddEffect(t, "IdleEffect", false);
    // The wheel meshes are siblings of this model rather than its children, so a roll applied to
    // the model does not carry them along. DemoTwoWheelerLog reads the scooter's lean from here.
    engine::Object& model = Child(t, "Model", {});
    engine::Object& frontMesh = Child(t, "FrontWheelMesh", {0.0f, kScooterWheelRadius, kScooterAxle});
    engine::Object& rearMesh = Child(t, "RearWheelMesh", {0.0f, kScooterWheelRadius, -kScooterAxle});
    engine::ParticleSystem& smoke = AddEffect(t, "BrakeSmoke", false);

    auto& scooter = root.AddComponent<ScootyController>();
    scooter.isTesting = true;
    scooter.frontWheelCollider = front;
    scooter.rearWheelCollider = rear;
    scooter.frontWheelMesh = frontMesh.transform();
    scooter.rearWheelMesh = rearMesh.transform();
    scooter.visualModel = model.transform();
    scooter.brakeSmoke = smoke;
    scooter.maxLeanAnglea = 25.0f;
    root.AddComponent<ScootyIndex>().scootyIndex = 1;

    engine::Object& canvas = MakeCanvas(scene, "TestScooterControls");
    MakeButton(canvas.transform(), &scooter, "StartEngine");
    return scooter;
}

// The manager has to exist before the bike so that its step comes first. With a road line at -100,
// the bike starts at (-90, 0, -98.5) and the scooter at (-101.5, 0, -80), both 1.5 m to the left
// of the line as they travel.
void AddDemoTwoWheelers(engine::Scene& scene, const CityOptions& city) {
    // The outer ring road, which no traffic route uses: the bike sets off east along its south
    // side, the test scooter north along its west side.
    const float outer = RoadLine(city, 0);
    ScootyUIManager& manager = BuildScootyUIManager(scene);
    engine::Object& bike = BuildPedalTwoWheeler(scene, {outer + 10.0f, 0.0f, outer + 1.5f}, 90.0f);
    auto* controls = bike.GetComponent<pelvark::BicycleControlsExample>();
    // Set before the pedals are built; without it the manager would have no bike to pass their
    // input to.
    manager.activeScooty = bike.GetComponent<pelvark::BicycleVehicle>();
    BuildScootyPedals(scene, manager, controls);
    ScootyController& scooter = BuildTestModeScooter(scene, {outer - 1.5f, 0.0f, outer + 20.0f}, 0.0f);

    auto& bikeLog = scene.CreateObject("PedalTwoWheelerLog").AddComponent<DemoTwoWheelerLog>();
    bikeLog.bike = manager.activeScooty;
    auto& scooterLog = scene.CreateObject("TestModeScooterLog").AddComponent<DemoTwoWheelerLog>();
    scooterLog.scooter = scooter;
}

// ---- the speed-and-lean log ----

void DemoTwoWheelerLog::Methods(engine::MethodTable& m) { m.add("Report", &DemoTwoWheelerLog::Report); }

// The first report comes after one full interval, by which time the vehicle reference assigned
// after AddComponent is in place.
void DemoTwoWheelerLog::Start() { InvokeRepeating("Report", interval, interval); }

// Takes the bike if both references are set, and returns without logging if neither resolves.
void DemoTwoWheelerLog::Report() {
    float speed = 0.0f, lean = 0.0f;
    std::string name;
    if (pelvark::BicycleVehicle* b = bike.get()) {
        speed = b->currentSpeed();
        // Euler angles may come back as 0 to 360, so a lean of 350 degrees is turned into -10. The
        // bike rolls its whole root, so the angle is read there.
        lean = engine::math::DeltaAngle(0.0f, b->transform().localEulerAngles().z);
        name = b->object().name;
    } else if (ScootyController* s = scooter.get()) {
        engine::Rigidbody* rb = s->rb();
        // This is the full velocity, vertical part included, so a falling scooter also counts as
        // moving.
        speed = rb ? engine::math::Magnitude(rb->velocity()) : 0.0f;
        engine::Transform* model = s->visualModel.get();
        lean = model ? engine::math::DeltaAngle(0.0f, model->localEulerAngles().z) : 0.0f;
        name = s->object().name;
    } else {
        return;
    }
    // The flag makes the stop message appear once per ride: samples of 0, 3.2, 0.4 and 0.2 m/s
    // give nothing, a speed line, "stopped", then nothing. Exactly 0.5 counts as stopped.
    if (speed > 0.5f) {
        moving_ = true;
        engine::LogInfo("{} speed {:.1f} m/s lean {:.1f}", name, speed, lean);
    } else if (moving_) {
        moving_ = false;
        engine::LogInfo("{} stopped", name);
    }
}

}  // namespace content
