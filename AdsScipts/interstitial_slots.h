// The four interstitial slots of the placements: each is switched on remotely and served by the
// network its own remote switch chooses. Shared by the placement triggers.
#pragma once

class AdsManager;
class RemoteConfigurationSetting;

namespace adslots {

struct SlotSwitches {
    bool active = false;         // "IsShowFirstIntertital" .. "IsShowFourthIntertital"
    bool secondNetwork = false;  // "AdmobIntertitalFirst" .. "AdmobIntertitalFourth"
};

// Slot 1 to 4 as the switches say now; any other number is an inactive slot.
SlotSwitches Read(const RemoteConfigurationSetting& switches, int slot);

// Requests one interstitial of an active slot: the second network's when its switch says so,
// else the mediation network's.
void Request(AdsManager& ads, const SlotSwitches& slot);

}  // namespace adslots
