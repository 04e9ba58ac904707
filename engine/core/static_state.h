// Process-wide static state (single instances, static events, static flags) registers a reset
// here; tests and simulated restarts call ResetStaticState().
#pragma once

#include <functional>

namespace engine {

// Registers `reset` for ResetStaticState(); returns an id usable with UnregisterStaticReset.
int RegisterStaticReset(std::function<void()> reset);
void UnregisterStaticReset(int id);
void ResetStaticState();

// For a static member: `static inline engine::StaticReset reset_{[] { instance = {}; }};`
struct StaticReset {
    explicit StaticReset(std::function<void()> fn) { RegisterStaticReset(std::move(fn)); }
};

}  // namespace engine
