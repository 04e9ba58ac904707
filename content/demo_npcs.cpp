#include "content/demo_npcs.h"

#include "content/demo_traffic.h"
#include "content/gameplay_rig.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/renderer.h"
#include "engine/text/composite_format.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "npc/car_occupy.h"
#include "npc/npc_ai.h"
#include "npc/npc_car_controller.h"
#include "npc/npc_driver.h"
#include "npc/npc_shooter.h"
#include "npc/park_ped_exersing.h"
#include "player/npc_gun_controller.h"
#include "player/npc_shooter.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

using engine::AnimatorControllerParameterType;
using engine::Vector3;

constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.25f;
constexpr float kSpringTarget = 0.5f;
constexpr float kBulletSpeed = 30.0f;

// Finds a root object by its exact name or creates it, so NPCs, routes and cars built by separate
// calls end up under the same holder.
engine::Object& RootNamed(engine::Scene& scene, const std::string& name) {
    for (engine::Object* o : scene.GetRootGameObjects())
        if (o->name == name) return *o;
    return scene.CreateObject(name);
}

std::vector<engine::Ref<engine::Transform>> MakeRoute(engine::Scene& scene, const std::string& owner,
                                                      const std::vector<Vector3>& points) {
    // An empty point list gives an empty route and creates no holder. The waypoints hang under the
    // "NPCRoutes" root and not under their owner, so they stay in place while the NPC or car
    // moves.
    std::vector<engine::Ref<engine::Transform>> route;
    if (points.empty()) return route;
    engine::Object& holder = engine::CreateObject(owner + "_Route", &RootNamed(scene, "NPCRoutes").transform());
    for (size_t i = 0; i < points.size(); ++i) {
        engine::Object& wp = engine::CreateObject("WP" + std::to_string(i), &holder.transform());
        wp.transform().SetPosition(points[i]);
        route.emplace_back(wp.transform());
    }
    return route;
}

// Both kinds get the same parameters and the same extra layer; the controller name is the one
// thing that differs.
void AddNpcAnimator(engine::Object& o, NpcKind kind) {
    auto& anim = o.AddComponent<engine::Animator>();
    anim.controllerName = kind == NpcKind::Brain ? "NpcController" : "ParkPedController";
    for (const char* f : {"InputHorizontal", "InputVertical", "InputMagnitude", "Speed", "ActionIndex"})
        anim.AddParameter(f, AnimatorControllerParameterType::Float);
    for (const char* b : {"IsGrounded", "IsSprinting", "IsStrafing", "isAiming", "isShooting", "PlayAction"})
        anim.AddParameter(b, AnimatorControllerParameterType::Bool);
    anim.AddParameter("hit", AnimatorControllerParameterType::Trigger);
    anim.AddParameter("Die", AnimatorControllerParameterType::Trigger);
    anim.AddLayer("playeraiming", 0.0f);
}

// Two similarly named types are involved: NPCShooter sits on the gun and is given the bullet
// prefab, its speed and the fire point, while NPC_Shooter is added to the NPC itself by BuildNpc.
// The returned NPCGunController is on the NPC and refers to the gun. The muzzle ends up at (0.3,
// 1.3, 0.9) in the NPC's space, in front of its capsule.
NPCGunController& AddGun(engine::Object& npc, float damage) {
    engine::Object& gun = engine::CreateObject("gun", &npc.transform());
    gun.transform().SetLocalPosition({0.3f, 1.3f, 0.5f});
    engine::Object& muzzle = engine::CreateObject("Muzzle", &gun.transform());
    muzzle.transform().SetLocalPosition({0.0f, 0.0f, 0.4f});
    gun.AddComponent<engine::MeshRenderer>().mesh = "Rifle";
    auto& spawner = gun.AddComponent<NPCShooter>();
    spawner.firePoint = muzzle.transform();
    spawner.bulletPrefab = EnemyBulletPrefab(damage, true);
    spawner.bulletSpeed = kBulletSpeed;
    auto& holder = npc.AddComponent<NPCGunController>();
    holder.gunObject = gun;
    return holder;
}

// The setting applies to the pair of layers, not to single objects. Both builders call it, so it
// holds whichever of them runs first, and repeating it sets the same value again.
void KeepNpcsOffCars() { engine::Physics::IgnoreLayerCollision(kNpcLayer, kNpcCarLayer, true); }

engine::WheelCollider& AddWheel(engine::Object& car, const char* name, const Vector3& local) {
    engine::Object& o = engine::CreateObject(name, &car.transform());
    o.transform().SetLocalPosition(local);
    auto& w = o.AddComponent<engine::WheelCollider>();
    w.SetRadius(kWheelRadius);
    w.SetSuspensionDistance(kTravel);
    w.SetSuspensionSpring({35000.0f, 4500.0f, kSpringTarget});
    return w;
}

}  // namespace

// ---- one NPC ----

engine::Object& BuildNpc(engine::Scene& scene, const NpcOptions& o) {
    engine::Object& npc = engine::CreateObject(o.name, &RootNamed(scene, "NPCs").transform());
    npc.tag = "ped";
    npc.layer = kNpcLayer;
    KeepNpcsOffCars();
    npc.transform().SetPosition(o.position);
    npc.transform().SetRotation(engine::math::Euler(0.0f, o.heading, 0.0f));
    auto& capsule = npc.AddComponent<engine::CapsuleCollider>();
    // Half the 1.8 m height, so the capsule's lower end is at the object's origin and `position`
    // means the point under the feet.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // A kinematic body: the agent moves it, and the navigation bake does not cut it out of the mesh.
    auto& body = npc.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    AddNpcAnimator(npc, o.kind);
    auto& agent = npc.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.35f;
    engine::CreateObject("Body", &npc.transform()).AddComponent<engine::SkinnedMeshRenderer>().mesh = o.name;

    auto route = MakeRoute(scene, o.name, o.route);
    // Created ahead of the behaviours because an exerciser stores this pointer; it stays null for
    // an NPC that does not drive. The brain gets no pointer, just the canDriveCar flag.
    NPC_Driver* driver = o.driver ? &npc.AddComponent<NPC_Driver>() : nullptr;
    // An exerciser returns from this branch without a gun or an NPC_AI, so armed, police, canShoot
    // and randomPatrol have no effect on it. The early return also means that `route` is moved
    // from once.
    if (o.kind == NpcKind::Exerciser) {
        auto& ped = npc.AddComponent<ParkPedExersing>();
        ped.waypoints = std::move(route);
        ped.isExercisePed = o.exercise;
        ped.exerciseIndex = o.exerciseIndex;
        ped.followLoop = o.followLoop;
        ped.driver = driver;
        if (o.tickInterval) ped.tickInterval = *o.tickInterval;
        return npc;
    }
    if (o.armed) {
        AddGun(npc, o.bulletDamage);
        npc.AddComponent<NPC_Shooter>();
    }
    auto& brain = npc.AddComponent<NPC_AI>();
    brain.waypoints = std::move(route);
    brain.isPolice = o.police;
    brain.canShoot = o.canShoot;
    brain.randomPatrol = o.randomPatrol;
    brain.followLoop = o.followLoop;
    brain.canDriveCar = o.driver;
    // An unset interval leaves the component's own default in place.
    if (o.tickInterval) brain.tickIntervalha = *o.tickInterval;
    return npc;
}

// ---- one car ----

engine::Object& BuildNpcCar(engine::Scene& scene, const NpcCarOptions& o) {
    engine::Object& car = engine::CreateObject(o.name, &RootNamed(scene, "NPCCars").transform());
    car.tag = "car";
    car.layer = kNpcCarLayer;
    KeepNpcsOffCars();
    car.transform().SetPosition(o.position);
    car.transform().SetRotation(engine::math::Euler(0.0f, o.heading, 0.0f));
    auto& hull = car.AddComponent<engine::BoxCollider>();
    // The hull spans y 0.45 to 1.05, which keeps it clear of the ground while the wheels carry the
    // car.
    hull.SetCenter({0.0f, 0.75f, 0.0f});
    hull.SetSize({1.8f, 0.6f, 4.2f});
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.SetMass(o.mass);
    rb.SetCenterOfMass({0.0f, 0.3f, 0.0f});
    rb.SetAngularDrag(0.5f);
    engine::CreateObject("CarBody", &car.transform()).AddComponent<engine::MeshRenderer>().mesh = o.name;

    // At the target compression the car's origin sits on the ground.
    const float attach = kWheelRadius + kTravel * (1.0f - kSpringTarget);
    auto& fl = AddWheel(car, "WheelFL", {-0.8f, attach, 1.35f});
    auto& fr = AddWheel(car, "WheelFR", {0.8f, attach, 1.35f});
    auto& rl = AddWheel(car, "WheelRL", {-0.8f, attach, -1.35f});
    auto& rr = AddWheel(car, "WheelRR", {0.8f, attach, -1.35f});
    fl.ConfigureVehicleSubsteps(5.0f, 5, 3);

    auto& ctl = car.AddComponent<NPCCarController>();
    ctl.carRigidbody = rb;
    ctl.frontLeftCollider = fl;
    ctl.frontRightCollider = fr;
    ctl.rearLeftCollider = rl;
    ctl.rearRightCollider = rr;
    ctl.isTraffic = o.traffic;
    ctl.detectionMask = o.detectionMask;
    ctl.waypoints = MakeRoute(scene, o.name, o.route);
    if (o.occupy) car.AddComponent<CarOccupy>();
    if (o.carIndex) {
        car.AddComponent<CarIndex>();
        engine::Object& anchor = engine::CreateObject("GameObject", &car.transform());
        // The anchor is 3 m above and 7 m behind the car's origin, and exists only on cars built
        // with a CarIndex.
        anchor.transform().SetLocalPosition({0.0f, 3.0f, -7.0f});
    }
    return car;
}

// ---- the tally ----

void DemoNpcTally::Methods(engine::MethodTable& m) { m.add("Strike", &DemoNpcTally::Strike); }

void DemoNpcTally::Start() {
    NPC_AI::OnNpcDie.add(this, &DemoNpcTally::NPC_AI_OnNpcDie);
    subscribed_ = true;
    // A negative strikeAfter turns the strikes off, and so does an interval of 0 or less. The
    // string must match the name registered in Methods.
    if (strikeAfter >= 0.0f && strikeInterval > 0.0f) InvokeRepeating("Strike", strikeAfter, strikeInterval);
}

void DemoNpcTally::OnDestroy() {
    // The event belongs to the class and outlives this object, so the handler has to be removed
    // here or a later death would still call it. The flag covers a tally destroyed before its
    // Start ran.
    if (subscribed_) NPC_AI::OnNpcDie.remove(this, &DemoNpcTally::NPC_AI_OnNpcDie);
    subscribed_ = false;
}

void DemoNpcTally::Strike() {
    NPC_AI* target = strikeTarget.get();
    // Ends the repetition once the target is dead or gone. Without a sentry the target is empty,
    // so the first call already cancels.
    if (!target || target->isDead()) {
        CancelInvoke("Strike");
        return;
    }
    target->TakeDamage(strikeDamage);
}

void DemoNpcTally::NPC_AI_OnNpcDie(engine::Transform& npc, bool isPolice) {
    // Counts each death the event reports, not just that of the struck sentry.
    ++deaths_;
    engine::Log::Info(engine::text::Format("NPC down: {0} (police: {1}), deaths counted: {2}", npc.object().name,
                                           isPolice, deaths_));
}

// ---- the demo's NPCs ----

namespace {

// The sidewalk ring of a block (buildings stand within 22 m of its centre), as a square route.
std::vector<Vector3> Ring(const Vector3& c, float r) {
    // South-west, north-west, north-east, south-east: clockwise seen from above, the same order as
    // BlockLoop.
    return {c + Vector3(-r, 0, -r), c + Vector3(-r, 0, r), c + Vector3(r, 0, r), c + Vector3(r, 0, -r)};
}

// Puts two armed NPCs on each of blocks 6 and 8, with police on block 8. The first walks the ring
// at 26 m, between the buildings at 22 m and the block's edge at 30 m. The names built here are
// the ones DemoBlockResidents lists, so both places must change together.
void AddPatrols(engine::Scene& scene, const DemoNpcOptions& o, DemoNpcs& out) {
    struct Patrol {
        int block;
        bool police;
    };
    for (const Patrol p : {Patrol{6, false}, Patrol{8, true}}) {
        const Vector3 c = BlockCenter(o.city, p.block);
        const std::string base = "ArmedNPC_B" + std::to_string(p.block) + "_";
        NpcOptions a;
        a.name = base + "1";
        a.armed = true;
        a.police = p.police;
        a.route = Ring(c, 26.0f);
        a.position = a.route[0];
        out.brains.emplace_back(BuildNpc(scene, a).GetComponent<NPC_AI>());
        // Copying the first NPC's options carries over armed and police; what differs is set
        // below. It starts at the south-east, 50 m from the first one.
        NpcOptions b = a;
        b.name = base + "2";
        b.route = {c + Vector3(24, 0, -26), c + Vector3(24, 0, 26), c + Vector3(-24, 0, 26)};
        b.position = b.route[0];
        b.followLoop = true;
        out.brains.emplace_back(BuildNpc(scene, b).GetComponent<NPC_AI>());
    }
}

// The route holds nothing but the post itself, so patrolling gives the sentry nowhere else to go.
void AddSentry(engine::Scene& scene, const DemoNpcOptions& o, DemoNpcs& out) {
    const Vector3 c = BlockCenter(o.city, CentreBlock(o.city));
    NpcOptions s;
    s.name = "PoliceSentry";
    s.armed = true;
    s.police = true;
    s.bulletDamage = 1.0f;
    // It stands guard at its post on the west sidewalk, facing south toward the player's spawn
    // corner just beyond its 12 m sight: a player walking north along the sidewalk is noticed.
    s.position = c + Vector3(-27, 0, -14);
    s.route = {s.position};
    s.heading = 180.0f;
    out.sentry = BuildNpc(scene, s).GetComponent<NPC_AI>();
    // The sentry is listed twice, in `sentry` and among the brains, so a walk over `brains` covers
    // it as well.
    out.brains.push_back(out.sentry);
}

void AddExercisers(engine::Scene& scene, const DemoNpcOptions& o, DemoNpcs& out) {
    // With the park switched off (parkBlock 0) the exercisers still need a place and use block 7.
    const Vector3 c = BlockCenter(o.city, o.city.parkBlock > 0 ? o.city.parkBlock : 7);
    for (int i = 0; i < 4; ++i) {
        NpcOptions e;
        e.kind = NpcKind::Exerciser;
        e.name = "ParkPed_" + std::to_string(i + 1);
        e.exercise = i < 2;  // two on the spot, two walking; a hit sends the first two walking too
        e.exerciseIndex = i;
        // The rings have radii 8, 14, 20 and 26 m, and NPC i starts at corner i of its own ring.
        // The four therefore begin at different corners and distances instead of on top of each
        // other.
        e.route = Ring(c, 8.0f + 6.0f * static_cast<float>(i));
        e.position = e.route[static_cast<size_t>(i)];
        e.followLoop = i == 3;
        out.exercisers.emplace_back(BuildNpc(scene, e).GetComponent<ParkPedExersing>());
    }
}

void AddDriversAndCars(engine::Scene& scene, GameManager* gm, const DemoNpcOptions& o, DemoNpcs& out) {
    const int block = 2;
    const Vector3 c = BlockCenter(o.city, block);
    const float lane = BlockLoop(o.city, block)[0].z;  // the south side's lane
    // The loop round the block in the lane beside it, with rounded corners: the cars turn in at
    // the corners instead of running wide into the other lane. It starts at the south-west corner;
    // the cars' own route begins one point before it, so the entry after the driver's target
    // (index 1) is that corner.
    const std::vector<Vector3> ring = RingRoadLoop(o.city, block, 9.0f, 10.0f);
    std::vector<Vector3> route{ring.back()};
    route.insert(route.end(), ring.begin(), ring.end() - 1);
    for (int i = 0; i < 2; ++i) {
        NpcCarOptions car;
        car.name = "ParkedCar_" + std::to_string(i + 1);
        car.position = Vector3(c.x + (i == 0 ? 8.0f : -8.0f), 0.0f, lane);
        car.heading = 270.0f;  // west, the way the loop runs on the south side
        car.route = route;
        engine::Object& carObj = BuildNpcCar(scene, car);
        // Points 10 m apart on the corners: passed a little early rather than missed.
        carObj.GetComponent<NPCCarController>()->reachDistance = 4.0f;
        out.cars.emplace_back(carObj);
        if (gm) gm->cars.emplace_back(carObj);
    }
    // The drivers' routes (their patrol, and the first target of the car they take) lie in the
    // south side's lane ahead of both cars, each driver's points its own: a car drives on along the
    // lane to one of them and then round the block, never back toward the other car.
    const float walk = c.z - o.city.blockSize * 0.5f + 3.0f;  // the sidewalk along the south side
    for (int i = 0; i < 2; ++i) {
        NpcOptions d;
        d.name = "DriverNPC_" + std::to_string(i + 1);
        d.driver = true;
        d.canShoot = false;
        const float first = c.x - (i == 0 ? 10.0f : 12.0f);
        d.route = {Vector3(first, 0, lane), Vector3(first - 4.0f, 0, lane)};
        d.position = Vector3(c.x + (i == 0 ? 14.0f : -14.0f), 0, walk);
        d.followLoop = true;
        out.brains.emplace_back(BuildNpc(scene, d).GetComponent<NPC_AI>());
    }
}

}  // namespace

CityOptions CrowdCity(int npcs) {
    CityOptions city;
    city.blocksPerSide = std::max(3, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(npcs) / 6.0))));
    return city;
}

namespace {

// The crowd cars' loop round their block: the right-hand lane with corners rounded as wide as a
// car turns at traffic speed, so no car runs wide into the next block's sidewalk (where the
// parked cars stand) or the other lane.
constexpr float kCrowdCornerRadius = 12.0f;  // m
constexpr float kCrowdPointSpacing = 8.0f;   // m

// `ring` rotated to begin at its nearest point at least 1 m ahead of `at` along `forward`.
std::vector<Vector3> RingFrom(const std::vector<Vector3>& ring, const Vector3& at, const Vector3& forward) {
    size_t first = 0;
    float best = engine::math::Infinity;
    for (size_t k = 0; k < ring.size(); ++k) {
        const Vector3 d = ring[k] - at;
        const float distance = engine::math::SqrMagnitude(d);
        if (engine::math::Dot(d, forward) > 1.0f && distance < best) {
            best = distance;
            first = k;
        }
    }
    std::vector<Vector3> out;
    for (size_t k = 0; k < ring.size(); ++k) out.push_back(ring[(first + k) % ring.size()]);
    return out;
}

}  // namespace

NpcCarOptions CrowdCarOptions(const CityOptions& city, int i) {
    const int blocks = std::max(1, city.blocksPerSide * city.blocksPerSide);
    const int block = i / 2 % blocks + 1;
    const int round = i / (2 * blocks);
    const Vector3 c = BlockCenter(city, block);
    const std::vector<Vector3> loop = BlockLoop(city, block);
    const std::vector<Vector3> ring = RingRoadLoop(city, block, kCrowdCornerRadius, kCrowdPointSpacing);
    NpcCarOptions o;
    o.name = "Car" + std::to_string(i);
    o.carIndex = false;
    if (i % 2 == 0) {  // traffic: round its block, spaced along the west side, heading north
        o.traffic = true;
        o.position = loop[0] + Vector3(0, 0, 10.0f + 15.0f * static_cast<float>(round));
        o.route = RingFrom(ring, o.position, Vector3(0, 0, 1));
    } else {  // parked on the sidewalk along the south side, for the drivers
        o.position = Vector3(c.x - 20.0f + 8.0f * static_cast<float>(round % 6), 0, c.z - 28.0f);
        o.heading = 270.0f;
        // A driver's target comes first; the entry after it (index 1) is the south-west corner.
        o.route = {ring.back()};
        o.route.insert(o.route.end(), ring.begin(), ring.end() - 1);
    }
    return o;
}

NpcOptions CrowdNpcOptions(const CityOptions& city, int i) {
    const int blocks = std::max(1, city.blocksPerSide * city.blocksPerSide);
    const int block = i % blocks + 1;
    const int k = i / blocks;
    const Vector3 c = BlockCenter(city, block);
    NpcOptions o;
    o.name = "Npc" + std::to_string(i);
    o.route = Ring(c, 25.0f + 0.5f * static_cast<float>(k % 4));
    o.position = o.route[static_cast<size_t>(k % 4)] + Vector3(0.7f * static_cast<float>(k / 4), 0, 0);
    switch (i % 4) {
        case 0:
        case 1:  // armed patrols
            o.armed = true;
            o.followLoop = i % 8 == 1;
            break;
        case 2:  // drivers
            o.driver = true;
            o.canShoot = false;
            break;
        default:  // park exercisers, every other one on the spot
            o.kind = NpcKind::Exerciser;
            o.exercise = k % 2 == 0;
            break;
    }
    return o;
}

Crowd AddNpcCrowd(engine::Scene& scene, GameManager& gm, const CityOptions& city, int npcs, int cars) {
    Crowd out;
    for (int i = 0; i < cars; ++i) {
        const NpcCarOptions o = CrowdCarOptions(city, i);
        engine::Object& car = BuildNpcCar(scene, o);
        gm.cars.emplace_back(car);
        (o.traffic ? out.trafficCars : out.parkedCars).emplace_back(car);
    }
    for (int i = 0; i < npcs; ++i) {
        const NpcOptions o = CrowdNpcOptions(city, i);
        engine::Object& npc = BuildNpc(scene, o);
        if (o.driver) out.drivers.emplace_back(npc.GetComponent<NPC_AI>());
    }
    return out;
}

// Needs the same city options the city was built with, because all positions are computed from
// them and not read from the scene. Each group can be left out by its flag; the tally is added in
// any case, and RootNamed creates its "NPCs" root if no NPC has done so.
DemoNpcs AddDemoNpcs(engine::Scene& scene, GameManager* gm, const DemoNpcOptions& o) {
    DemoNpcs out;
    if (o.patrols) AddPatrols(scene, o, out);
    if (o.sentry) AddSentry(scene, o, out);
    if (o.exercisers) AddExercisers(scene, o, out);
    if (o.drivers) AddDriversAndCars(scene, gm, o, out);
    engine::Object& tallyObj = RootNamed(scene, "NPCs");
    auto& tally = tallyObj.AddComponent<DemoNpcTally>();
    // Start reads strikeAfter to decide whether to schedule strikes, so these fields must be
    // filled in before it runs.
    tally.strikeTarget = out.sentry;
    tally.strikeAfter = o.strikeSentryAfter;
    out.tally = tally;
    return out;
}

}  // namespace content
