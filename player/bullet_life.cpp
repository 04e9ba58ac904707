/*
 * A single delayed Destroy call, so no per-frame timer is needed.
 */
#include "player/bullet_life.h"

#include "engine/core/scene.h"

void BulletLife::Start() { engine::Destroy(object(), 7.0f); }
