/*
 * Drives a car toward its target in each physics step once StartDriving has been called. A step
 * first moves on to the next waypoint if the current one is reached, then looks for an obstacle,
 * and either stops the car or steers and holds its speed. The obstacle ray and the flag set from
 * outside have equal weight: either one stops the car. Missing wheels are skipped.
 */
#include "npc/npc_car_controller.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kStopBrakeFactor = 5.0f;   // brake torque of a dead stop, times brakeForce
constexpr float kOverLimitBrake = 0.5f;    // brake torque over the limit, times brakeForce
constexpr float kTorquePerKmh = 15.0f;     // motor torque per km/h under the limit
constexpr float kTorqueCapFactor = 100.0f; // motor torque cap, times accelerationMultiplier
constexpr float kSteerResponse = 5.0f;     // share of the steering error closed per second
}  // namespace

void NPCCarController::Awake() {
    if (!carRigidbody) carRigidbody = GetComponent<engine::Rigidbody>();
}

void NPCCarController::Start() {
    if (isTraffic)
        if (auto* obstacle = GetComponent<engine::NavMeshObstacle>()) engine::Destroy(*obstacle);
    if (!waypoints.empty()) {
        currentIndex_ = 0;
        target = waypoints[0];
    }
    if (isTraffic) {
        loop = true;
        StartDriving();
    }
}

void NPCCarController::StartDriving() {
    isDriving_ = true;
    // A target given beforehand, as NPC_Driver does on boarding, is kept; the route only fills an
    // empty one.
    if (!target && !waypoints.empty()) target = waypoints[0];
}

void NPCCarController::FixedUpdate() {
    if (!isDriving_ || !target) return;
    CheckWaypointReached();
    if (!target) return;  // an empty entry of the route
    rayHit_ = ObstacleAhead();
    if (rayHit_ || obstacleDetected_) {
        StopDead();
        return;
    }
    Steer();
    HoldSpeed();
}

void NPCCarController::CheckWaypointReached() {
    if (waypoints.empty() || !target) return;
    if (engine::math::Distance(transform().position(), target->position()) > reachDistance) return;
    const int n = static_cast<int>(waypoints.size());
    currentIndex_ += 1;
    // With 4 waypoints, index 3 steps to 4 and becomes 0 when looping; otherwise it stays at 3.
    if (currentIndex_ >= n) currentIndex_ = loop ? 0 : n - 1;
    target = waypoints[static_cast<size_t>(currentIndex_)];
}

// Trigger volumes (the city blocks tile the ground with them) are no obstacle.
bool NPCCarController::ObstacleAhead() {
    // The offset turns with the car. On an unscaled car the default start is 1.2 m ahead of the
    // pivot, so a 6 m ray reaches 7.2 m ahead.
    const engine::Vector3 origin = transform().TransformPoint(rayOriginOffset);
    return engine::Physics::Raycast(origin, transform().forward(), detectionDistance, detectionMask,
                                    engine::QueryTriggerInteraction::Ignore);
}

void NPCCarController::StopDead() {
    if (frontLeftCollider) frontLeftCollider->SetSteerAngle(0.0f);
    if (frontRightCollider) frontRightCollider->SetSteerAngle(0.0f);
    ApplyTorque(0.0f);
    ApplyBrake(kStopBrakeFactor * static_cast<float>(brakeForce));
    // Brakes alone would let the car roll on, so the body's motion is cleared as well.
    if (engine::Rigidbody* body = carRigidbody.get()) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    }
}

void NPCCarController::Steer() {
    if (!(steeringSensitivity > 0.0f)) return;  // no lock to scale against
    engine::Vector3 d = target->position() - transform().position();
    d.y = 0.0f;
    d = engine::math::Normalized(d);
    const float angle = engine::math::SignedAngle(transform().forward(), d, engine::math::Up);
    // Steering grows with the heading error up to full lock: at a sensitivity of 45, an error of
    // 22.5 degrees asks for half of maxSteeringAngle and 90 degrees for all of it.
    const float goal = engine::math::Clamp(angle / steeringSensitivity, -1.0f, 1.0f) * static_cast<float>(maxSteeringAngle);
    // In a 0.02 s step k is 0.1, a tenth of the remaining error; the clamp keeps a long step from
    // overshooting the goal.
    const float k = engine::math::Clamp01(kSteerResponse * engine::Time::fixedDeltaTime());
    for (auto* wheel : {frontLeftCollider.get(), frontRightCollider.get()}) {
        if (!wheel) continue;
        const float current = wheel->steerAngle();
        wheel->SetSteerAngle(current + (goal - current) * k);
    }
}

void NPCCarController::HoldSpeed() {
    const engine::Rigidbody* body = carRigidbody.get();
    if (!body) return;
    const float kmh = engine::math::Magnitude(body->velocity()) * kMsToKmh;
    const float limit = isTraffic ? trafficSpeedLimit : moveSpeed;
    if (kmh > limit) {
        ApplyBrake(kOverLimitBrake * static_cast<float>(brakeForce));
        ApplyTorque(0.0f);
        return;
    }
    // Wheels keep their last brake torque, so the brake from StopDead or the over-limit branch
    // must be released before driving on.
    ApplyBrake(0.0f);
    const float cap = static_cast<float>(accelerationMultiplier) * kTorqueCapFactor;
    // At 30 km/h under a limit of 40 this asks for 10 * 15 = 150. From rest it would be 600, which
    // an accelerationMultiplier of 2 caps at 200. The max keeps the clamp's upper bound from going
    // below zero.
    ApplyTorque(engine::math::Clamp((limit - kmh) * kTorquePerKmh, 0.0f, std::max(cap, 0.0f)));
}

void NPCCarController::ApplyTorque(float torque) {
    for (auto* wheel : {frontLeftCollider.get(), frontRightCollider.get(), rearLeftCollider.get(), rearRightCollider.get()})
        if (wheel) wheel->SetMotorTorque(torque);
}

void NPCCarController::ApplyBrake(float brake) {
    for (auto* wheel : {frontLeftCollider.get(), frontRightCollider.get(), rearLeftCollider.get(), rearRightCollider.get()})
        if (wheel) wheel->SetBrakeTorque(brake);
}
