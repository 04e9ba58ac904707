// The demo car of the gameplay scene: a rigid body with a box hull on four wheel colliders, and
// DemoCarDriver, which drives it round a fixed loop of corner points (by default the right-hand
// lane of the ring road round one city block): steering towards the next corner, throttle up to a
// cruising speed, braking before the turns. It logs "DemoCar turns at corner <k>" at each corner
// and "DemoCar lap <n>" at each completed lap; no game system depends on it. Named calls: none.
// Routines: none.
#pragma once

#include "content/city.h"
#include "engine/core/behaviour.h"

#include <vector>

namespace engine {
class Scene;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace content {

class DemoCarDriver : public engine::Behaviour {
public:
    std::vector<engine::Vector3> route;  // corner points, driven in order and round again
    float cruiseSpeed = 10.0f;           // m/s
    float cornerSpeed = 4.5f;            // m/s when the next corner lies well off the nose
    float reachDistance = 7.0f;          // m: a corner counts as reached within this (ground) distance
    float maxSteer = 30.0f;              // degrees
    float maxMotorTorque = 900.0f;       // N m per driven wheel
    float brakeTorque = 1500.0f;         // N m per wheel
    engine::Ref<engine::Rigidbody> body;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;  // front left, front right, rear left, rear right

    int laps() const { return laps_; }
    int target() const { return index_; }

    void FixedUpdate() override;

private:
    void Drive(float steer, float motor, float brake);
    int index_ = 0;
    int laps_ = 0;
};

struct DemoCarOptions {
    CityOptions city;     // the layout the loop is taken from
    int loopBlock = 8;    // the block the car drives round (8: north of the centre)
    float mass = 1200.0f;
    bool driver = true;   // add DemoCarDriver
};

// Builds "DemoCar" at the start of its loop, heading along the first side. Returns its root.
engine::Object& BuildDemoCar(engine::Scene& scene, const DemoCarOptions& options = {});

}  // namespace content
