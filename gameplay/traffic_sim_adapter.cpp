/*
 * Passes player and vehicle announcements straight on to one simulation. The simulation is looked
 * up again on each event, so it may appear after this object was created, and an event that finds
 * none is dropped.
 */
#include "gameplay/traffic_sim_adapter.h"

#include "gameplay/game_manager.h"
#include "packages/traffic_sim/traffic_simulation.h"
#include "player/punch_controller.h"

// Subscribing at creation comes before any player model's first frame, so the announcement
// of the live model is heard.
void TrafficSimAdapter::Awake() {
    PunchController::OnPlayerEnable.add(this, &TrafficSimAdapter::OnPlayerEnable);
    GameManager::OnEnterVehicleAction.add(this, &TrafficSimAdapter::OnEnterVehicle);
    GameManager::OnExitVehicleAction.add(this, &TrafficSimAdapter::OnExitVehicle);
}

void TrafficSimAdapter::OnDestroy() {
    // The events are static members that outlive this object, so each add in Awake needs its
    // remove here.
    PunchController::OnPlayerEnable.remove(this, &TrafficSimAdapter::OnPlayerEnable);
    GameManager::OnEnterVehicleAction.remove(this, &TrafficSimAdapter::OnEnterVehicle);
    GameManager::OnExitVehicleAction.remove(this, &TrafficSimAdapter::OnExitVehicle);
}

trafficsim::TrafficSimulation* TrafficSimAdapter::Target() const {
    if (simulation) return simulation.get();
    return trafficsim::TrafficSimulation::instance.get();
}

// The index is ignored; the simulation is given just the model's transform.
void TrafficSimAdapter::OnPlayerEnable(engine::Transform& character, int) {
    if (auto* sim = Target()) sim->SetPlayer(&character);
}

void TrafficSimAdapter::OnEnterVehicle(engine::Transform& vehicle) {
    if (auto* sim = Target()) sim->SetVehicle(&vehicle);
}

void TrafficSimAdapter::OnExitVehicle() {
    if (auto* sim = Target()) sim->ClearVehicle();
}
