// BuildCar: assembles a ready-to-drive car on an object: a rigid body, a box collider for the
// body, four wheel colliders on child objects "WheelFL", "WheelFR", "WheelRL", "WheelRR" and a
// CarPhysicsController wired to them. Scene builders and tests use it; sizes in metres, mass in kg.
#pragma once

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace carphysics {

class CarPhysicsController;

struct CarRigOptions {
    float mass = 1200.0f;
    engine::Vector3 bodySize{1.8f, 1.0f, 4.2f};
    engine::Vector3 bodyCenter{0.0f, 0.9f, 0.0f};  // local; the body box sits above the wheels
    float wheelRadius = 0.35f;
    float wheelTrack = 0.8f;   // half the distance between left and right wheels
    float wheelBase = 1.35f;   // distance from the centre to each axle
    float wheelHeight = 0.45f; // local height of the wheel attachment points
    float suspensionDistance = 0.2f;
};

// Adds the parts to `root` (its position is the car's ground-level origin) and returns the controller.
CarPhysicsController& BuildCar(engine::Object& root, const CarRigOptions& options = {});

}  // namespace carphysics
