// DriveCarForTraffic: on the drivable car that replaces a new-traffic vehicle. Puts the touched
// vehicle's paint into the second material slot of the body renderers, so the fresh car wears
// its colour. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

class DriveCarForTraffic : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> allMeshrendere;

    // Slot 1 of every listed renderer with at least two slots gets `mat`; the other slots and
    // renderers with fewer slots keep what they have.
    void UpdateSecondIndexMaterial(const engine::MaterialPtr& mat);
};
