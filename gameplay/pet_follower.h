// PetFollower: the pet companion, reached through PetFollower::instance (set on creation, never
// cleared). Its agent walks the pet after the live model of the announced gender while farther
// than `followDistance`, turning it toward the player, with a leash from the player's hand to it.
// ActivatePet shows it 1.5 m behind the player, DeactivatePet hides it (vehicle entries call it).
// Listens to PunchController::OnPlayerEnable (from the first frame until destroyed).
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
class LineRenderer;
class NavMeshAgent;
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

    static constexpr float kBehind = 1.5f;     // m behind the player where the pet appears
    static constexpr float kLeashLift = 0.5f;  // m above the pet where the leash ends

    void ActivatePet();
    void DeactivatePet();

    engine::Transform* followed() const { return selectedPlayer.get(); }
    engine::Transform* leashHand() const { return selectedAnchor.get(); }
    engine::NavMeshAgent* agent() const { return petAgent.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetLeashOn(bool on);
    void PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex);
    // An agent that takes commands: present, enabled, active and on the navigation mesh.
    bool AgentReady() const;

    // The live model and the hand that holds the leash; set when the live player is announced.
    engine::Ref<engine::Transform> selectedPlayer, selectedAnchor;
    engine::Ref<engine::NavMeshAgent> petAgent;
    // The pet's pose under petParent when created, put back by ActivatePet (the agent walks the
    // pet away from its parent).
    engine::Vector3 petLocalPosition_{0.0f};
    engine::Quaternion petLocalRotation_ = engine::math::Identity();
    bool subscribed_ = false;
};
