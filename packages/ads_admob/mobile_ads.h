// MobileAds: starts the second network's SDK stand-in. The completion callback runs later on the
// main thread with the adapter status map (by default the network's own adapter,
// "ads.second.MobileAds", ready, and one mediated adapter not ready; AdmobService scripts it).
#pragma once

#include "packages/ads_admob/admob_types.h"

#include "engine/core/ref.h"

#include <functional>

namespace admob {

class MobileAds {
public:
    // `onComplete` is dropped when `owner` is given and has died before the callback.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete,
                           const engine::Lifetime* owner = nullptr);
    static bool IsInitialized();
};

}  // namespace admob
