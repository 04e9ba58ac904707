/*
 * Reads slot 2 afresh at each enabling, so a later fetch takes effect; Request itself drops an
 * inactive slot.
 */
#include "AdsScipts/show_2nd_inter.h"

#include "AdsScipts/ads_manager.h"
#include "AdsScipts/interstitial_slots.h"
#include "AdsScipts/remote_configuration_setting.h"

void Show2ndInter::OnEnable() {
    AdsManager* ads = AdsManager::instance.get();
    RemoteConfigurationSetting* switches = RemoteConfigurationSetting::instance.get();
    if (!ads || !switches) return;
    adslots::Request(*ads, adslots::Read(*switches, 2));
}
