// ScootyUIManager: the bridge between the touch pedals and a two-wheeler. The pedals
// (TouchButtonScooty) set its held throttle, steering and brake; every physics step it pushes
// them into activeScooty (SetInputs, then SetHandBrake). The last pedal event wins; Gas and
// Reverse release the brake. The held state survives a change of activeScooty. Named calls: the
// pedal operations. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace pelvark {
class BicycleVehicle;
}

class ScootyUIManager : public engine::Behaviour {
public:
    engine::Ref<pelvark::BicycleVehicle> activeScooty;  // the two-wheeler the pedals drive

    void GasPressed();
    void GasReleased();
    void ReversePressed();
    void ReverseReleased();
    void LeftPressed();
    void LeftReleased();
    void RightPressed();
    void RightReleased();
    void HandBrakePressed();
    void HandBrakeReleased();
    // activeScooty := the BicycleVehicle on that object (none if it has none, or no object).
    void SelectScooty(engine::Object* scooty);

    // ---- held pedal state, read-only ----
    float vertical() const { return vertical_; }
    float horizontal() const { return horizontal_; }
    bool brake() const { return brake_; }

    static void Methods(engine::MethodTable& m);

protected:
    void FixedUpdate() override;

private:
    float vertical_ = 0.0f;
    float horizontal_ = 0.0f;
    bool brake_ = false;
};
