#include "npc/npc_car_controller.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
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
// A car held by its ray gives way after this long with both it and what it sees standing still,
// plus its own offset of up to kPatienceSpread, so two facing cars do not give way in step.
constexpr float kBlockedPatience = 3.0f;   // s
constexpr float kPatienceSpread = 1.0f;    // s
constexpr float kStillSpeed = 0.5f;        // m/s: slower counts as standing still
constexpr float kBackOffDuration = 1.2f;   // s, as the traffic car backs off
constexpr float kBackOffTorque = 250.0f;   // N m, reverse, on every (driven) wheel
}  // namespace

void NPCCarController::Awake() {
    if (!carRigidbody) carRigidbody = GetComponent<engine::Rigidbody>();
    patienceOffset_ = engine::Random::Range(0.0f, kPatienceSpread);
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
    if (backingOff_) {
        if (engine::Time::timeAsDouble() < backOffEnd_) {
            BackOffStep();
            return;
        }
        EndBackOff();
        if (!target) return;
    }
    CheckWaypointReached();
    if (!target) return;  // an empty entry of the route
    engine::RaycastHit hit;
    rayHit_ = ObstacleAhead(hit);
    if (rayHit_ || obstacleDetected_) {
        const engine::Rigidbody* body = carRigidbody.get();
        const float carSpeed = body ? engine::math::Magnitude(body->velocity()) : 0.0f;
        StopDead();
        if (rayHit_ && CountBlocked(hit, carSpeed)) StartBackOff(hit);
        return;
    }
    blockedFor_ = 0.0f;
    seen_.reset();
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
bool NPCCarController::ObstacleAhead(engine::RaycastHit& hit) {
    const engine::Vector3 origin = transform().TransformPoint(rayOriginOffset);
    return engine::Physics::Raycast(origin, transform().forward(), hit, detectionDistance, detectionMask,
                                    engine::QueryTriggerInteraction::Ignore);
}

// ---- giving way ----

// Counts the steps in which the car and what its ray sees both stand still; true once the car's
// patience is used up.
bool NPCCarController::CountBlocked(const engine::RaycastHit& hit, float carSpeed) {
    const float seenSpeed = SpeedOf(hit);
    if (carSpeed < kStillSpeed && seenSpeed < kStillSpeed) blockedFor_ += engine::Time::fixedDeltaTime();
    else blockedFor_ = 0.0f;
    return blockedFor_ >= kBlockedPatience + patienceOffset_;
}

// The speed of what the ray hit: a dynamic body's velocity; a kinematic body (a walking NPC, moved
// by its agent) by how far it went since the previous step; a collider without a body stands still.
float NPCCarController::SpeedOf(const engine::RaycastHit& hit) {
    engine::Rigidbody* body = hit.rigidbody.get();
    if (!body) {
        seen_.reset();
        return 0.0f;
    }
    if (!body->isKinematic()) {
        seen_.reset();
        return engine::math::Magnitude(body->velocity());
    }
    engine::Transform& t = body->transform();
    const engine::Vector3 at = t.position();
    const float dt = engine::Time::fixedDeltaTime();
    const bool same = seen_ == t;
    const float speed = same && dt > 0.0f ? engine::math::Distance(at, seenAt_) / dt : 0.0f;
    seen_ = t;
    seenAt_ = at;
    return speed;
}

void NPCCarController::StartBackOff(const engine::RaycastHit& hit) {
    const engine::Collider* c = hit.collider.get();
    engine::LogInfo("NPC car {} blocked by {}: backing off", object().name,
                    c ? std::string_view(c->object().name) : std::string_view("?"));
    backingOff_ = true;
    backOffEnd_ = engine::Time::timeAsDouble() + kBackOffDuration;
    blockedFor_ = 0.0f;
    seen_.reset();
    // The hit side is where the middle of what was hit lies (the ray itself runs down the car's
    // middle). Reversing with the front wheels turned toward that side swings the nose away from it.
    const float side = c ? transform().InverseTransformPoint(c->bounds().center).x : 0.0f;
    backOffSteer_ = (side >= 0.0f ? 1.0f : -1.0f) * static_cast<float>(maxSteeringAngle);
    ApplyBrake(0.0f);
    ApplyTorque(0.0f);
}

void NPCCarController::BackOffStep() {
    const float k = engine::math::Clamp01(kSteerResponse * engine::Time::fixedDeltaTime());
    for (auto* wheel : {frontLeftCollider.get(), frontRightCollider.get()}) {
        if (!wheel) continue;
        const float current = wheel->steerAngle();
        wheel->SetSteerAngle(current + (backOffSteer_ - current) * k);
    }
    ApplyBrake(0.0f);
    ApplyTorque(-kBackOffTorque);
}

void NPCCarController::EndBackOff() {
    backingOff_ = false;
    ApplyBrake(0.0f);
    ApplyTorque(0.0f);
    AimAtNearestWaypointAhead();
}

// The nearest present waypoint of the car's own route in front of it (any, when none is in front);
// without a route the target stays.
void NPCCarController::AimAtNearestWaypointAhead() {
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 fwd = transform().forward();
    int best = -1;
    bool bestAhead = false;
    float bestDistance = engine::math::Infinity;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const engine::Transform* wp = waypoints[i].get();
        if (!wp) continue;
        const engine::Vector3 d = wp->position() - pos;
        const bool ahead = engine::math::Dot(d, fwd) > 0.0f;
        const float dist = engine::math::SqrMagnitude(d);
        if ((ahead && !bestAhead) || (ahead == bestAhead && dist < bestDistance)) {
            best = static_cast<int>(i);
            bestAhead = ahead;
            bestDistance = dist;
        }
    }
    if (best < 0) return;
    currentIndex_ = best;
    target = waypoints[static_cast<size_t>(best)];
}

void NPCCarController::Halt() {
    if (frontLeftCollider) frontLeftCollider->SetSteerAngle(0.0f);
    if (frontRightCollider) frontRightCollider->SetSteerAngle(0.0f);
    ApplyTorque(0.0f);
    ApplyBrake(kStopBrakeFactor * static_cast<float>(brakeForce));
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
