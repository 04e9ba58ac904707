// NPC_Driver: the car-use half of an NPC. Its owner (NPC_AI or ParkPedExersing) steps it on every
// tick: search for a free car (GameManager::GetRandomFreeCar), reserve it (CarOccupy), walk to it
// on the navigation mesh, board it (NPC hidden, agent off, the car's NPCCarController driving, a
// KinematicTrafficCar on it resting) and, when told the drive is over, leave it. A candidate not
// reached within 30 s is given up. Owns the "TempDriveTarget" object it may create and its
// reservations: the candidate is released when the NPC dies, is disabled or destroyed; the car it
// sits in stops and stays reserved while the NPC is hidden or disabled (it drives on when the NPC
// is back) and is stopped and released when the NPC dies or is destroyed. No events, routines or
// named calls; every decision is logged with the NPC's name in brackets.
#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class NavMeshAgent;
class Collider;
}  // namespace engine
class NPC_AI;
class KinematicTrafficCar;

class NPC_Driver : public engine::Behaviour {
public:
    // ---- scene fields ----
    float carSearchRange = 30.0f;             // m, 3D distance
    float carSearchInterval = 1.0f;           // s between two searches
    bool canDriveCar = true;                  // overwritten by an NPC_AI owner before every step
    float stuckVelocityThreshold = 0.05f;     // m/s
    float stuckTimeToRecover = 1.2f;          // s
    float destinationReapplyDistance = 0.5f;  // m the car may move before the walk is re-aimed
    // Game time after a reservation within which the car must be reached, else it is given up.
    static constexpr float kCandidateTimeout = 30.0f;  // s

    // One driver step (the owner's tick).
    void UpdateDriver();
    // Boarding; `car` may be null (refused with a warning).
    void HandleEnterCar(engine::Object* car);
    // Leaving the car: the NPC steps out beside it and searches again at once.
    void HandleDriveComplete(engine::Object* car);
    engine::Object* GetCurrentCar() const { return currentCar_.get(); }
    engine::Object* GetCarCandidate() const { return carCandidate_.get(); }
    void SearchForNearbyCar();
    void ReleaseCurrentCandidate();
    // A new "TempDriveTarget" object 30 m ahead of the car (the previous one is removed).
    engine::Transform& CreateTemporaryTargetNear(engine::Transform& car);
    // Every renderer under the NPC's object, inactive ones included.
    void SetRenderersEnabled(bool on);
    // Gives up every car this NPC holds: the candidate and the car it sits in (which stops).
    void ReleaseReservations();

    // ---- internal state, read-only ----
    float nextCarSearchTime() const { return nextCarSearchTime_; }
    float stuckTimer() const { return stuckTimer_; }
    double reservedAt() const { return reservedAt_; }  // game time the candidate was reserved
    engine::Vector3 lastDestination() const { return lastDestination_; }
    NPC_AI* npcAI() const { return npcAI_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Walk(float sinceLastStep);
    float ArrivalDistance(const engine::NavMeshAgent& a, const engine::Vector3& carPos) const;
    void RefuseBoarding(engine::Object* car, std::string_view warning);
    void SetCollidersEnabled(bool on);
    bool ExitPointBlocked(const engine::Vector3& point, const engine::Object& car) const;
    void ReleaseIfMine(engine::Object* car);
    // The controller of the car the NPC sits in: stopped and braked, or driving on.
    void StopCurrentCar();
    void ResumeCurrentCar();
    const std::string& Name() const;

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<NPC_AI> npcAI_;
    engine::Ref<engine::Object> currentCar_;
    engine::Ref<engine::Object> carCandidate_;
    float nextCarSearchTime_ = 0.0f;
    engine::Vector3 lastDestination_{0.0f};
    float stuckTimer_ = 0.0f;
    double reservedAt_ = 0.0;
    double lastStepTime_ = 0.0;
    bool stepped_ = false;
    engine::Ref<engine::Object> tempTarget_;
    std::vector<engine::Ref<engine::Collider>> hiddenColliders_;  // switched off while in a car
    engine::Ref<KinematicTrafficCar> pausedTraffic_;              // the boarded traffic car's own driver
};
