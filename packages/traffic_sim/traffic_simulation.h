// TrafficSimulation: the traffic and pedestrian simulation's centre. It learns the live player
// (SetPlayer) and the vehicle the player moves with (SetVehicle / ClearVehicle) from a small
// adapter on the game side, and centres itself on the vehicle while there is one, else on the
// player; SetFocus sets the focus directly. Every frame (LateUpdate) its object moves to the
// focus. It records each focus change and spawns nothing. `instance`: the last one created.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace trafficsim {

class TrafficSimulation : public engine::Behaviour {
public:
    static inline engine::Ref<TrafficSimulation> instance;

    float radius = 150.0f;  // metres around the centre that the simulation keeps alive

    // The live player (from the live-player announcement).
    void SetPlayer(engine::Transform* player);
    // The vehicle the player now moves with (from the vehicle-entry event); nullptr clears it.
    void SetVehicle(engine::Transform* vehicle);
    // Back to the player (from the vehicle-exit event).
    void ClearVehicle() { SetVehicle(nullptr); }
    // Sets the focus directly, overriding player and vehicle until either is set again.
    void SetFocus(engine::Transform* focus);

    // The transform the simulation is centred on: nullptr when none (or it was destroyed).
    engine::Transform* focus() const;
    engine::Transform* player() const { return player_.get(); }
    engine::Transform* vehicle() const { return vehicle_.get(); }
    // The centre: the focus's position, else the last known one.
    engine::Vector3 centre() const;
    bool InRange(const engine::Vector3& p) const;

    // Record of focus changes: the focused object's name ("" for none), in order.
    const std::vector<std::string>& focusHistory() const { return history_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refocus(engine::Transform* next);
    engine::Ref<engine::Transform> player_, vehicle_, focus_;
    engine::Vector3 lastCentre_{0.0f};
    std::vector<std::string> history_;
    static inline engine::StaticReset reset_{[] { instance = {}; }};
};

}  // namespace trafficsim
