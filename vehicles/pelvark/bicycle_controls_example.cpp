/*
 * Keeps a bicycle parked until its rider starts it, with controllingBike as the state shared by
 * the delayed park, the start and the per-frame update.
 */
#include "vehicles/pelvark/bicycle_controls_example.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "vehicles/pelvark/bicycle_vehicle.h"

namespace pelvark {

namespace {
constexpr float kParkDelay = 0.75f;  // s after the first frame
}

void BicycleControlsExample::Methods(engine::MethodTable& m) {
    // The string must match the one Start passes to Invoke, since the call is scheduled by name.
    m.add("setkineamt", &BicycleControlsExample::setkineamt);
    m.add("startEngine", &BicycleControlsExample::startEngine);
}

void BicycleControlsExample::Awake() {
    bicycle_ = GetComponent<BicycleVehicle>();
    rb_ = GetComponent<engine::Rigidbody>();
}

void BicycleControlsExample::Start() { Invoke("setkineamt", kParkDelay); }

void BicycleControlsExample::setkineamt() {
    // A started vehicle is never frozen under its rider.
    if (controllingBike) return;
    if (engine::Rigidbody* rb = rb_.get()) rb->SetIsKinematic(true);
}

void BicycleControlsExample::startEngine() {
    if (engine::ParticleSystem* idle = baseparticles.get()) {
        idle->Stop();
        idle->object().SetActive(false);
    }
    controllingBike = true;
    // Undoes a park that has already happened; one still pending returns early because the flag
    // was set above.
    if (engine::Rigidbody* rb = rb_.get()) rb->SetIsKinematic(false);
}

void BicycleControlsExample::Update() {
    BicycleVehicle* bike = bicycle_.get();
    if (!bike) return;
    bike->InControl(controllingBike);
    if (controllingBike) {
        bike->ConstrainRotation(bike->OnGround());
        return;
    }
    engine::Rigidbody* rb = rb_.get();
    // Until the start no constraint stays on the body; the comparison avoids writing None again
    // every frame.
    if (rb && rb->constraints() != engine::RigidbodyConstraints::None) rb->SetConstraints(engine::RigidbodyConstraints::None);
}

}  // namespace pelvark
