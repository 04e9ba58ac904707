// SmoothImageFill: fills its own image from 0 to 1 over `fillDuration` on a smoothstep curve.
// Starts when enabled (playOnEnable) or on its first frame (otherwise) and by the bindable
// StartFill, which restarts a running fill from 0. Owns the fill routine while enabled.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

class SmoothImageFill : public engine::Behaviour {
public:
    float fillDuration = 3.0f;
    bool playOnEnable = true;

    void StartFill();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Fill();

    engine::Ref<engine::Image> img;
    float timer = 0.0f;
    engine::RoutineHandle routine_;
};
