// OnEnableDisable: relays its enable and disable moments to scene-bound action lists. No events of
// its own, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/scene_event.h"

class OnEnableDisable : public engine::Behaviour {
public:
    engine::SceneEvent OnEnableAction;
    engine::SceneEvent OnDisableAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
