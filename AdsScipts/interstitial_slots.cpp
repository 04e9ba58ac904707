/*
 * Turns a slot number into its pair of remote switches, and that pair into at most one ad request.
 */
#include "AdsScipts/interstitial_slots.h"

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/remote_configuration_setting.h"

namespace adslots {

SlotSwitches Read(const RemoteConfigurationSetting& s, int slot) {
    switch (slot) {
        case 1: return {s.IsShowFirstIntertital, s.AdmobIntertitalFirst};
        case 2: return {s.IsShowSecondIntertital, s.AdmobIntertitalSecond};
        case 3: return {s.IsShowThirdIntertital, s.AdmobIntertitalThird};
        case 4: return {s.IsShowFourthIntertital, s.AdmobIntertitalFourth};
        // Both flags stay false, so slot 0 or 5 ends in no request.
        default: return {};
    }
}

void Request(AdsManager& ads, const SlotSwitches& slot) {
    // Tested first, so secondNetwork has no effect while the slot is off.
    if (!slot.active) return;
    if (slot.secondNetwork) ads.ShowAdmobInterstitial();
    else ads.ShowMaxInterstitial();
}

}  // namespace adslots
