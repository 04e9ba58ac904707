// City benchmarks: the gameplay scene (the demo city grown with the crowd, the gameplay rig with
// its player models and weapons, the block volumes on layer 11 with their ids, as scene 2 has
// them) with NPCs (armed patrols, NPC drivers, park exercisers) and cars (half in traffic mode
// round their blocks, half parked for the drivers). One iteration is one engine frame of 1/60 s;
// probe services split it into physics (fixed steps: the cars' controllers and the physics step),
// ticks (updates, the brains' and exercisers' named ticks, routines) and navigation (the agents
// step), each also per NPC and per car. The block-activation manager is left out, so every block
// stays active, as the raw floor has them.
//
// Every size is measured over the same stretch of play: the frames from 30 s to 40 s of game time
// (kWarmUp, kMeasuredFrames), when the drivers have walked to their cars and taken them. A
// benchmark that picked its own iteration count would average a small city over minutes of play
// and a large one over its first seconds.
//
// Growth: the city has about six NPCs per block (3 x 3 blocks for 50 NPCs, 6 x 6 for 200,
// 13 x 13 for 1000) and half a car per NPC (25, 100, 500 cars); with no NPCs it has about 2.2
// cars per block (3 x 3 for 20 cars, 15 x 15 for 500). So NPCs x20 go with cars x20 and blocks
// x18.8, and cars x25 with blocks x25.
//
// BM_RawFloor is the same city written straight on Bullet and DetourCrowd with no engine: the
// city's static boxes, one box per car casting four wheel rays per 0.02 s step (spring and damper
// on each wheel, the traffic half pushed round its block), and one crowd agent per NPC (its
// avoidance quality, speed and route) on the navigation mesh baked from the same city. It runs
// at the growth sizes too (50/25, 1000/500, 0/20, 0/500): the libraries' own cost per NPC and per
// car grows with the city (more memory touched per frame), and the engine's growth is read beside it.
//
// BM_SteadyFrameAllocations counts heap allocations over 600 steady frames (after 30 s) of the
// 200 NPC / 100 car scene with the log level off and the NPCs' fire off. BM_NpcFrame's third argument turns the
// info log on (a sink that drops lines, so their formatting is counted) or filters it.
#include "bench/alloc_counter.h"
#include "bench/cpu_clock.h"
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/gameplay_rig.h"
#include "content/player_weapons.h"
#include "engine/anim/anim_service.h"
#include "engine/core/log.h"
#include "engine/nav/internal/detour_mesh.h"
#include "engine/nav/nav_scene_gatherer.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/block_id.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

constexpr float kFrameDt = 1.0f / 60.0f;
constexpr float kFixedDt = 0.02f;
constexpr float kWarmUp = 30.0f;         // s of game time before the measured frames
constexpr int kMeasuredFrames = 600;     // 10 s of game time

// ---- the layout both sides share ----

int CitySide(int npcs, int cars) {
    if (npcs > 0) return std::max(3, static_cast<int>(std::ceil(std::sqrt(npcs / 6.0))));
    return std::max(3, static_cast<int>(std::ceil(std::sqrt(cars / 2.5))));
}

content::CityOptions CityFor(int npcs, int cars) {
    content::CityOptions city;
    city.blocksPerSide = CitySide(npcs, cars);
    city.volumeLayer = content::kBlockVolumeLayer;
    return city;
}

// Both sides place the i-th car and NPC as the scale tests' crowd does (content::CrowdCarOptions,
// content::CrowdNpcOptions).

// ---- the engine side ----

// Time stamps of the frame's phases, taken by services registered around the engine's own.
struct Stamps {
    Clock::time_point frameStart, fixedEnd, ticksEnd, navStart, navEnd;
};
Stamps g_stamps;

struct ProbeFirst : engine::Service {
    void OnFrameStart() override { g_stamps.frameStart = Clock::now(); }
    void OnInput() override { g_stamps.fixedEnd = Clock::now(); }
    void OnTweens() override { g_stamps.ticksEnd = Clock::now(); }
    void OnAgents() override { g_stamps.navStart = Clock::now(); }
};
struct ProbeAfterNav : engine::Service {
    void OnAgents() override { g_stamps.navEnd = Clock::now(); }
};

// Counts and drops every line: what a console or file sink costs beyond formatting is not ours.
struct DropSink : engine::LogSink {
    std::atomic<long> lines{0};
    void Write(engine::LogLevel, std::string_view) override { ++lines; }
};

struct Scene {
    engine::testing::World w;
    std::shared_ptr<DropSink> sink = std::make_shared<DropSink>();
    int npcs = 0;

    Scene(int npcCount, int carCount, bool npcFire = true) {
        engine::Engine& e = w.engine();
        e.Get<ProbeFirst>();
        e.Get<engine::PhysicsWorld>();
        e.Get<engine::NavigationService>();
        e.Get<ProbeAfterNav>();
        e.Get<engine::AnimService>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(sink);
        engine::Log::SetLevel(engine::LogLevel::Warning);  // quiet while building

        const content::CityOptions city = CityFor(npcCount, carCount);
        w.Build([&](engine::Scene& s) {
            const content::City c = content::BuildCity(s, city);
            for (const content::CityBlock& block : c.blocks)
                if (block.volume) block.volume->AddComponent<BlockId>().id = block.id;
            content::SetBlockLayerCollisions();
            content::GameplayRig rig = content::BuildGameplayRig(s, {.spawn = c.playerSpawn, .ground = false});
            content::EquipPlayerWeapons(rig);
            for (int i = 0; i < carCount; ++i) {
                rig.gm->cars.emplace_back(content::BuildNpcCar(s, content::CrowdCarOptions(city, i)));
            }
            for (int i = 0; i < npcCount; ++i) {
                content::NpcOptions o = content::CrowdNpcOptions(city, i);
                if (!npcFire) o.canShoot = false;
                content::BuildNpc(s, o);
            }
        });
        npcs = npcCount;
        w.StepSeconds(kStarted);  // started, baked, ticks spread over their intervals
    }

    // On to kWarmUp s of game time, in frames as the measured ones.
    void WarmUp() { w.StepFrames(static_cast<int>(std::lround((kWarmUp - kStarted) / kFrameDt)), kFrameDt); }

    static constexpr float kStarted = 3.0f;
};

void BM_NpcFrame(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const int cars = static_cast<int>(state.range(1));
    const bool logging = state.range(2) != 0;
    Scene scene(npcs, cars);
    scene.WarmUp();
    engine::Log::SetLevel(logging ? engine::LogLevel::Info : engine::LogLevel::Warning);
    const long linesBefore = scene.sink->lines;
    double physics = 0, ticks = 0, nav = 0;
    auto us = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    for (auto _ : state) {
        scene.w.StepFrames(1, kFrameDt);
        physics += us(g_stamps.frameStart, g_stamps.fixedEnd);
        ticks += us(g_stamps.fixedEnd, g_stamps.ticksEnd);
        nav += us(g_stamps.navStart, g_stamps.navEnd);
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    const double frames = static_cast<double>(state.iterations());
    state.counters["physics_us"] = physics / frames;
    state.counters["ticks_us"] = ticks / frames;
    state.counters["nav_us"] = nav / frames;
    state.counters["npcs"] = npcs;
    state.counters["cars"] = cars;
    state.counters["blocks"] = CitySide(npcs, cars) * CitySide(npcs, cars);
    state.counters["log_lines_per_frame"] = static_cast<double>(scene.sink->lines - linesBefore) / frames;
    state.counters["agents"] = scene.w.engine().Get<engine::NavigationService>().activeAgentCount();
    state.SetLabel(logging ? "info log on" : "info log filtered");
}
BENCHMARK(BM_NpcFrame)
    ->Args({50, 25, 0})
    ->Args({200, 100, 0})
    ->Args({1000, 500, 0})
    ->Args({0, 20, 0})
    ->Args({0, 500, 0})
    ->Args({200, 100, 1})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// ---- the raw floor ----

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

struct RawFloor {
    // Bullet.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> staticShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btBoxShape hull{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis;
    struct Car {
        std::unique_ptr<btRigidBody> body;
        bool traffic = false;
        std::vector<Vector3> route;
        size_t next = 0;
    };
    std::vector<Car> cars;

    // Detour.
    std::unique_ptr<engine::NavMeshData> mesh;
    dtCrowd* crowd = nullptr;
    struct Agent {
        int idx = -1;
        std::vector<Vector3> route;
        size_t next = 0;
    };
    std::vector<Agent> agents;
    dtQueryFilter filter;
    float accumulator = 0.0f;

    RawFloor(int npcCount, int carCount) {
        const content::CityOptions city = CityFor(npcCount, carCount);
        {
            // The city's boxes and its navigation bake input, read from the city as the engine builds it.
            engine::testing::World w;
            w.Build([&](engine::Scene& s) { content::BuildCity(s, city); });
            engine::NavBuildInput input;
            engine::GatherSceneNavInput(w.engine(), input);
            mesh = engine::NavMeshBuilder::Build(input, {});
            w.engine().VisitObjects([&](engine::Object& o) {
                for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
                    if (c->isTrigger()) continue;
                    for (const engine::ShapePart& p : c->WorldParts()) AddStaticBox(p);
                }
            });
        }
        world.setGravity(btVector3(0, -9.81f, 0));
        chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)), &hull);
        for (int i = 0; i < carCount; ++i) AddCar(content::CrowdCarOptions(city, i));
        SetUpCrowd(npcCount);
        for (int i = 0; i < npcCount; ++i) AddAgent(content::CrowdNpcOptions(city, i));
        // Settled on the springs, walking: on to the engine side's measured stretch of play.
        const int warmUp = static_cast<int>(std::lround(kWarmUp / kFrameDt));
        for (int i = 0; i < warmUp; ++i) Frame();
    }
    ~RawFloor() {
        for (Car& c : cars) world.removeRigidBody(c.body.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
        if (crowd) dtFreeCrowd(crowd);
    }

    void AddStaticBox(const engine::ShapePart& p) {
        auto shape = std::make_unique<btBoxShape>(Bt(p.halfExtents));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(p.center)));
        world.addCollisionObject(obj.get());
        staticShapes.push_back(std::move(shape));
        statics.push_back(std::move(obj));
    }

    void AddCar(const content::NpcCarOptions& s) {
        constexpr float kMass = 1200.0f;
        btVector3 inertia;
        chassis.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis, inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion(btVector3(0, 1, 0), s.heading * SIMD_RADS_PER_DEG), Bt(s.position + Vector3(0, 0.05f, 0)));
        info.m_angularDamping = 0.5f;
        Car car;
        car.body = std::make_unique<btRigidBody>(info);
        car.body->setActivationState(DISABLE_DEACTIVATION);
        car.traffic = s.traffic;
        car.route = s.route;
        world.addRigidBody(car.body.get());
        cars.push_back(std::move(car));
    }

    // Four wheel rays per car, a spring and damper per wheel, lateral grip, and the traffic cars
    // pushed toward their next corner.
    void StepCars() {
        constexpr float kRadius = 0.35f, kTravel = 0.25f, kAttach = 0.475f, kSpring = 35000.0f, kDamper = 4500.0f;
        for (Car& car : cars) {
            btRigidBody& rb = *car.body;
            const btTransform& t = rb.getWorldTransform();
            const btVector3 up = t.getBasis().getColumn(1), fwd = t.getBasis().getColumn(2), right = t.getBasis().getColumn(0);
            for (int k = 0; k < 4; ++k) {
                const btVector3 attach = t * btVector3(k % 2 ? 0.8f : -0.8f, kAttach, k < 2 ? 1.35f : -1.35f);
                const btVector3 to = attach - up * (kTravel + kRadius);
                btCollisionWorld::ClosestRayResultCallback ray(attach, to);
                world.rayTest(attach, to, ray);
                if (!ray.hasHit()) continue;
                const float compression = (1.0f - ray.m_closestHitFraction) * (kTravel + kRadius);
                const btVector3 rel = attach - rb.getCenterOfMassPosition();
                const btVector3 v = rb.getVelocityInLocalPoint(rel);
                const float force = std::max(0.0f, 1200.0f * 9.81f * 0.25f + kSpring * (compression - kTravel * 0.5f) - kDamper * v.dot(up));
                const btVector3 grip = -right * (v.dot(right) * 1200.0f * 0.25f / kFixedDt * 0.5f);
                rb.applyForce(up * force + grip, rel);
            }
            if (!car.traffic || car.route.empty()) continue;
            const Vector3 target = car.route[car.next];
            const btVector3 to = Bt(target) - t.getOrigin();
            if (btVector3(to.x(), 0, to.z()).length() < 6.0f) car.next = (car.next + 1) % car.route.size();
            const float turn = btAtan2(fwd.cross(to).dot(up), fwd.dot(to));
            rb.setAngularVelocity(btVector3(0, btClamped(turn * 2.0f, -1.0f, 1.0f), 0));
            if (rb.getLinearVelocity().dot(fwd) < 8.0f) rb.applyCentralForce(fwd * 4000.0f);
        }
    }

    void SetUpCrowd(int capacity) {
        crowd = dtAllocCrowd();
        crowd->init(std::max(capacity, 1), 2.0f, mesh->impl().nav);
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
    }

    // An agent as the NPC's: 0.35 m, 3.5 m/s, low quality avoidance for the brains and high for
    // the exercisers, walking its route (exercisers on the spot stand).
    void AddAgent(const content::NpcOptions& o) {
        dtCrowdAgentParams p{};
        p.radius = 0.35f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
        p.pathOptimizationRange = std::max(p.radius * 30.0f, 5.0f);
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        const bool exerciser = o.kind == content::NpcKind::Exerciser;
        p.obstacleAvoidanceType = exerciser ? 3 : 0;
        Agent a;
        float near[3];
        dtPolyRef ref = 0;
        const float ext[3] = {2, 2, 2};
        mesh->impl().query->findNearestPoly(&o.position.x, ext, &filter, &ref, near);
        a.idx = crowd->addAgent(near, &p);
        if (!(exerciser && o.exercise)) a.route = o.route;
        agents.push_back(std::move(a));
        Target(agents.back());
    }

    void Target(Agent& a) {
        if (a.idx < 0 || a.route.empty()) return;
        float near[3];
        dtPolyRef ref = 0;
        const float ext[3] = {2, 2, 2};
        mesh->impl().query->findNearestPoly(&a.route[a.next].x, ext, &filter, &ref, near);
        if (ref) crowd->requestMoveTarget(a.idx, ref, near);
    }

    void Frame() {
        accumulator += kFrameDt;
        while (accumulator + 1e-6f >= kFixedDt) {
            accumulator -= kFixedDt;
            StepCars();
            world.stepSimulation(kFixedDt, 0, kFixedDt);
        }
        for (Agent& a : agents) {
            if (a.idx < 0 || a.route.empty()) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a.idx);
            if (dtVdist2D(ag->npos, &a.route[a.next].x) < 0.5f) {
                a.next = (a.next + 1) % a.route.size();
                Target(a);
            }
        }
        crowd->update(kFrameDt, nullptr);
    }
};

void BM_RawFloor(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const int cars = static_cast<int>(state.range(1));
    RawFloor raw(npcs, cars);
    for (auto _ : state) raw.Frame();
    state.counters["npcs"] = npcs;
    state.counters["cars"] = cars;
    state.counters["static_boxes"] = static_cast<double>(raw.statics.size());
}
BENCHMARK(BM_RawFloor)
    ->Args({200, 100})
    ->Args({50, 25})
    ->Args({1000, 500})
    ->Args({0, 20})
    ->Args({0, 500})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The engine's frame over the raw floor's, both built side by side and stepped in alternating
// stretches of kChunk frames over the same 10 s of play: a machine that runs faster or slower
// for a while (a shared host) moves both sides alike, so their ratio holds still.
void BM_FrameOverFloor(benchmark::State& state) {
    constexpr int kChunk = 30;
    const int npcs = static_cast<int>(state.range(0));
    const int cars = static_cast<int>(state.range(1));
    RawFloor raw(npcs, cars);
    Scene scene(npcs, cars);
    scene.WarmUp();
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        for (int done = 0; done < kMeasuredFrames; done += kChunk) {
            double t0 = bench::ThreadSeconds();
            scene.w.StepFrames(kChunk, kFrameDt);
            double t1 = bench::ThreadSeconds();
            for (int i = 0; i < kChunk; ++i) raw.Frame();
            double t2 = bench::ThreadSeconds();
            engineSeconds += t1 - t0;
            rawSeconds += t2 - t1;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    const double frames = static_cast<double>(state.iterations()) * kMeasuredFrames;
    state.counters["engine_ms"] = engineSeconds * 1e3 / frames;
    state.counters["floor_ms"] = rawSeconds * 1e3 / frames;
    state.counters["engine_over_floor"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_FrameOverFloor)->Args({200, 100})->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- heap allocations in steady frames ----

// Steady: after 30 s, when the NPC drivers have walked to their cars and taken them (getting in,
// a driver's own code lists its renderers and colliders, and the physics pair lists grow).
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Scene scene(200, 100, false);
    engine::Log::SetLevel(engine::LogLevel::Off);
    scene.w.StepFrames(1800, kFrameDt);
    long total = 0;
    for (auto _ : state) {
        const long before = bench::HeapAllocations();
        scene.w.StepFrames(600, kFrameDt);
        total += bench::HeapAllocations() - before;
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    state.counters["allocations_per_600_frames"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NpcTicks(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    Scene scene(npcs, static_cast<int>(state.range(1)));
    std::vector<NPC_AI*> brains = engine::FindObjectsOfType<NPC_AI>();
    std::vector<ParkPedExersing*> peds = engine::FindObjectsOfType<ParkPedExersing>();
    engine::Log::SetLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        for (NPC_AI* b : brains) b->Tick();
        for (ParkPedExersing* p : peds) p->Tick();
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    const double ticks = static_cast<double>(state.iterations()) * static_cast<double>(brains.size() + peds.size());
    // Seconds per NPC tick (printed with an SI prefix: 300n is 300 ns).
    state.counters["s_per_npc_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NpcTicks)->Args({200, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
