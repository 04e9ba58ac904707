// punchDetector: on the player model, tracks contact with pedestrians (colliders tagged "ped")
// and reports each start and end of a contact to GameManager::setisinped. Listens to the
// model's collision reports; no events of its own, no routines.
#pragma once

#include "engine/core/behaviour.h"

class punchDetector : public engine::Behaviour {
protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};
