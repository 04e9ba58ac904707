// The scooter skins of the gameplay scene: a ScootySkinController on the gameplay controller's
// object with three demo skin textures, for the phone-scooter road to call. Call it after the rig.
#pragma once

#include "content/gameplay_rig.h"

class ScootySkinController;

namespace content {

// Null when the rig has no GameManager; an existing controller on its object is reused.
ScootySkinController* AddVehiclePaint(const GameplayRig& rig);

}  // namespace content
