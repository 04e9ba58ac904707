// PetFollower: the pet companion, reached through PetFollower::instance (set on creation, never
// cleared). ActivatePet puts the pet 1.5 m behind the live player and shows it with its leash;
// DeactivatePet hides both (vehicle entries call it). Owns no routines or named calls.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
class LineRenderer;
}  // namespace engine

class PetFollower : public engine::Behaviour {
public:
    static inline engine::Ref<PetFollower> instance;

    engine::Ref<engine::Transform> boyPlayer, girlPlayer;
    engine::Ref<engine::Transform> boyHandAnchor, girlHandAnchor;
    engine::Ref<engine::Object> pet;
    engine::Ref<engine::Animator> petAnimator;
    engine::Ref<engine::LineRenderer> stringLine;
    float followDistance = 2.0f;  // m
    float moveSpeed = 3.0f;       // m/s
    float rotationSpeed = 5.0f;   // share of the remaining turn per second
    engine::Ref<engine::Object> petParent;

    void ActivatePet();
    void DeactivatePet();

protected:
    void Awake() override;

private:
    void SetLeashOn(bool on);
    // The live model and the hand that holds the leash; set when the live player is announced.
    engine::Ref<engine::Transform> selectedPlayer, selectedAnchor;
};
