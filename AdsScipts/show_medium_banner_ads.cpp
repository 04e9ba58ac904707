/*
 * Shows the medium banner through a delayed named call and hides it on disabling.
 */
#include "AdsScipts/show_medium_banner_ads.h"

#include "AdsScipts/ads_manager.h"

// The name must stay the same text that Invoke and CancelInvoke use.
void ShowMediumBannerAds::Methods(engine::MethodTable& m) { m.add("MedCall", &ShowMediumBannerAds::MedCall); }

void ShowMediumBannerAds::OnEnable() { Invoke("MedCall", kShowDelay); }

void ShowMediumBannerAds::OnDisable() {
    CancelInvoke("MedCall");
    if (AdsManager* ads = AdsManager::instance.get()) ads->HideMediumBanner();
}

void ShowMediumBannerAds::MedCall() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowMediumBanner();
}
