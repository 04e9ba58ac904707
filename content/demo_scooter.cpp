/*
 * Builds the demo scooter and rides it with no player. Start schedules Ride and Ride schedules
 * Stop by name, so the strings given to Invoke must match those registered in Methods.
 * BuildDemoScooter hands the rider its bike, without which both steps do nothing.
 */
#include "content/demo_scooter.h"

#include "engine/core/log.h"
#include "packages/motorbike/motorbike_controller.h"
#include "packages/motorbike/scooter_rig.h"

namespace content {

void DemoScooterRider::Methods(engine::MethodTable& m) {
    m.add("Ride", &DemoScooterRider::Ride);
    m.add("Stop", &DemoScooterRider::Stop);
}

void DemoScooterRider::Start() { Invoke("Ride", startDelay); }

void DemoScooterRider::Ride() {
    if (!bike) return;
    bike->SetEnabled(true);
    bike->SetBikeSound(true);
    bike->SetInput(throttle, steer, false);
    // Taken as the ride begins, so Stop reports the straight-line distance between the two points,
    // not the length of the path ridden.
    rideStart_ = transform().position();
    engine::Log::Info("DemoScooter riding");
    Invoke("Stop", rideTime);
}

void DemoScooterRider::Stop() {
    if (!bike) return;
    bike->SetInput(0.0f, 0.0f, true);
    bike->SetBikeSound(false);
    engine::LogInfo("DemoScooter stopped {:.0f} m from where it set off",
                    engine::math::Distance(transform().position(), rideStart_));
}

engine::Object& BuildDemoScooter(engine::Scene& scene, const engine::Vector3& position) {
    engine::Object& root = scene.CreateObject("DemoScooter");
    root.tag = "scooty";
    root.transform().SetPosition(position);
    motorbike::MotorbikeController& bike = motorbike::BuildScooter(root);
    bike.isPhoneScooty = true;  // ridden by the demo rider, so it never parks itself
    auto& rider = root.AddComponent<DemoScooterRider>();
    rider.bike = bike;
    return root;
}

}  // namespace content
