// PauseChecker: holds the game's time scale at 0 while its panel is shown. When enabled it runs
// "CheckState" by name at once and then every 1 s of game time (so a scale set back above 0 by
// something else is undone within 1 s of game time); disabling cancels it and sets the scale to 1.
#pragma once

#include "engine/core/behaviour.h"

class PauseChecker : public engine::Behaviour {
public:
    static void Methods(engine::MethodTable& m);

    void CheckState();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
