/*
 * Creates the wallet as a root object with no parent, holding just the CashHandler component.
 */
#include "content/wallet_root.h"

#include "frontend/cash_handler.h"

#include "engine/core/scene.h"

namespace content {

engine::Object& BuildWalletRoot(engine::Scene& scene) {
    engine::Object& root = scene.CreateObject("CashHandler");
    root.AddComponent<CashHandler>();
    return root;
}

}  // namespace content
