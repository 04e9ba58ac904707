/*
 * Forwards each enabling to the ads manager, or does nothing without one.
 */
#include "AdsScipts/show_banner_ads.h"

#include "AdsScipts/ads_manager.h"

void ShowBannerAds::OnEnable() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowSmallBanner();
}
