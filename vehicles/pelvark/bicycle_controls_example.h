// BicycleControlsExample: the park/start companion of the BicycleVehicle on its object. The named
// call "setkineamt", scheduled 0.75 s after the first frame, parks the body (kinematic) unless the
// rider has started it by then; startEngine() (bound to a start control) hides the idle effect,
// hands the vehicle control and makes the body dynamic for good. Every frame it passes control to
// the vehicle and, once started, freezes the roll in the solver while the ground sensor touches.
// No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace pelvark {

class BicycleVehicle;

class BicycleControlsExample : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> baseparticles;  // idle effect shown while parked
    bool controllingBike = false;                       // the rider has started the vehicle; never reset

    void startEngine();
    // The delayed park; does nothing once the vehicle has been started.
    void setkineamt();

    BicycleVehicle* bicycle() const { return bicycle_.get(); }

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<BicycleVehicle> bicycle_;
    engine::Ref<engine::Rigidbody> rb_;  // the body of this object, taken when created
};

}  // namespace pelvark
