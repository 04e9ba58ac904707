/*
 * Builds a car that drives itself round a city block. BuildDemoCar takes the corners from
 * BlockLoop, sets the car on the first side, adds hull, body and wheels, and hands body, wheels
 * and route to a DemoCarDriver. In FixedUpdate the driver picks its corner, derives the steering
 * and a wanted speed from the angle to it, and passes them on to the wheels through Drive.
 */
#include "content/demo_car.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.25f;
constexpr float kTarget = 0.5f;

engine::WheelCollider& AddWheel(engine::Object& car, const char* name, const engine::Vector3& local) {
    engine::Object& o = engine::CreateObject(name, &car.transform());
    o.transform().SetLocalPosition(local);
    auto& w = o.AddComponent<engine::WheelCollider>();
    w.SetRadius(kWheelRadius);
    w.SetSuspensionDistance(kTravel);
    w.SetSuspensionSpring({35000.0f, 4500.0f, kTarget});
    return w;
}

}  // namespace

// Relies on the order of `wheels`: the first two steer, the others are driven, and all brake. Each
// call rewrites both torques, so passing 0 releases what the last step applied.
void DemoCarDriver::Drive(float steer, float motor, float brake) {
    for (size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* w = wheels[i].get();
        if (!w) continue;
        if (i < 2) w->SetSteerAngle(steer);
        else w->SetMotorTorque(motor);
        w->SetBrakeTorque(brake);
    }
}

void DemoCarDriver::FixedUpdate() {
    engine::Rigidbody* rb = body.get();
    if (!rb || route.empty()) return;
    engine::Transform& t = transform();
    engine::Vector3 pos = t.position();
    engine::Vector3 to = route[static_cast<size_t>(index_)] - pos;
    to.y = 0;
    if (engine::math::Magnitude(to) < reachDistance) {
        engine::LogInfo("DemoCar turns at corner {}", index_ + 1);
        index_ = (index_ + 1) % static_cast<int>(route.size());
        if (index_ == 0) {
            ++laps_;
            engine::LogInfo("DemoCar lap {}", laps_);
        }
        // Switching 7 m early on the default 66 m sides leaves the new corner about 84 degrees off
        // the nose, so the wanted speed drops to cornerSpeed and a cruising car brakes.
        to = route[static_cast<size_t>(index_)] - pos;
        to.y = 0;
    }
    engine::Vector3 forward = t.forward();
    forward.y = 0;
    float angle = engine::math::SignedAngle(forward, to, engine::math::Up);
    // An angle of 17.5 gives half of maxSteer, 15 degrees; from 35 on the steering is at its
    // limit.
    float steer = engine::math::Clamp(angle / 35.0f, -1.0f, 1.0f) * maxSteer;
    float wanted = std::fabs(angle) > 25.0f ? cornerSpeed : cruiseSpeed;
    float speed = engine::math::Dot(rb->velocity(), t.forward());
    // Up to 1 m/s above the wanted speed the car coasts, which keeps it from flipping between
    // throttle and brake. Below it, torque grows by 400 per missing m/s and reaches 900 at 2.25.
    if (speed > wanted + 1.0f) Drive(steer, 0.0f, brakeTorque);
    else Drive(steer, engine::math::Clamp((wanted - speed) * 400.0f, 0.0f, maxMotorTorque), 0.0f);
}

engine::Object& BuildDemoCar(engine::Scene& scene, const DemoCarOptions& options) {
    std::vector<engine::Vector3> loop = BlockLoop(options.city, options.loopBlock);
    // Untagged: the game's car triggers ("car") and entry buttons leave the demo car alone.
    engine::Object& car = scene.CreateObject("DemoCar");
    engine::Vector3 start = (loop[0] + loop[1]) * 0.5f - (loop[1] - loop[0]) * 0.3f;
    car.transform().SetPosition(start);
    car.transform().SetRotation(engine::math::LookRotation(loop[1] - loop[0]));

    auto& hull = car.AddComponent<engine::BoxCollider>();
    hull.SetCenter({0.0f, 0.75f, 0.0f});
    hull.SetSize({1.8f, 0.6f, 4.2f});
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.SetMass(options.mass);
    rb.SetCenterOfMass({0.0f, 0.3f, 0.0f});
    rb.SetAngularDrag(0.5f);

    // At the target compression the car's origin sits on the ground.
    float attach = kWheelRadius + kTravel * (1.0f - kTarget);
    auto& fl = AddWheel(car, "WheelFL", {-0.8f, attach, 1.35f});
    auto& fr = AddWheel(car, "WheelFR", {0.8f, attach, 1.35f});
    auto& rl = AddWheel(car, "WheelRL", {-0.8f, attach, -1.35f});
    auto& rr = AddWheel(car, "WheelRR", {0.8f, attach, -1.35f});
    fl.ConfigureVehicleSubsteps(5.0f, 5, 3);

    if (options.driver) {
        auto& d = car.AddComponent<DemoCarDriver>();
        // The route begins with the corner ahead of the car, so a lap is counted on reaching
        // loop[0].
        d.route = {loop[1], loop[2], loop[3], loop[0]};
        d.body = rb;
        d.wheels = {fl, fr, rl, rr};
    }
    return car;
}

}  // namespace content
