// PhysicsWorld: the engine service that runs the simulation (Engine::Get<PhysicsWorld>()). Its
// OnPhysicsStep runs once per fixed step after every FixedUpdate:
//   1. sync: transforms written since the last step teleport their bodies (velocity kept) and
//      move static colliders; kinematic targets (MovePosition) are set; layer changes are applied;
//   2. forces, gravity and damping; the wheel colliders' sub-stepped suspension and tyres;
//   3. one Bullet step; dynamic bodies write their pose back to their transforms;
//   4. trigger and collision reports of the step, per pair of colliders: all enters, then all
//      stays, then all exits (each group in creation order of the colliders), to every component of
//      both colliders' objects and of their bodies' objects. A callback may deactivate, disable or
//      destroy anything: a pair whose side left the world is skipped and dropped without an exit.
// Pair rules: at least one side has a body (kinematic counts); never two colliders of one body;
// the layer collision matrix applies; triggers pair with triggers and solids, solids with solids
// (collision reports). Components receive reports also while disabled (so a report can enable
// them); collision stays between two sleeping or static sides are not reported.
#pragma once

#include "engine/core/engine.h"

#include <memory>

namespace engine {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(float dt) override;
    void Summarize(std::vector<std::string>& lines) override;

    // Number of physics steps run, colliders and bodies in the world.
    uint64_t stepCount() const;
    int colliderCount() const;
    int bodyCount() const;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
