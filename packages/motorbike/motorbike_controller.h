// MotorbikeController: rides a scooter on two wheel colliders from the touch axes or a scripted
// input while enabled, its roll and pitch locked so it stays upright. Its first frame turns the
// sound off and, unless `isPhoneScooty`, schedules "ParkAtStart" 2 s later: kinematic body,
// controller disabled (skipped when the scooter is ridden by then). SetBikeSound starts the
// engine sound or stops every sound under the scooter. Named calls: "ParkBike", "ParkAtStart".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

#include <optional>
#include <string>

namespace engine {
class Rigidbody;
class WheelCollider;
class AudioSource;
}  // namespace engine

namespace motorbike {

class MotorbikeController : public engine::Behaviour {
public:
    // Flags the game relies on.
    bool isFirstScooty = false;    // the game requests no interstitial when this one is mounted
    bool isPhoneScooty = false;    // the phone-summoned scooter: never parks itself at start
    bool bikeSoundEnabled = false; // the last value given to SetBikeSound

    // Parts.
    engine::Ref<engine::WheelCollider> frontWheel, rearWheel;
    engine::Ref<engine::Transform> frontWheelMesh, rearWheelMesh, handlebar;
    engine::Ref<engine::Rigidbody> body;           // found on this object when empty
    engine::Ref<engine::AudioSource> engineSound;  // looping; found under the scooter when empty

    // Settings.
    float parkDelay = 2.0f;          // seconds after the first frame before a world scooter parks
    float maxMotorTorque = 250.0f;   // N m on the rear wheel
    float brakeTorque = 600.0f;      // N m on both wheels while braking
    float idleBrakeTorque = 40.0f;   // N m with no input, so a released scooter rolls to rest
    float maxSteerAngle = 30.0f;     // degrees at rest
    float highSpeedSteerAngle = 8.0f;// degrees at topSpeed
    float topSpeed = 60.0f;          // km/h
    float steerSpeed = 5.0f;         // steer follow rate per second
    std::string throttleAxis = "Vertical";   // touch axis: +1 gas, -1 brake then reverse
    std::string steerAxis = "Horizontal";    // touch axis: -1 left .. +1 right
    std::string brakeButton = "Brake";       // held virtual button: brake

    // A scripted input that replaces the touch axes until cleared.
    void SetInput(float throttle, float steer, bool brake);
    void ClearInput() { scripted_.reset(); }

    // Stores isOn in bikeSoundEnabled; true starts the engine sound, false stops every sound
    // of the scooter (every audio source on it and below it).
    void SetBikeSound(bool isOn);
    // Makes the body kinematic and disables this controller (named call "ParkBike").
    void ParkBike();
    // The start-up park: ParkBike unless the scooter is ridden (its sound is on) by then.
    void ParkAtStart();
    // "<object name> (MotorbikeController: enabled|disabled, sound on|off, speed N km/h)".
    std::string ToString() const;

    float speedKmh() const { return speedKmh_; }
    float throttleInput() const { return throttle_; }
    float steerInput() const { return steer_; }
    bool brakeInput() const { return brake_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    static void Methods(engine::MethodTable& m);

private:
    struct Inputs {
        float throttle = 0, steer = 0;
        bool brake = false;
    };
    Inputs ReadInputs() const;
    void Drive(const Inputs& in, float forwardSpeed);
    void HoldUpright();
    void ReleaseUpright();
    void PoseWheels();

    std::optional<Inputs> scripted_;
    float speedKmh_ = 0, throttle_ = 0, steer_ = 0, steerAngle_ = 0;
    bool brake_ = false;
    bool holdingUpright_ = false;
    unsigned savedConstraints_ = 0;  // the body's constraints before HoldUpright
};

}  // namespace motorbike
