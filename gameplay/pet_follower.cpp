/*
 * Walks a pet after the live player model, turns it and draws its leash. Nothing follows until the
 * player announcement picks a model and hand, and both Update and ActivatePet return early before
 * that. Awake prepares the agent and records the pet's local pose, which ActivatePet later
 * restores.
 */
#include "gameplay/pet_follower.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"
#include "player/punch_controller.h"

namespace {
constexpr const char* kWalkingParameter = "isWalking";
constexpr float kMinTurnOffsetSq = 0.01f;  // (0.1 m)^2
}  // namespace

void PetFollower::Awake() {
    instance = this;
    if (pet) {
        engine::NavMeshAgent* a = pet->GetComponent<engine::NavMeshAgent>();
        // A pet without an agent gets one here, so the speed and stopping distance set below apply
        // either way.
        if (!a) a = &pet->AddComponent<engine::NavMeshAgent>();
        a->speed = moveSpeed;
        a->stoppingDistance = followDistance;
        petAgent = a;
        petLocalPosition_ = pet->transform().localPosition();
        petLocalRotation_ = pet->transform().localRotation();
    }
    // Update writes points 0 and 1, so the line needs both beforehand.
    if (stringLine) stringLine->SetPositionCount(2);
}

void PetFollower::Start() {
    SetLeashOn(false);
    PunchController::OnPlayerEnable.add(this, &PetFollower::PunchController_OnPlayerEnable);
    subscribed_ = true;
}

void PetFollower::OnDestroy() {
    if (subscribed_)
        PunchController::OnPlayerEnable.remove(this, &PetFollower::PunchController_OnPlayerEnable);
    subscribed_ = false;
}

void PetFollower::PunchController_OnPlayerEnable(engine::Transform&, int genderIndex) {
    // Index 0 selects the girl; any other value selects the boy.
    const bool male = genderIndex != 0;
    selectedPlayer = male ? boyPlayer : girlPlayer;
    selectedAnchor = male ? boyHandAnchor : girlHandAnchor;
}

bool PetFollower::AgentReady() const {
    const engine::NavMeshAgent* a = petAgent.get();
    return a && a->isActiveAndEnabled() && a->isOnNavMesh();
}

void PetFollower::Update() {
    if (!selectedPlayer || !pet) return;
    engine::Transform& self = pet->transform();
    const engine::Vector3 target = selectedPlayer->position();
    bool walking = false;
    // Commands go out only beyond followDistance, which is also the agent's stopping distance.
    // Inside it the walking flag falls back to false.
    if (engine::math::Distance(self.position(), target) > followDistance && pet->activeInHierarchy() &&
        AgentReady()) {
        petAgent->SetDestination(target);
        walking = true;
    }
    if (engine::Animator* anim = petAnimator.get(); anim && anim->HasParameter(kWalkingParameter))
        anim->SetBool(kWalkingParameter, walking);

    engine::Vector3 offset = target - self.position();
    // Height is dropped so that the pet turns level and doesn't tilt toward a player above or
    // below it.
    offset.y = 0.0f;
    // A near-zero offset has no usable direction to look along.
    if (engine::math::SqrMagnitude(offset) > kMinTurnOffsetSq) {
        const engine::Quaternion look = engine::math::LookRotation(offset, engine::math::Up);
        // Takes a share of the remaining turn each frame: 5 * 0.02 s gives a tenth, so the turn
        // slows as it closes.
        self.SetRotation(
            engine::math::Slerp(self.rotation(), look, rotationSpeed * engine::Time::deltaTime()));
    }
    if (stringLine && selectedAnchor) {
        stringLine->SetPosition(0, selectedAnchor->position());
        stringLine->SetPosition(1, self.position() + engine::math::Up * kLeashLift);
    }
}

void PetFollower::SetLeashOn(bool on) {
    if (stringLine) stringLine->SetEnabled(on);
}

void PetFollower::ActivatePet() {
    if (!selectedPlayer || !petParent) return;
    const engine::Transform& p = *selectedPlayer;
    const engine::Vector3 back = p.forward() * kBehind;
    const engine::Vector3 pos = p.position();
    // Only x and z shift. For a player at (10, 0, 5) facing +z, back is (0, 0, 1.5) and the parent
    // lands at (10, 0, 3.5).
    petParent->transform().SetPosition({pos.x - back.x, pos.y, pos.z - back.z});
    // The agent walked the pet away from its parent: it comes back to its own place under it.
    if (pet && !(pet == petParent) && pet->transform().IsChildOf(petParent->transform())) {
        pet->transform().SetLocalPosition(petLocalPosition_);
        pet->transform().SetLocalRotation(petLocalRotation_);
    }
    // Must come before the agent check, because an agent on an inactive object isn't active and
    // enabled and would miss the warp.
    petParent->SetActive(true);
    // The transforms were moved directly, so the warp brings the agent's own position in line with
    // them.
    if (engine::NavMeshAgent* a = petAgent.get(); a && a->isActiveAndEnabled())
        a->Warp(a->transform().position());
    SetLeashOn(true);
}

void PetFollower::DeactivatePet() {
    if (petParent) petParent->SetActive(false);
    SetLeashOn(false);
}
