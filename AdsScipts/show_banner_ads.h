// ShowBannerAds: a placement trigger; each enabling asks the live ads manager to show the small
// banners. No state, events or routines.
#pragma once

#include "engine/core/behaviour.h"

class ShowBannerAds : public engine::Behaviour {
protected:
    void OnEnable() override;
};
