// The scooters and the phone of the gameplay scene: the scooter HUD and cameras, the phone button
// and panel, the summon spots and the phone scooter (AddScooterAndPhoneRig, part of the gameplay
// rig), the world scooters of block 5 with the two-wheeler family's orbit rig on the second one
// (AddWorldScooters), and RidingCameraProbe, which logs what the riding cameras follow.
//
// A scooter built here (BuildScooty) has the child layout the gameplay controller relies on:
//   0 "Body"            0 "FemaleRider", 1 "MaleRider" (its child 2 "Backpack" hides on a mount),
//                       2..6 parts, 7 "BodyPanelLeft" and 8 "BodyPanelRight" (the skinned bodies)
//   1 "ScootyTrigger"   the trigger tagged "scooty"
//   2 "BaseParticles"   3 "ParkedStand" (hidden on a mount)   4, 5 wheel meshes
//   6 "CameraAnchor"    what the scooter cameras follow
//   then the motorbike package's "FrontWheel", "RearWheel" and "EngineSound".
//
// Objects (for a scene dump and for play scripts):
//   Canvas/playercanvas/enterScootyButton, playerskin, phoneBtn (bound to _togglePhone)
//   Canvas/scootyCanvas/exitScootyButton, Brake (the held brake of the motorbike controller)
//   Canvas/_phoneui (PhoneManager): _togglePhone (close), Car<i>/_selectCarPhone,
//     Skin<i>/_selectScootyPhone, Bike/ShowComingSoon, Helicopter/ShowComingSoon
//   scootyCamera (the motorbike follow camera), SmoothScootyCamera, trycarphonepos,
//   scootytryphone, scooties_phone/PhoneScooty
//   WorldScooty<i> (block 5; 1 is flagged first), OrbitCameraRig/OrbitCamera, RidingCameraProbe
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <string>
#include <vector>

class GameManager;
class SmoothScootyCamera;
namespace pelvark {
class CameraController;
}

namespace content {

struct ScootyOptions {
    std::string name = "Scooty";
    engine::Vector3 position{0.0f};
    float heading = 0.0f;       // degrees about up, 0 = +Z
    bool isFirstScooty = false;
    bool isPhoneScooty = false;
};

// A scooter with the game's child layout on the motorbike package (a root object, or a child of
// `parent` at a local pose given by the options).
engine::Object& BuildScooty(engine::Scene& scene, const ScootyOptions& options, engine::Transform* parent = nullptr);

// The scooter and phone parts of the gameplay rig, with the camera probe; summon spots and the
// phone scooter near `spawn`. `phoneCars` is how many phone car buttons the panel carries (indices 0..n-1 of
// driveCarList).
void AddScooterAndPhoneRig(engine::Scene& scene, GameManager& gm, engine::Transform& canvas,
                           const engine::Vector3& spawn, int phoneCars = 1);

struct WorldScooters {
    std::vector<engine::Ref<engine::Object>> scooters;  // the first one flagged isFirstScooty
    engine::Ref<engine::Object> orbitRig;
};

// The world scooters of block 5 (the first north of the player's start, the second by the south
// face of the north-west building) and the orbit rig on the second, reported by the probe.
WorldScooters AddWorldScooters(engine::Scene& scene, GameManager& gm, const engine::Vector3& spawn);

// The demo's view of the riding cameras, every `interval` s. Each time a riding camera is shown
// and comes within `range` m of the vehicle it follows it logs "<camera> follows <vehicle> (ride
// <n>, <d> m...)", counting that camera's rides ("follows phone car" for a summoned car; the
// scooter camera adds the smooth chase camera's distance); when it is hidden again, "<camera> ride <n> ended:
// <vehicle> moved <m> m" (or "... stood still" under 1 m). "OrbitCameraRig pulls its camera in to
// <d> m" comes once each time the orbit rig holds its camera closer than its offset.
class RidingCameraProbe : public engine::Behaviour {
public:
    float interval = 0.5f;  // s between looks
    float range = 10.0f;    // m
    engine::Ref<SmoothScootyCamera> chase;  // reported with the motorbike follow camera
    engine::Ref<pelvark::CameraController> orbit;

    void Probe();
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;

private:
    struct Ride {
        engine::Ref<engine::Object> vehicle;  // reported and not yet ended
        engine::Vector3 start{0.0f};
        int count = 0;
    };
    // `follows` is "<camera> follows" with an optional note on the vehicle ("phone car").
    void Track(Ride& ride, const char* follows, const engine::Ref<engine::Object>& cameraObject,
               engine::Transform* followed, const std::string& extra);

    Ride car, scooty;
    bool pulledInLogged = false;
};

}  // namespace content
