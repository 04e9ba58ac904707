/*
 * Keeps button state as a throttle, a steering value and a brake flag, and passes them to the
 * selected bicycle every physics step. The press and release handlers only change that state, so
 * they also work before a bicycle is selected, and a newly selected one takes over whatever is
 * set.
 */
#include "vehicles/scooty_ui_manager.h"

#include "engine/core/log.h"
#include "vehicles/pelvark/bicycle_vehicle.h"

void ScootyUIManager::Methods(engine::MethodTable& m) {
    m.add("GasPressed", &ScootyUIManager::GasPressed);
    m.add("GasReleased", &ScootyUIManager::GasReleased);
    m.add("ReversePressed", &ScootyUIManager::ReversePressed);
    m.add("ReverseReleased", &ScootyUIManager::ReverseReleased);
    m.add("LeftPressed", &ScootyUIManager::LeftPressed);
    m.add("LeftReleased", &ScootyUIManager::LeftReleased);
    m.add("RightPressed", &ScootyUIManager::RightPressed);
    m.add("RightReleased", &ScootyUIManager::RightReleased);
    m.add("HandBrakePressed", &ScootyUIManager::HandBrakePressed);
    m.add("HandBrakeReleased", &ScootyUIManager::HandBrakeReleased);
}

void ScootyUIManager::GasPressed() {
    engine::Log::Info("pointer is gas");
    // Gas and reverse both drop the brake, even one still held, until HandBrakePressed is called
    // again.
    brake_ = false;
    vertical_ = 1.0f;
}

void ScootyUIManager::GasReleased() { vertical_ = 0.0f; }

void ScootyUIManager::ReversePressed() {
    brake_ = false;
    vertical_ = -1.0f;
}

void ScootyUIManager::ReverseReleased() { vertical_ = 0.0f; }
void ScootyUIManager::LeftPressed() { horizontal_ = -1.0f; }
void ScootyUIManager::LeftReleased() { horizontal_ = 0.0f; }
void ScootyUIManager::RightPressed() { horizontal_ = 1.0f; }
void ScootyUIManager::RightReleased() { horizontal_ = 0.0f; }
void ScootyUIManager::HandBrakePressed() { brake_ = true; }
void ScootyUIManager::HandBrakeReleased() { brake_ = false; }

void ScootyUIManager::SelectScooty(engine::Object* scooty) {
    pelvark::BicycleVehicle* bike = scooty ? scooty->GetComponent<pelvark::BicycleVehicle>() : nullptr;
    // A null object, or one without the component, clears the selection, and FixedUpdate then does
    // nothing.
    activeScooty = bike;
    engine::Log::Info("Scooty Selected: " + (bike ? bike->ToString() : std::string()));
}

void ScootyUIManager::FixedUpdate() {
    pelvark::BicycleVehicle* bike = activeScooty.get();
    if (!bike) return;
    bike->SetInputs(vertical_, horizontal_);
    bike->SetHandBrake(brake_);
}
