// Show2ndInter: a placement trigger for interstitial slot 2. Each enabling requests one
// interstitial when slot 2 is switched on, on the network its switch chooses. Requests nothing
// without a live ads manager or before the remote switches component has started.
#pragma once

#include "engine/core/behaviour.h"

class Show2ndInter : public engine::Behaviour {
protected:
    void OnEnable() override;
};
