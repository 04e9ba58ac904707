// Test fixture of the weapon and punch tests: the gameplay rig with both models equipped by the
// weapons content, the male model live (no saved gender), stepped past its first frames.
#pragma once

#include "content/gameplay_rig.h"
#include "content/player_weapons.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "packages/third_person/third_person_camera.h"
#include "packages/third_person/third_person_controller.h"
#include "player/gun_mine.h"
#include "player/player_gun_controller.h"
#include "player/player_shooter.h"

#include <functional>

namespace weapons_test {

struct WeaponsRig {
    engine::testing::World w;
    content::GameplayRig rig;
    content::PlayerWeapons weapons;

    // `extra` adds objects to the scene while it is built (targets, pedestrians, settings).
    explicit WeaponsRig(const std::function<void(engine::Scene&, WeaponsRig&)>& extra = {}) {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            weapons = content::EquipPlayerWeapons(rig);
            if (extra) extra(s, *this);
        });
        w.StepFrames(2);
    }
    GameManager& gm() { return *rig.gm; }
    PlayerGunController& holder() { return *weapons.male.holder; }
    PlayerShooter& shooter() { return *weapons.male.shooter; }
    Gun_Mine& mine() { return *weapons.male.gunMine; }
    engine::Object& male() { return *rig.male; }
    thirdperson::ThirdPersonCamera& follow() { return *rig.boyCam->GetComponent<thirdperson::ThirdPersonCamera>(); }
    thirdperson::ThirdPersonController& walker() {
        return *rig.male->GetComponent<thirdperson::ThirdPersonController>();
    }
    // Number of live objects with this name.
    static int CountNamed(const std::string& name) {
        int n = 0;
        engine::ForEachObject([&](engine::Object& o) { n += o.name == name && !o.pendingDestroy(); });
        return n;
    }
};

}  // namespace weapons_test
