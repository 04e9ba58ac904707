/*
 * Registers AddRandomForce by name so that the repeating timer set in Start can find it; each kick
 * combines a fixed upward impulse with up to sideForce either way along x and z.
 */
#include "gameplay/football_bounce.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"

void FootballBounce::Methods(engine::MethodTable& m) { m.add("AddRandomForce", &FootballBounce::AddRandomForce); }

void FootballBounce::Start() {
    rb = object().GetComponent<engine::Rigidbody>();
    InvokeRepeating("AddRandomForce", interval, interval);
}

void FootballBounce::AddRandomForce() {
    const float a = engine::Random::Range(-1.0f, 1.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    if (!rb) return;
    rb->AddForce({a * sideForce, upwardForce, b * sideForce}, engine::ForceMode::Impulse);
}
