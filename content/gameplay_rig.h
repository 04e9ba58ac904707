// The gameplay scene's controller rig: GameManager with the two player models, their follow
// cameras, the on-foot HUD, the car and scooter panels, the fade image, the pause and fail panels
// and the player proxy. Used by the gameplay scene and by tests (a small fixture, not the city).
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

class GameManager;
class PlayerDetector_;

namespace content {

struct GameplayRig {
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Object> male, female, boyCam, girlCam, canvas, proxy;
};

struct RigOptions {
    engine::Vector3 spawn{0.0f, 0.0f, 0.0f};
    bool ground = true;  // a flat ground box under the spawn (tests without the city)
};

// The enemy bullet: a small trigger sphere with a body, BulletDamage and BulletLife.
engine::Prefab EnemyBulletPrefab(float damage = 1.0f, bool enemy = true);

GameplayRig BuildGameplayRig(engine::Scene& scene, const RigOptions& options = {});

}  // namespace content
