/*
 * The setters choose a focus and pass it to Refocus, which records the change; LateUpdate then
 * follows it. lastCentre_ keeps centre() and InRange usable when the focus is gone.
 */
#include "packages/traffic_sim/traffic_simulation.h"

#include "engine/core/log.h"

namespace trafficsim {

void TrafficSimulation::Awake() { instance = this; }

void TrafficSimulation::OnDestroy() {
    // A later instance may have taken the slot and must keep it.
    if (instance == this) instance = {};
}

void TrafficSimulation::SetPlayer(engine::Transform* player) {
    player_ = player;
    // A live vehicle outranks the player, who is only remembered until it is cleared.
    if (!vehicle_) Refocus(player);
}

void TrafficSimulation::SetVehicle(engine::Transform* vehicle) {
    vehicle_ = vehicle;
    Refocus(vehicle ? vehicle : player_.get());
}

void TrafficSimulation::SetFocus(engine::Transform* focus) { Refocus(focus); }

engine::Transform* TrafficSimulation::focus() const { return focus_.get(); }

engine::Vector3 TrafficSimulation::centre() const {
    if (auto* f = focus_.get()) return f->position();
    return lastCentre_;
}

bool TrafficSimulation::InRange(const engine::Vector3& p) const {
    return engine::math::Distance(p, centre()) <= radius;
}

void TrafficSimulation::Refocus(engine::Transform* next) {
    // Setting the same focus again adds no history entry.
    if (focus_.get() == next) return;
    if (auto* old = focus_.get()) lastCentre_ = old->position();
    focus_ = next;
    std::string name = next ? next->object().name : std::string();
    engine::LogInfo("Traffic centred on: {}", name.empty() ? std::string("nothing") : name);
    history_.push_back(std::move(name));
}

void TrafficSimulation::LateUpdate() {
    engine::Transform* f = focus_.get();
    if (!f) {
        // The vehicle died: fall back to the player.
        if (vehicle_.raw() && !vehicle_) {
            // A raw pointer with a dead Ref means destroyed, not never set. The reset makes this
            // fallback run once.
            vehicle_.reset();
            if (player_) Refocus(player_.get());
        }
        return;
    }
    lastCentre_ = f->position();
    transform().SetPosition(lastCentre_);
}

}  // namespace trafficsim
