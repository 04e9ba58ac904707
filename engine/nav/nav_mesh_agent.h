// NavMeshAgent: walks its object over the navigation mesh toward a destination, at `speed` with
// `acceleration`, braking to a halt `stoppingDistance` short of the end, steering around other
// agents. Owns its simulation slot in the NavigationService (DetourCrowd underneath), which
// advances every agent once per frame in the agents step. Enabling or activating it puts it on
// the mesh near its position; disabling or deactivating takes it off and clears its path.
// Commands (SetDestination, SetIsStopped, ResetPath) on an agent that is disabled, inactive or
// off the mesh do nothing and return false, with a warning (once per command until the agent is
// placed again); Warp also places an off-mesh agent. Leaving the simulation also clears isStopped.
#pragma once

#include "engine/core/object.h"
#include "engine/nav/nav_types.h"

#include <cstdint>

namespace engine {

class NavigationService;

class NavMeshAgent final : public Component {
public:
    // Settings: plain fields, read by the simulation every frame.
    float speed = 3.5f;           // top speed, m/s (>= 0)
    float acceleration = 8.0f;    // m/s^2 (>= 0), also the braking rate
    float angularSpeed = 120.0f;  // turn rate of updateRotation, degrees/s
    float stoppingDistance = 0.0f;  // halts this far (along the path) short of the destination, m
    bool autoBraking = true;      // slow down ahead of the stopping point instead of overshooting it
    bool updatePosition = true;   // the simulation moves the transform
    bool updateRotation = true;   // the simulation turns the body toward its velocity while moving
    float radius = 0.5f;          // avoidance radius, m
    float height = 2.0f;          // m
    float baseOffset = 0.0f;      // the transform stands this far above the mesh surface, m
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int avoidancePriority = 50;   // kept for scene data; every agent avoids every other one alike
    int areaMask = -1;            // areas the agent may walk on (NavArea::Mask bits; -1 all)

    // Commands. False (with a warning) when the agent is disabled, inactive or off the mesh.
    // Sets the destination: the point is projected onto the mesh within the service's snap
    // radius (false, nothing changed, when it is farther). The path is computed in the agents
    // step; until then pathPending is true. isStopped is left as it is.
    bool SetDestination(const Vector3& target);
    // Holds the agent where it is (braking at `acceleration`) while keeping its path, or lets it go.
    bool SetIsStopped(bool stopped);
    // Drops the path: no destination, hasPath false.
    bool ResetPath();
    // Moves the agent to the point projected onto the mesh (within the snap radius) and drops its
    // path; works off the mesh too (it is how an agent is put back). False when disabled,
    // inactive, or no mesh is near the point (then nothing moves).
    bool Warp(const Vector3& position);
    // A path from the agent to `target` over its areas, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path);

    // State. Reads never warn; an agent off the mesh reads as not moving and without a path.
    bool isOnNavMesh() const;
    bool isStopped() const { return isStopped_; }
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Distance left along the path, m: +infinity while the path is pending or unknown (no mesh,
    // failed), 0 without a destination.
    float remainingDistance() const;
    // The projected destination, or the agent's position when it has none.
    Vector3 destination() const;
    Vector3 velocity() const { return isOnNavMesh() ? velocity_ : Vector3(0.0f); }
    Vector3 desiredVelocity() const { return isOnNavMesh() ? desiredVelocity_ : Vector3(0.0f); }
    // Where the simulation has the agent (differs from the transform when updatePosition is off).
    Vector3 nextPosition() const;
    // The next corner the agent walks toward.
    Vector3 steeringTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationService;
    // Warns once per command until the agent is placed again.
    bool CheckCommand(const char* command, unsigned bit);
    NavigationService* service() const;

    // Simulation state, owned by the NavigationService.
    NavigationService* service_ = nullptr;  // set while registered; the service clears it
    int slot_ = -1;  // crowd slot while on the mesh
    bool registered_ = false;
    bool isStopped_ = false;
    bool hasDestination_ = false;
    bool requestPending_ = false;
    bool requestFailed_ = false;
    bool partial_ = false;
    uint32_t destinationRef_ = 0;
    Vector3 destination_{0.0f};
    Vector3 velocity_{0.0f};
    Vector3 desiredVelocity_{0.0f};
    Vector3 nextPosition_{0.0f};
    Vector3 steeringTarget_{0.0f};
    Vector3 lastWritten_{0.0f};
    Quaternion turned_{0, 0, 0, 0};  // the rotation the turn toward the velocity wrote last (none yet)
    float turnedHalf_ = 0.0f;        // and half its yaw
    unsigned warned_ = 0;
};

}  // namespace engine
