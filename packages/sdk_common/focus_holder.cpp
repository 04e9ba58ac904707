/*
 * Counts focus holds so that only the first Take and the last Release reach the engine: two takes
 * and two releases count 1, 2, 1, 0, with one loss and one regain of focus.
 */
#include "packages/sdk_common/focus_holder.h"

#include "engine/core/engine.h"
#include "engine/core/static_state.h"

namespace sdkcommon {

namespace {
int g_holds = 0;
engine::StaticReset g_reset{[] { g_holds = 0; }};
}  // namespace

void FocusHolder::Take() {
    if (g_holds++ > 0) return;
    if (auto* e = engine::Engine::currentOrNull()) e->SetApplicationFocus(false);
}

bool FocusHolder::Release() {
    if (g_holds <= 0) return false;
    if (--g_holds > 0) return false;
    if (auto* e = engine::Engine::currentOrNull()) e->SetApplicationFocus(true);
    return true;
}

int FocusHolder::holds() { return g_holds; }

}  // namespace sdkcommon
