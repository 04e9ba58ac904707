// The per-engine service of an SDK stand-in: created on first use, gone with the engine, so a
// simulated restart (a new engine) starts every SDK afresh. Without an engine there is none and
// the SDK call is dropped.
#pragma once

#include "engine/core/engine.h"

namespace sdkcommon {

template <class S>
S* ServiceOrNull() {
    auto* e = engine::Engine::currentOrNull();
    return e ? &e->Get<S>() : nullptr;
}

}  // namespace sdkcommon
