// ShowMediumBannerAds: a placement trigger for the medium rectangle. Each enabling schedules the
// named call "MedCall" 0.25 s of game time later, which asks the live ads manager to show it;
// disabling cancels a pending "MedCall" (the rectangle never appears after it was hidden) and
// asks for the hide.
#pragma once

#include "engine/core/behaviour.h"

class ShowMediumBannerAds : public engine::Behaviour {
public:
    static constexpr float kShowDelay = 0.25f;

    void MedCall();

    static void Methods(engine::MethodTable& m);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
