/*
 * Forwards start-up to AdmobService; with no service, Initialize drops its callback and
 * IsInitialized reports false.
 */
#include "packages/ads_admob/mobile_ads.h"

#include "packages/ads_admob/admob_service.h"

namespace admob {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete, const engine::Lifetime* owner) {
    if (auto* s = AdmobService::Get()) s->Initialize(std::move(onComplete), owner);
}

bool MobileAds::IsInitialized() {
    auto* s = AdmobService::Get();
    return s && s->initialized();
}

}  // namespace admob
