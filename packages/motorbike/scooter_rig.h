// BuildScooter: assembles a ridable scooter on an object: a rigid body, a box collider, two wheel
// colliders on child objects "FrontWheel" and "RearWheel", a looping engine sound "EngineSound"
// and a MotorbikeController wired to them. The game's own child layout (rider dummies, trigger,
// camera anchor) is added by the scene builder around it. Sizes in metres, mass in kg.
#pragma once

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace motorbike {

class MotorbikeController;

struct ScooterRigOptions {
    float mass = 150.0f;
    engine::Vector3 bodySize{0.5f, 0.7f, 1.6f};
    engine::Vector3 bodyCenter{0.0f, 0.8f, 0.0f};
    float wheelRadius = 0.3f;
    float wheelBase = 0.65f;    // distance from the centre to each axle
    float wheelHeight = 0.38f;  // local height of the wheel attachment points
    float suspensionDistance = 0.15f;
};

MotorbikeController& BuildScooter(engine::Object& root, const ScooterRigOptions& options = {});

}  // namespace motorbike
