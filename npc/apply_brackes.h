// ApplyBrackes: on a traffic car's child trigger volume. Reports what enters it to the car found
// in its parents on its first frame: a "car" or "scooty" collider starts a back-off
// (KinematicTrafficCar::OnTrafficHit), the "Player" holds the car until it leaves. Does nothing
// without a car. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

class KinematicTrafficCar;

class ApplyBrackes : public engine::Behaviour {
public:
    engine::Ref<KinematicTrafficCar> parentCar;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
