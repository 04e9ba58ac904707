// A scripted source of enemy bullets for the demo: an armed post that fires at the live player
// through a real NPC gun at a fixed interval, once started or while the player is within range.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

class NPCGunController;

namespace content {

class DemoTurret : public engine::Behaviour {
public:
    engine::Ref<NPCGunController> gun;
    float interval = 0.25f;
    float startDelay = -1.0f;  // seconds after the first frame; negative: only when told
    float range = -1.0f;       // metres: fires while the live player is this close; negative: off

    static void Methods(engine::MethodTable& m);
    void StartFiring();
    void StopFiring();
    void Shoot();
    void Watch();

protected:
    void Start() override;
};

// An armed post at `position` (gun, muzzle and bullets of `damage`), not firing until told.
DemoTurret& BuildDemoTurret(engine::Scene& scene, const engine::Vector3& position, float damage);

}  // namespace content
