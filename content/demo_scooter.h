// The demo scooter of the gameplay scene: a scooter on two wheel colliders (the motorbike package)
// and DemoScooterRider, which rides it in a wide circle from `startDelay` seconds after its first
// frame, then stops and brakes after `rideTime`. It logs "DemoScooter riding" and
// "DemoScooter stopped <distance> m from where it set off"; no game system depends on it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace motorbike {
class MotorbikeController;
}

namespace content {

class DemoScooterRider : public engine::Behaviour {
public:
    engine::Ref<motorbike::MotorbikeController> bike;
    float startDelay = 2.0f;  // s of game time
    float rideTime = 8.0f;    // s
    float throttle = 0.6f;
    float steer = 0.25f;

    static void Methods(engine::MethodTable& m);
    void Ride();
    void Stop();

protected:
    void Start() override;

private:
    engine::Vector3 rideStart_{0.0f};
};

engine::Object& BuildDemoScooter(engine::Scene& scene, const engine::Vector3& position);

}  // namespace content
