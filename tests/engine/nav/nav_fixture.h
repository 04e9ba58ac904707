// Shared geometry for the navigation tests: a flat ground with blocks on it, baked straight
// into the current engine's NavigationService (no physics involved).
#pragma once

#include "engine/nav/nav_build_input.h"
#include "engine/nav/navigation_service.h"
#include "engine/testing/world.h"

namespace navtest {

using engine::Vector3;

// A square ground of side `size` centred on the origin, top at y = 0.
inline void AddGround(engine::NavBuildInput& in, float size = 40.0f, int area = engine::NavArea::Walkable) {
    in.AddBox({0, -0.5f, 0}, {size * 0.5f, 0.5f, size * 0.5f}, engine::math::Identity(), area);
}

// A solid block 3 m high spanning [x0, x1] x [z0, z1].
inline void AddBlock(engine::NavBuildInput& in, float x0, float x1, float z0, float z1) {
    in.AddBox({(x0 + x1) * 0.5f, 1.5f, (z0 + z1) * 0.5f}, {(x1 - x0) * 0.5f, 1.5f, (z1 - z0) * 0.5f},
              engine::math::Identity(), engine::NavArea::NotWalkable);
}

// An L of two blocks: a bar along x (x -6..6, z -2..2) and a bar north from its east end
// (x 2..6, z 2..10). From the pocket at (0, 6) to (0, -6) the way round is past the west end.
inline void AddLBlock(engine::NavBuildInput& in) {
    AddBlock(in, -6, 6, -2, 2);
    AddBlock(in, 2, 6, 2, 10);
}

inline engine::NavigationService& Nav(engine::testing::World& w) {
    return w.engine().Get<engine::NavigationService>();
}

inline bool BakeGround(engine::testing::World& w, bool lBlock = false) {
    engine::NavBuildInput in;
    AddGround(in);
    if (lBlock) AddLBlock(in);
    return Nav(w).Bake(in);
}

}  // namespace navtest
