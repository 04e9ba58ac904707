/*
 * Turns a bare object into a drivable car in dependency order: body and box first, then the wheel
 * children, and last the controller, which receives pointers to all of them. The wheels differ
 * only in name and in the signs of their local x and z, so one helper creates them with shared
 * tuning.
 */
#include "packages/car_physics/car_rig.h"

#include "packages/car_physics/car_physics_controller.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

namespace carphysics {

namespace {
engine::WheelCollider& AddWheel(engine::Object& root, const char* name, const engine::Vector3& local,
                                const CarRigOptions& o) {
    engine::Object& w = engine::CreateObject(name, &root.transform());
    w.transform().SetLocalPosition(local);
    auto& wheel = w.AddComponent<engine::WheelCollider>();
    wheel.SetRadius(o.wheelRadius);
    wheel.SetSuspensionDistance(o.suspensionDistance);
    wheel.SetSuspensionSpring({35000.0f, 4500.0f, 0.5f});
    wheel.SetMass(20.0f);
    return wheel;
}
}  // namespace

CarPhysicsController& BuildCar(engine::Object& root, const CarRigOptions& o) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(o.mass);
    body.SetAngularDrag(0.5f);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize(o.bodySize);
    box.SetCenter(o.bodyCenter);

    // Positions mirror about the object's origin, with +x to the right and +z ahead: with the
    // defaults the front left wheel sits at (-0.8, 0.45, 1.35) and the rear right one at (0.8,
    // 0.45, -1.35).
    auto& fl = AddWheel(root, "WheelFL", {-o.wheelTrack, o.wheelHeight, o.wheelBase}, o);
    auto& fr = AddWheel(root, "WheelFR", {o.wheelTrack, o.wheelHeight, o.wheelBase}, o);
    auto& rl = AddWheel(root, "WheelRL", {-o.wheelTrack, o.wheelHeight, -o.wheelBase}, o);
    auto& rr = AddWheel(root, "WheelRR", {o.wheelTrack, o.wheelHeight, -o.wheelBase}, o);
    fl.ConfigureVehicleSubsteps(5.0f, 5, 3);

    auto& car = root.AddComponent<CarPhysicsController>();
    car.body = &body;
    car.frontLeftWheel = &fl;
    car.frontRightWheel = &fr;
    car.rearLeftWheel = &rl;
    car.rearRightWheel = &rr;
    return car;
}

}  // namespace carphysics
