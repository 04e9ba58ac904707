// Physics step cost: N bodies (boxes and spheres, kept awake) and M cars on wheel colliders in the
// demo city with its block volumes, stepped through the engine (one 0.02 s physics step a frame),
// beside raw Bullet doing the same: the city's solid boxes as static bodies (so its vehicle ray
// test sees them), its block volumes as static objects without contact response, the same bodies,
// and M btRaycastVehicle cars with the same mount (hull, centre of mass, wheel points, radius,
// travel), springs settling at the same compression, the same damper, grip, steering, drive
// torque and start pose. The time of a benchmark is our step; counters give raw Bullet's step
// and the overhead ratio (ours / raw), measured step by step alternately in thread CPU time.
#include "bench/cpu_clock.h"
#include "content/city.h"
#include "content/demo_car.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheels/wheel_collider.h"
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

// The cars' drive: a fixed steer (degrees, positive right) and motor torque on the rear wheels.
constexpr float kSteer = 8.0f;
constexpr float kMotorTorque = 400.0f;  // N m per rear wheel
constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.25f;
constexpr float kCarMass = 1200.0f;

// Our engine: the city, the bodies and the cars (the demo car's build without its driver).
struct Ours {
    engine::testing::World w;
    std::vector<engine::Object*> cars;
    explicit Ours(const std::vector<BodySpec>& bodies, int carCount, const content::CityOptions& city)
        : w(Options()) {
        content::BuildCity(w.scene(), city);
        for (const BodySpec& b : bodies) {
            engine::Object& o = w.Create("Body");
            o.transform().SetPositionAndRotation(b.position, b.rotation);
            if (b.box) o.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
            else o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
            auto& rb = o.AddComponent<engine::Rigidbody>();
            rb.SetMass(b.mass);
            rb.SetSleepThreshold(0);
        }
        const int blocks = city.blocksPerSide * city.blocksPerSide;
        for (int i = 0; i < carCount; ++i) {
            content::DemoCarOptions o;
            o.city = city;
            o.loopBlock = i % blocks + 1;
            o.mass = kCarMass;
            o.driver = false;
            engine::Object& car = content::BuildDemoCar(w.scene(), o);
            car.transform().SetPosition(car.transform().position() + car.transform().forward() * (static_cast<float>(i / blocks) * 12.0f));
            car.GetComponent<engine::Rigidbody>()->SetSleepThreshold(0);
            std::vector<engine::WheelCollider*> wheels = car.GetComponentsInChildren<engine::WheelCollider>();
            for (size_t k = 0; k < wheels.size(); ++k) {
                if (k < 2) wheels[k]->SetSteerAngle(kSteer);
                else wheels[k]->SetMotorTorque(kMotorTorque);
            }
            cars.push_back(&car);
        }
    }
    static engine::testing::WorldOptions Options() {
        engine::testing::WorldOptions o;
        o.frameDt = kDt;
        return o;
    }
    void Step() { w.StepFrames(1); }
};

btVector3 Bt(const engine::Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const engine::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Raw Bullet with the same content: the city's solid boxes as static bodies and its block volumes
// as static objects without contact response, the bodies as primitive rigid bodies, and the cars
// as btRaycastVehicle on the same hull.
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape crate{btVector3(0.4f, 0.4f, 0.4f)};
    btSphereShape ball{0.4f};
    btBoxShape chassisShape{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis;
    std::vector<std::unique_ptr<btBoxShape>> staticShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    long touching = 0;  // contacts read after each step, as a caller reporting them would

    Raw(const std::vector<BodySpec>& specs, const Ours& ours, engine::Engine& source) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The same static boxes and volumes as the engine's city.
        source.VisitObjects([&](engine::Object& o) {
            for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
                if (c->attachedRigidbody()) continue;
                for (const engine::ShapePart& p : c->WorldParts()) AddStatic(p, c->isTrigger());
            }
        });
        for (const BodySpec& s : specs) {
            btCollisionShape* shape = s.box ? static_cast<btCollisionShape*>(&crate) : &ball;
            btVector3 inertia;
            shape->calculateLocalInertia(s.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(Bt(s.rotation), Bt(s.position));
            info.m_friction = 0.8f;
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(rb.get());
            bodies.push_back(std::move(rb));
        }
        // The hull sits 0.45 m above the centre of mass (0.3 m above the car's ground-level origin).
        chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)), &chassisShape);
        // Springs: Bullet's stiffness and damping are per kg of the car; at rest each wheel carries a
        // quarter of the weight at half its travel, as the engine's preloaded spring holds it.
        tuning.m_suspensionStiffness = 9.81f / (4.0f * kTravel * 0.5f);
        tuning.m_suspensionDamping = 4500.0f / kCarMass;
        tuning.m_suspensionCompression = 4500.0f / kCarMass;
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 1e6f;
        for (engine::Object* car : ours.cars) AddCar(car->transform().position(), car->transform().rotation());
    }
    ~Raw() {
        for (auto& v : vehicles) world.removeVehicle(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void AddStatic(const engine::ShapePart& p, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(Bt(p.halfExtents));
        std::unique_ptr<btCollisionObject> obj;
        if (trigger) {
            obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            obj->setWorldTransform(btTransform(Bt(p.rotation), Bt(p.center)));
            world.addCollisionObject(obj.get());
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
            info.m_startWorldTransform = btTransform(Bt(p.rotation), Bt(p.center));
            info.m_friction = 0.8f;
            auto rb = std::make_unique<btRigidBody>(info);
            world.addRigidBody(rb.get());
            obj = std::move(rb);
        }
        staticShapes.push_back(std::move(shape));
        statics.push_back(std::move(obj));
    }

    void AddCar(const engine::Vector3& origin, const engine::Quaternion& rotation) {
        btVector3 inertia;
        chassis.calculateLocalInertia(kCarMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &chassis, inertia);
        const btTransform pose(Bt(rotation), Bt(origin));
        info.m_startWorldTransform = pose * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0));
        info.m_angularDamping = 0.0f;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rb.get());
        auto v = std::make_unique<btRaycastVehicle>(tuning, rb.get(), &raycaster);
        v->setCoordinateSystem(0, 1, 2);
        // Wheel points relative to the centre of mass: the engine's (+-0.8, 0.475, +-1.35) from the origin.
        const float attach = kWheelRadius + kTravel * 0.5f - 0.3f;
        for (int k = 0; k < 4; ++k) {
            btVector3 at(k % 2 ? 0.8f : -0.8f, attach, k < 2 ? 1.35f : -1.35f);
            v->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius, tuning, k < 2);
        }
        for (int k = 0; k < 4; ++k) {
            if (k < 2) v->setSteeringValue(kSteer * SIMD_RADS_PER_DEG, k);
            else v->applyEngineForce(kMotorTorque / kWheelRadius, k);
        }
        world.addVehicle(v.get());
        vehicles.push_back(std::move(v));
        bodies.push_back(std::move(rb));
    }

    void Step() {
        world.stepSimulation(kDt, 0, kDt);
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    int cars = static_cast<int>(state.range(1));
    content::CityOptions city;
    // About three cars per block.
    while (city.blocksPerSide * city.blocksPerSide * 3 < cars) ++city.blocksPerSide;
    std::vector<BodySpec> specs = MakeBodies(n, city);
    Ours ours(specs, cars, city);
    Raw raw(specs, ours, ours.w.engine());
    // Let the drops settle into steady contact before measuring.
    for (int i = 0; i < 100; ++i) {
        ours.Step();
        raw.Step();
    }
    double oursTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const double t0 = bench::ThreadSeconds();
        ours.Step();
        const double t1 = bench::ThreadSeconds();
        raw.Step();
        const double t2 = bench::ThreadSeconds();
        double a = t1 - t0;
        double b = t2 - t1;
        oursTotal += a;
        rawTotal += b;
        state.SetIterationTime(a);
    }
    double iters = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / iters * 1e3;
    state.counters["raw_ms"] = rawTotal / iters * 1e3;
    state.counters["overhead"] = rawTotal > 0 ? oursTotal / rawTotal : 0;
    state.counters["bodies"] = n;
    state.counters["cars"] = cars;
}

}  // namespace

BENCHMARK(BM_PhysicsStep)
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({5000, 10})
    ->Args({1000, 0})
    ->Args({0, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
