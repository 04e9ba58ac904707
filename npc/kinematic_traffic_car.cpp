/*
 * Drives one car from the physics step through wheel torque, brakes and steering, either along its
 * waypoints or from the player's input. FixedUpdate picks one mode per step. In self-driving, the
 * waypoint check settles the target that steering aims at, and the obstacle probe settles the
 * speed that the motor step works toward. Calls from outside, such as trigger contacts and
 * boarding, set flags that the next step reads. Start has to find the marker child and the rigid
 * body first, since without either of them the physics step returns at once.
 */
#include "npc/kinematic_traffic_car.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "gameplay/array_extensions.h"
#include "gameplay/game_manager.h"
#include "packages/car_controller/touch_input.h"

#include <cmath>
#include <limits>

using ArrayExtensions::SafeGet;
namespace math = engine::math;

namespace {

constexpr float kHeldBrakeTorque = 2000.0f;   // parked, or the player stands at the car
constexpr float kSpeedSmoothTime = 0.35f;     // s
constexpr float kBlockingDistance = 1.5f;     // m: an obstacle this close stops the car
constexpr float kWrongWaySpeed = 0.5f;        // m/s

bool Held(const KinematicTrafficCar::ButtonRef& b) { return b && b->buttonPressed; }

bool IsTraffic(const engine::Collider& c) { return c.CompareTag("car") || c.CompareTag("scooty"); }

bool IsObstacle(const engine::Collider& c) { return c.CompareTag("Player") || IsTraffic(c); }

// The per-step share of the way to a goal.
float StepShare(float rate) { return math::Clamp01(rate * engine::Time::fixedDeltaTime()); }

}  // namespace

// ---- life cycle ----

void KinematicTrafficCar::Start() {
    engine::Transform& t = transform();
    // The marker is found by child order alone, so it has to stay the third child.
    if (t.childCount() > 2) {
        marker_ = t.GetChild(2)->object();
        baseparticale = marker_->GetComponent<engine::ParticleSystem>();
    } else {
        engine::LogWarning("KinematicTrafficCar on '{}' has no child 2 (its marker); the car stays still",
                           object().name);
    }
    rb_ = GetComponent<engine::Rigidbody>();
    if (!rb_) engine::LogWarning("KinematicTrafficCar on '{}' has no rigid body; the car stays still", object().name);

    for (const WheelRef& w : wheelColliders) {
        if (!w) continue;
        // This is a local copy of the curve; the changes reach the wheel only through
        // SetSidewaysFriction.
        engine::WheelFrictionCurve side = w->sidewaysFriction();
        side.extremumSlip = 0.25f;
        side.extremumValue = 1.2f;
        side.asymptoteSlip = 0.5f;
        side.asymptoteValue = 1.0f;
        side.stiffness = 1.75f;
        w->SetSidewaysFriction(side);
    }
    // The body takes its centre of mass in the car's own space, hence the conversion from a world
    // position.
    if (centerOfMassObject && rb_) rb_->SetCenterOfMass(t.InverseTransformPoint(centerOfMassObject->position()));
    SetMarker(isRoadsideParked);
    // An empty first entry leaves the car idle until a nearest-point search gives it another
    // target.
    if (!waypoints.empty()) target_ = waypoints[0];

    if (GameManager* gm = GameManager::instance.get()) {
        throttleButton = gm->throttleButton;
        reverseButton = gm->reverseButton;
        turnLeftButton = gm->turnLeftButton;
        turnRightButton = gm->turnRightButton;
        handbrakeButton = gm->handbrakeButton;
    }
}

// Modes in order of precedence: backing off, player-driven, held, idle (no target), self-driving.
void KinematicTrafficCar::FixedUpdate() {
    engine::Rigidbody* rb = rb_.get();
    if (!rb || !marker_) return;
    const float speed = math::Magnitude(rb->velocity());
    // Applied before the mode is chosen, so a parked or reversing car is pressed down too. The
    // force grows in step with speed.
    rb->AddForce(-transform().up() * downforce * speed);
    // From m/s to whole km/h: 10 m/s gives 36.
    currentSpeed = math::RoundToInt(speed * 3.6f);

    if (isReversing_) {
        // A back-off that is under way runs to its end even if the player boards meanwhile.
        if (engine::Time::time() < reverseEndTime_) {
            ApplyReverseMovement();
            AnimateWheels();
            return;
        }
        isReversing_ = false;
        // The reverse torque has to be cleared here, because the held and idle branches below
        // never touch the motor.
        ApplyBrakesAll(0.0f);
        SetMotorTorqueAll(0.0f);
        PickNearestWaypointAsTarget();
    }

    if (playerDriving) {
        HandlePlayerInputPhysics();
    } else if (isRoadsideParked || playerInTrigger_) {
        // Set again on each step, so it soon replaces the brake torque that PlayerEnteredTrigger
        // applied.
        ApplyBrakesAll(kHeldBrakeTorque);
    } else if (!target_) {
        return;
    } else {
        // The waypoint check comes first so that steering aims at the new point in the same step.
        // The probe comes before the motor step, which reads the targetSpeed_ it sets.
        CheckWaypoint();
        HandleObstacle();
        HandleAISteering();
        ApplyAIMotorTorque();
    }
    AnimateWheels();
}

// ---- operations ----

void KinematicTrafficCar::EnterCar(int index) {
    SetMarker(false);
    playerindex_ = index;
    playerDriving = true;
    ApplyBrakesAll(0.0f);
    // The swap comes last, so the manager receives a car that is already marked as player-driven
    // with its brakes released.
    if (GameManager* gm = GameManager::instance.get()) gm->SwapTrafficCarToPlayer(*this);
}

void KinematicTrafficCar::ExitCar() {
    SetMarker(false);
    playerindex_ = 0;
    playerDriving = false;
    // The player may have left the car far from its old target, so the route resumes at the
    // closest point.
    PickNearestWaypointAsTarget();
}

void KinematicTrafficCar::OnTrafficHit(engine::Collider& other) {
    if (playerDriving || !IsTraffic(other)) return;
    StartReverse();
}

void KinematicTrafficCar::PlayerEnteredTrigger() {
    playerInTrigger_ = true;
    // Acts at once instead of waiting for the next physics step. The motor is cut here because the
    // held branch sets only the brakes.
    ApplyBrakesAll(2.0f * maxBrakeTorque);
    SetMotorTorqueAll(0.0f);
    AnimateWheels();
}

void KinematicTrafficCar::PlayerExitedTrigger() { playerInTrigger_ = false; }

// ---- wheels ----

void KinematicTrafficCar::ApplyBrakesAll(float brake) {
    for (const WheelRef& w : wheelColliders)
        if (w) w->SetBrakeTorque(brake);
}

void KinematicTrafficCar::SetMotorTorqueAll(float torque) {
    for (const WheelRef& w : wheelColliders)
        if (w) w->SetMotorTorque(torque);
}

void KinematicTrafficCar::ApplySteer(float steerAngle) {
    // Wheels 0 and 1 are the steered pair, so the order of the list matters.
    if (wheelColliders.size() < 2) return;
    for (int i = 0; i < 2; ++i)
        if (WheelRef w = SafeGet(wheelColliders, i)) w->SetSteerAngle(steerAngle);
}

void KinematicTrafficCar::SetMotorTorque(float torque) {
    if (wheelColliders.empty()) return;
    // Entries 0 and 1 are the front pair, 2 and 3 the rear. The undriven pair is set to zero so
    // that no earlier torque lingers on it.
    const int driven = rearWheelDrive ? 2 : 0;
    const int other = rearWheelDrive ? 0 : 2;
    for (int i = 0; i < 2; ++i) {
        if (WheelRef w = SafeGet(wheelColliders, driven + i)) w->SetMotorTorque(torque);
        if (WheelRef w = SafeGet(wheelColliders, other + i)) w->SetMotorTorque(0.0f);
    }
}

// ---- steps ----

float KinematicTrafficCar::ForwardSpeed() const {
    // Signed, so rolling backwards is negative, and sideways sliding adds nothing.
    return rb_ ? math::Dot(rb_->velocity(), transform().forward()) : 0.0f;
}

// 30 degrees at rest down to 35 % of it at maxSpeed; a car without a top speed counts as at it.
float KinematicTrafficCar::SteerLimit() const {
    const float speed = rb_ ? math::Magnitude(rb_->velocity()) : 0.0f;
    const float f = maxSpeed > 0.0f ? math::Clamp01(speed / maxSpeed) : 1.0f;
    // With a 30 degree maximum at half of maxSpeed: 30 + (10.5 - 30) * 0.5 = 20.25 degrees.
    return maxSteerAngle + (0.35f * maxSteerAngle - maxSteerAngle) * f;
}

void KinematicTrafficCar::SetMarker(bool on) {
    engine::ParticleSystem* ps = baseparticale.get();
    // Stop comes before the object is hidden and Play after it is shown, so Play does not run on a
    // marker still waiting to be activated.
    if (!on && ps) ps->Stop();
    if (marker_) marker_->SetActive(on);
    if (on && ps) ps->Play();
}

void KinematicTrafficCar::HandlePlayerInputPhysics() {
    float vertical = 0.0f, horizontal = 0.0f;
    bool handbrake = false;
    if (isTesting) {
        horizontal = engine::Input::GetAxis("Horizontal");
        vertical = engine::Input::GetAxis("Vertical");
        handbrake = engine::Input::GetKey(engine::KeyCode::Space);
    } else {
        // Opposite buttons cancel out: throttle and reverse held together give 0.
        vertical = (Held(throttleButton) ? 1.0f : 0.0f) - (Held(reverseButton) ? 1.0f : 0.0f);
        horizontal = (Held(turnRightButton) ? 1.0f : 0.0f) - (Held(turnLeftButton) ? 1.0f : 0.0f);
        handbrake = Held(handbrakeButton);
    }
    // Closes a share of the remaining angle per step. At a steeringSpeed of 5 and a 0.02 s step
    // that is a tenth of the gap, and the clamp in StepShare prevents overshoot.
    currentSteer_ += StepShare(steeringSpeed) * (horizontal * SteerLimit() - currentSteer_);
    ApplySteer(currentSteer_);

    if (handbrake) {
        ApplyBrakesAll(1.5f * maxBrakeTorque);
        SetMotorTorqueAll(0.0f);
        SetRearTyreSmoke(true);
        // Leaves before the pedal code, which would otherwise release the handbrake in the same
        // step.
        return;
    }
    // Against the rolling direction the pedal brakes; with no pedal a forward roll coasts.
    const float v = ForwardSpeed();
    // Below the threshold the car may change direction: reverse pressed at 5 m/s forward brakes,
    // while at 0.4 m/s it already drives backwards.
    if (std::fabs(v) > kWrongWaySpeed && math::Sign(v) != math::Sign(vertical)) {
        ApplyBrakesAll(0.5f * maxBrakeTorque);
        SetMotorTorqueAll(0.0f);
    } else {
        ApplyBrakesAll(0.0f);
        SetMotorTorque(vertical * maxMotorTorque);
    }
    SetRearTyreSmoke(false);
}

void KinematicTrafficCar::SetRearTyreSmoke(bool on) {
    for (engine::ParticleSystem* ps : {leftBackTireParticles.get(), rightBackTireParticles.get()}) {
        if (!ps) continue;
        // This runs on each player-driven step, so the state is tested to avoid restarting smoke
        // that is already playing.
        if (on && !ps->isPlaying()) ps->Play();
        if (!on && ps->isPlaying()) ps->Stop();
    }
}

void KinematicTrafficCar::CheckWaypoint() {
    if (!target_ || waypoints.empty()) return;
    // Height counts in this distance, although steering ignores it.
    if (math::Distance(transform().position(), target_->position()) > reachDistance) return;
    const int count = static_cast<int>(waypoints.size());
    ++currentIndex_;
    // With four points, passing index 3 leads to 0 when looping; otherwise the last point stays
    // the target.
    if (currentIndex_ >= count) currentIndex_ = loop ? 0 : count - 1;
    target_ = waypoints[static_cast<size_t>(currentIndex_)];
}

// The probe reaches further the faster the car goes; what it sees sets the speed goal.
void KinematicTrafficCar::HandleObstacle() {
    const engine::Transform& t = transform();
    const engine::Vector3 forward = t.forward();
    const float v = ForwardSpeed();
    // The probe starts ahead of the car and above the ground: at 10 m/s, 3 m forward and 0.8 m up.
    // Hit distances are measured from there, not from the car.
    const engine::Vector3 origin = t.position() + forward * (std::fabs(v) * 0.2f + 1.0f) + math::Up * 0.8f;

    float goal = maxSpeed;
    engine::RaycastHit hit;
    if (detectionDistance > 0.0f &&
        engine::Physics::SphereCast(origin, detectionRadius, forward, hit, detectionDistance, detectionMask)) {
        const engine::Collider* c = hit.collider.get();
        // A hit on anything else leaves the goal at maxSpeed.
        if (c && IsObstacle(*c)) {
            const float share = math::Clamp01(hit.distance / detectionDistance);
            // Squaring makes the car slow early: with maxSpeed 20 and a detection distance of 10,
            // an obstacle at 5 m gives 20 * 0.5 * 0.5 = 5. Closer than 1.5 m the goal is 0.
            goal = hit.distance < kBlockingDistance ? 0.0f : maxSpeed * share * share;
        }
    }
    speedGoal_ = goal;
    // speedVelocity_ carries the rate of change between steps, so a sudden new goal is approached
    // smoothly.
    targetSpeed_ = math::SmoothDamp(targetSpeed_, goal, speedVelocity_, kSpeedSmoothTime, engine::Time::deltaTime());
}

void KinematicTrafficCar::HandleAISteering() {
    // Tested again because CheckWaypoint may just have moved on to an empty entry.
    if (!target_) return;
    const engine::Transform& t = transform();
    engine::Vector3 d = target_->position() - t.position();
    d.y = 0.0f;
    // A point straight above or below has no heading, so the wheels keep their last angle.
    if (math::SqrMagnitude(d) < 0.001f) return;
    const float limit = SteerLimit();
    float goal = math::SignedAngle(t.forward(), math::Normalized(d), math::Up);
    // A target 50 degrees to the side still steers only to the limit, 30 at rest.
    goal = math::Clamp(goal, -limit, limit);
    currentSteer_ += StepShare(steeringSpeed) * (goal - currentSteer_);
    ApplySteer(currentSteer_);
}

void KinematicTrafficCar::ApplyAIMotorTorque() {
    const float v = ForwardSpeed();
    // The margin separates braking from driving: with a target of 5, brakes come on above 5.5, and
    // between the two the torque is slightly negative.
    if (v > targetSpeed_ + kWrongWaySpeed) {
        ApplyBrakesAll(0.5f * maxBrakeTorque);
        SetMotorTorqueAll(0.0f);
        return;
    }
    ApplyBrakesAll(0.0f);
    // Proportional to the speed gap: a factor of 100, a gap of 4 m/s and a share of 0.1 give 40,
    // before the clamp.
    const float torque = aiAccelFactor * (targetSpeed_ - v) * StepShare(torqueResponse);
    SetMotorTorque(math::Clamp(torque, -maxMotorTorque, maxMotorTorque));
}

// A new contact during a back-off starts it again from its full length.
void KinematicTrafficCar::StartReverse() {
    isReversing_ = true;
    reverseEndTime_ = engine::Time::time() + reverseDuration;
    ApplyBrakesAll(0.0f);
    SetMotorTorqueAll(0.0f);
    // Clearing the smoothed speed and its rate makes the car build up from zero afterwards instead
    // of resuming its old pace.
    targetSpeed_ = 0.0f;
    speedVelocity_ = 0.0f;
}

void KinematicTrafficCar::ApplyReverseMovement() {
    // The goal is zero, so the wheels straighten gradually while the car backs away.
    currentSteer_ += StepShare(steeringSpeed) * (0.0f - currentSteer_);
    ApplySteer(currentSteer_);
    ApplyBrakesAll(0.0f);
    SetMotorTorque(-reverseTorque);
}

// Ties go to the lower index.
void KinematicTrafficCar::PickNearestWaypointAsTarget() {
    // Cleared first, so a list without present points leaves the car with no target and therefore
    // idle; currentIndex_ then keeps its old value.
    target_.reset();
    const engine::Vector3 pos = transform().position();
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const engine::Transform* w = waypoints[i].get();
        if (!w) continue;
        // Squared distances rank the points the same way and need no square root.
        const float d = math::SqrMagnitude(w->position() - pos);
        if (d < best) {
            best = d;
            currentIndex_ = static_cast<int>(i);
            target_ = waypoints[i];
        }
    }
}

void KinematicTrafficCar::AnimateWheels() {
    for (size_t i = 0; i < wheelColliders.size(); ++i) {
        const engine::WheelCollider* w = wheelColliders[i].get();
        if (!w) continue;
        // Meshes pair with colliders by index, so both lists need the same order.
        engine::Transform* mesh = SafeGet(wheelMeshes, static_cast<int>(i)).get();
        if (!mesh) continue;
        engine::Vector3 p;
        engine::Quaternion q;
        w->GetWorldPose(p, q);
        mesh->SetPositionAndRotation(p, q);
    }
}
