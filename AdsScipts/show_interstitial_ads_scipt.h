// ShowInterstitialAdsScipt: a placement trigger. Each enabling requests one interstitial, from
// the first slot (1 to 4) that this placement may use and whose remote switch is on, on the
// network that slot's switch chooses. Requests nothing without a live ads manager or before the
// remote switches component has started. No state, events or routines.
#pragma once

#include "engine/core/behaviour.h"

class ShowInterstitialAdsScipt : public engine::Behaviour {
public:
    // The slots this placement may use (scene data).
    bool IsMainMenuOneAds = false;
    bool IsMainMenuTwoAds = false;
    bool IsMainMenuThreeAds = false;
    bool IsMainMenuFourAds = false;

protected:
    void OnEnable() override;
};
