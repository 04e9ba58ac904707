// Physics step cost: N bodies (boxes and spheres, kept awake) and M cars on wheel colliders driving
// loops round the blocks of the demo city, stepped through the engine (one 0.02 s physics step a
// frame), beside raw Bullet stepping the same bodies, city boxes and M btRaycastVehicle cars. The
// time of a benchmark is our step; counters give raw Bullet's step and the overhead ratio.
#include "content/city.h"
#include "content/demo_car.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/world.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Used both as the engine's frame length and as raw Bullet's step, so the two worlds advance by
// the same simulated time.
constexpr float kDt = 0.02f;

// One list of these feeds both Ours and Raw, giving matching start poses and masses. Sizes are not
// part of it: the 0.8 m box and 0.4 m sphere are written separately in each struct and must be
// changed together.
struct BodySpec {
    bool box;
    engine::Vector3 position;
    engine::Quaternion rotation;
    float mass;
};

// Bodies in a grid over the block interiors, a few metres up, alternately boxes and spheres.
std::vector<BodySpec> MakeBodies(int n, const content::CityOptions& city) {
    std::vector<BodySpec> out;
    int blocks = city.blocksPerSide * city.blocksPerSide;
    // Rounded up so that every body gets a cell: 100 bodies over 9 blocks make 12 per block, so
    // side becomes 4 and spacing 11 m.
    int perBlock = (n + blocks - 1) / blocks;
    int side = 1;
    while (side * side < perBlock) ++side;
    float spacing = 44.0f / static_cast<float>(side);
    for (int i = 0; i < n; ++i) {
        // Bodies are dealt to the blocks in turn, with blocks numbered from 1. With 9 blocks, body
        // 20 goes to block 3 in cell k = 2.
        int block = i % blocks + 1;
        int k = i / blocks;
        engine::Vector3 c = content::BlockCenter(city, block);
        // The added half puts a body at the centre of its cell. With side 4 the offsets from the
        // block's centre run from -16.5 to 16.5 m.
        float x = c.x - 22.0f + spacing * (static_cast<float>(k % side) + 0.5f);
        float z = c.z - 22.0f + spacing * (static_cast<float>(k / side) + 0.5f);
        float y = 1.0f + static_cast<float>(i % 7) * 0.7f;
        // Everything is derived from i, with no random source, so runs start alike. Body 10 is a
        // box tilted 80 degrees, turned 290, with mass 1.
        out.push_back({i % 2 == 0, {x, y, z}, engine::math::Euler(static_cast<float>(i * 17 % 90), static_cast<float>(i * 29 % 360), 0), 1.0f + static_cast<float>(i % 5)});
    }
    return out;
}

// Our engine: the city, the bodies and the cars.
struct Ours {
    engine::testing::World w;
    explicit Ours(const std::vector<BodySpec>& bodies, int cars, const content::CityOptions& city)
        : w(Options()) {
        content::BuildCity(w.scene(), city);
        for (const BodySpec& b : bodies) {
            engine::Object& o = w.Create("Body");
            o.transform().SetPositionAndRotation(b.position, b.rotation);
            if (b.box) o.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
            else o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
            auto& rb = o.AddComponent<engine::Rigidbody>();
            rb.SetMass(b.mass);
            // A threshold of 0 keeps resting bodies simulated, the counterpart of
            // DISABLE_DEACTIVATION in Raw. If only one side slept, the ratio would compare
            // different work.
            rb.SetSleepThreshold(0);
        }
        for (int i = 0; i < cars; ++i) {
            content::DemoCarOptions o;
            o.city = city;
            o.loopBlock = i % (city.blocksPerSide * city.blocksPerSide) + 1;
            engine::Object& car = content::BuildDemoCar(w.scene(), o);
            // Spaces out cars that share a block: with nine blocks, car 9 is back on block 1 and
            // starts 12 m ahead of car 0.
            car.transform().SetPosition(car.transform().position() + car.transform().forward() * (static_cast<float>(i / 9) * 12.0f));
        }
    }
    static engine::testing::WorldOptions Options() {
        engine::testing::WorldOptions o;
        o.frameDt = kDt;
        return o;
    }
    void Step() { w.StepFrames(1); }
};

// Raw Bullet with the same content: the city's solid boxes as static objects, the bodies as
// primitive rigid bodies, and the cars as btRaycastVehicle on box chassis.
struct Raw {
    // These four come before world because its constructor is given their addresses, and members
    // are constructed in declaration order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so 0.4 is the engine's 0.8 m box. One shape object serves all the
    // boxes, as bodies only point to their shape.
    btBoxShape crate{btVector3(0.4f, 0.4f, 0.4f)};
    btSphereShape ball{0.4f};
    btBoxShape chassisShape{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis;
    // Bullet keeps raw pointers to shapes and objects. Holding them by unique_ptr keeps their
    // addresses fixed while the vectors grow.
    std::vector<std::unique_ptr<btBoxShape>> staticShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // Reads the static geometry out of source, so the engine's city must already be built when
    // this runs.
    Raw(const std::vector<BodySpec>& specs, int cars, const content::CityOptions& city, engine::Engine& source) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The same static boxes as the engine's city.
        source.VisitObjects([&](engine::Object& o) {
            for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
                // Triggers give no contact response, and colliders with a rigidbody belong to
                // moving objects that are created separately below. Copying those would leave
                // static duplicates in their way.
                if (c->isTrigger() || c->attachedRigidbody()) continue;
                for (const engine::ShapePart& p : c->WorldParts()) {
                    auto shape = std::make_unique<btBoxShape>(btVector3(p.halfExtents.x, p.halfExtents.y, p.halfExtents.z));
                    auto obj = std::make_unique<btCollisionObject>();
                    obj->setCollisionShape(shape.get());
                    obj->setWorldTransform(btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                                                       btVector3(p.center.x, p.center.y, p.center.z)));
                    // Bullet multiplies the friction of the two touching objects, so 0.8 against
                    // 0.8 acts as 0.64.
                    obj->setFriction(0.8f);
                    world.addCollisionObject(obj.get());
                    staticShapes.push_back(std::move(shape));
                    statics.push_back(std::move(obj));
                }
            }
        });
        for (const BodySpec& s : specs) {
            btCollisionShape* shape = s.box ? static_cast<btCollisionShape*>(&crate) : &ball;
            btVector3 inertia;
            // Bullet treats zero local inertia as unable to rotate, so without this call the
            // bodies would fall and slide but never tumble.
            shape->calculateLocalInertia(s.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape, inertia);
            // There is no motion state, so the starting pose has to be passed here.
            info.m_startWorldTransform = btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                                     btVector3(s.position.x, s.position.y, s.position.z));
            info.m_friction = 0.8f;
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(rb.get());
            bodies.push_back(std::move(rb));
        }
        // A body's origin is its centre of mass in Bullet. Raising the box 0.45 m above it gives
        // the car a low centre of mass, which helps against rolling over.
        chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)), &chassisShape);
        for (int i = 0; i < cars; ++i) {
            engine::Vector3 c = content::BlockLoop(city, i % (city.blocksPerSide * city.blocksPerSide) + 1)[0];
            btVector3 inertia;
            chassis.calculateLocalInertia(1200, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassis, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(c.x, 0.3f, c.z + 10));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(rb.get());
            auto v = std::make_unique<btRaycastVehicle>(tuning, rb.get(), &raycaster);
            // Axis indices for right, up and forward: x, y and z. The wheel positions and
            // directions below follow the same axes.
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k) {
                // k picks the corner: 0 and 1 are the front pair at z = 1.35, 2 and 3 the rear
                // pair, and odd k lies at positive x. Step relies on this order when it steers 0
                // and 1 and drives 2 and 3.
                btVector3 at(k % 2 ? 0.8f : -0.8f, 0.475f, k < 2 ? 1.35f : -1.35f);
                v->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.35f, tuning, k < 2);
            }
            // Registering the vehicle makes stepSimulation update its wheel rays and suspension.
            // Otherwise only the bare chassis would be stepped.
            world.addVehicle(v.get());
            vehicles.push_back(std::move(v));
            // The vehicle holds a plain pointer to this body. Moving the unique_ptr does not move
            // the body, so that pointer stays valid.
            bodies.push_back(std::move(rb));
        }
    }
    void Step() {
        for (auto& v : vehicles) {
            // Steering and force are constants, so raw Bullet's time includes almost no driving
            // logic.
            v->setSteeringValue(0.2f, 0);
            v->setSteeringValue(0.2f, 1);
            v->applyEngineForce(1500, 2);
            v->applyEngineForce(1500, 3);
        }
        // Zero substeps selects Bullet's variable step mode: exactly one step of kDt per call,
        // with no leftover time carried over.
        world.stepSimulation(kDt, 0, kDt);
    }
};

// Steps both worlds in turn within each iteration, so that changes in machine load during a run
// affect both sides of the ratio.
void BM_PhysicsStep(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    int cars = static_cast<int>(state.range(1));
    content::CityOptions city;
    city.blockVolumes = false;  // the volumes pair with every body; the game puts them on the player's layer
    std::vector<BodySpec> specs = MakeBodies(n, city);
    Ours ours(specs, cars, city);
    Raw raw(specs, cars, city, ours.w.engine());
    // Let the drops settle into steady contact before measuring.
    for (int i = 0; i < 100; ++i) {
        // Both worlds take the same 100 warm-up steps, which is 2 s of simulated time.
        ours.Step();
        raw.Step();
    }
    double oursTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours.Step();
        auto t1 = std::chrono::steady_clock::now();
        raw.Step();
        auto t2 = std::chrono::steady_clock::now();
        double a = std::chrono::duration<double>(t1 - t0).count();
        double b = std::chrono::duration<double>(t2 - t1).count();
        oursTotal += a;
        rawTotal += b;
        // Only the engine's share is reported as the iteration's time. Raw Bullet's share appears
        // just in the counters.
        state.SetIterationTime(a);
    }
    double iters = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / iters * 1e3;
    state.counters["raw_ms"] = rawTotal / iters * 1e3;
    // A ratio of totals: 3 ms against 2 ms gives 1.5. Zero stands for no measurable raw time.
    state.counters["overhead"] = rawTotal > 0 ? oursTotal / rawTotal : 0;
    state.counters["bodies"] = n;
    state.counters["cars"] = cars;
}

}  // namespace

// Arguments are bodies, then cars. Comparing {1000, 10} with {1000, 0} shows what the cars add.
// UseManualTime is required for the SetIterationTime values to be used.
BENCHMARK(BM_PhysicsStep)
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({5000, 10})
    ->Args({1000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
