/*
 * Wraps the physics backend behind the engine service: the fixed step is forwarded to it, and the
 * summary and the counters read its containers directly.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/detail/backend.h"

#include <fmt/format.h>

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
// Defaulted here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::Summarize(std::vector<std::string>& lines) {
    lines.push_back(fmt::format("physics: {} steps, {} colliders, {} bodies, {} wheels", impl_->steps,
                                impl_->colliders.size(), impl_->bodies.size(), impl_->wheels.size()));
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace engine
