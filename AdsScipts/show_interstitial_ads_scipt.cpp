/*
 * Walks the slots in order at each enabling and stops at the first that both the scene flags and
 * the remote switches allow.
 */
#include "AdsScipts/show_interstitial_ads_scipt.h"

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/interstitial_slots.h"
#include "AdsScipts/remote_configuration_setting.h"

void ShowInterstitialAdsScipt::OnEnable() {
    AdsManager* ads = AdsManager::instance.get();
    RemoteConfigurationSetting* switches = RemoteConfigurationSetting::instance.get();
    if (!ads || !switches) return;
    // Index 0 is slot 1. With flags two and three set and slot 2 off remotely, slot 3 is
    // requested.
    const bool allowed[] = {IsMainMenuOneAds, IsMainMenuTwoAds, IsMainMenuThreeAds, IsMainMenuFourAds};
    for (int slot = 1; slot <= 4; ++slot) {
        if (!allowed[slot - 1]) continue;
        const adslots::SlotSwitches s = adslots::Read(*switches, slot);
        if (!s.active) continue;  // switched off remotely: the next allowed slot is tried
        adslots::Request(*ads, s);
        return;
    }
}
