/*
 * Builds a two-wheeler on a bare object: body and collider, then the wheel and sound children, and
 * last the controller, which receives pointers to them. Both wheels lie on the centre line, so
 * they give no sideways support; the controller's rotation locks hold the scooter upright while it
 * is enabled.
 */
#include "packages/motorbike/scooter_rig.h"

#include "packages/motorbike/motorbike_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"

namespace motorbike {

namespace {
engine::WheelCollider& AddWheel(engine::Object& root, const char* name, float z, const ScooterRigOptions& o) {
    engine::Object& w = engine::CreateObject(name, &root.transform());
    w.transform().SetLocalPosition({0.0f, o.wheelHeight, z});
    auto& wheel = w.AddComponent<engine::WheelCollider>();
    wheel.SetRadius(o.wheelRadius);
    wheel.SetSuspensionDistance(o.suspensionDistance);
    wheel.SetSuspensionSpring({20000.0f, 2500.0f, 0.5f});
    wheel.SetMass(10.0f);
    return wheel;
}
}  // namespace

MotorbikeController& BuildScooter(engine::Object& root, const ScooterRigOptions& o) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(o.mass);
    body.SetAngularDrag(1.0f);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize(o.bodySize);
    box.SetCenter(o.bodyCenter);

    // The axles lie evenly about the origin, at z = 0.65 and -0.65 with the defaults.
    auto& front = AddWheel(root, "FrontWheel", o.wheelBase, o);
    auto& rear = AddWheel(root, "RearWheel", -o.wheelBase, o);

    engine::Object& soundObj = engine::CreateObject("EngineSound", &root.transform());
    auto& sound = soundObj.AddComponent<engine::AudioSource>();
    // Starting the sound is left to the controller's SetBikeSound(true).
    sound.playOnAwake = false;
    sound.loop = true;
    sound.SetClip(engine::AudioClip::Create("ScooterEngine", 2.0f));

    auto& bike = root.AddComponent<MotorbikeController>();
    // The wheels must be assigned here: the controller looks up a missing body or engine sound
    // itself, but not a missing wheel.
    bike.body = &body;
    bike.frontWheel = &front;
    bike.rearWheel = &rear;
    bike.engineSound = &sound;
    return bike;
}

}  // namespace motorbike
