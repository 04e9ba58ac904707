// TrafficSimAdapter: tells the traffic and pedestrian simulation where the player is. Listens to
// PunchController::OnPlayerEnable (the live player) and to GameManager's vehicle enter and exit
// events (the vehicle it moves with), from its creation until it is destroyed.
#pragma once

#include "engine/core/behaviour.h"

namespace trafficsim {
class TrafficSimulation;
}

class TrafficSimAdapter : public engine::Behaviour {
public:
    engine::Ref<trafficsim::TrafficSimulation> simulation;  // TrafficSimulation::instance when empty

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    trafficsim::TrafficSimulation* Target() const;
    void OnPlayerEnable(engine::Transform& character, int genderIndex);
    void OnEnterVehicle(engine::Transform& vehicle);
    void OnExitVehicle();
};
