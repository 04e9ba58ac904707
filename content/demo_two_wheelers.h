// The two-wheelers of the gameplay scene that are not world scooters: a pedal two-wheeler
// (BicycleVehicle with its park/start companion, rider pose targets and friction display) ridden
// from the touch pedals of its own canvas through a ScootyUIManager, and a scooter with a
// ScootyController in its keyboard test mode, each with a start control. Exactly one controller
// drives each: the pedal two-wheeler carries no ScootyController and no motorbike controller, the
// test scooter no BicycleVehicle. DemoTwoWheelerLog logs their speed and lean while they move.
//
// Objects (names are what the demo script taps and holds):
//   ScootyUIManager                          the pedal bridge (before the bike: it pushes the
//                                            inputs earlier in each physics step)
//   TwoWheelerPedals/{Gas,Reverse,Left,Right,Brake}   TouchButtonScooty pedals
//   TwoWheelerPedals/startEngine             start control of the pedal two-wheeler
//   PedalTwoWheeler                          BicycleVehicle, BicycleControlsExample, BikeIKTargets,
//                                            WheelFrictionCurveVisual; children FrontWheel,
//                                            RearWheel, GroundSensor, FrontTrailContact,
//                                            RearTrailContact (child 0 Trail, child 1 Smoke),
//                                            Handle (HandleLeft, HandleRight, FrontWheelModel),
//                                            RearWheelModel, PedalLeft, PedalRight, Rider, IdleEffect
//   TestModeScooter                          ScootyController (isTesting), ScootyIndex; child 2 IdleEffect
//   TestScooterControls/StartEngine          start control of the test scooter
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Scene;
}
namespace pelvark {
class BicycleVehicle;
class BicycleControlsExample;
}  // namespace pelvark
class ScootyController;
class ScootyUIManager;

namespace content {

struct CityOptions;

// Layer of the two-wheelers' trigger sensors: they touch only the default layer (the ground), so
// the city's block volumes, players and other vehicles never count as ground or tyre contact.
constexpr int kTwoWheelerSensorLayer = 13;

struct PedalTwoWheelerOptions {
    float mass = 120.0f;            // kg
    float motorForce = 150.0f;      // N m at full gas
    float brakeForce = 220.0f;      // N m per wheel while braking
    float drag = 0.35f;             // linear damping: about 12 m/s at full gas
    float maxLeanAngle = 30.0f;     // degrees
    float turnSmoothing = 2.0f;     // scene rule: above 0, or the steering freezes
    float leanSmoothing = 1.0f;     // scene rule: above 0, or the lean freezes
    float steerReductorAmmount = 3.0f;  // scene rule: the limit reaches 5 degrees at 10 m/s
};

// A pedal two-wheeler standing level at `position` (its origin on the ground), heading `yaw`
// degrees (0 north, 90 east). Returns its root.
engine::Object& BuildPedalTwoWheeler(engine::Scene& scene, const engine::Vector3& position, float yaw,
                                     const PedalTwoWheelerOptions& options = {});

// The pedal bridge on a root object of its own. Build it before the two-wheelers it drives: the
// engine steps components in scene order, so the inputs then reach a vehicle in the same physics
// step.
ScootyUIManager& BuildScootyUIManager(engine::Scene& scene);

// The pedal canvas: five pedals on `manager` and the start control of `controls`. Returns it.
engine::Object& BuildScootyPedals(engine::Scene& scene, ScootyUIManager& manager,
                                  pelvark::BicycleControlsExample* controls);

// A scooter with a ScootyController in its keyboard test mode, and its start control.
ScootyController& BuildTestModeScooter(engine::Scene& scene, const engine::Vector3& position, float yaw);

// Scene 2: the pedal two-wheeler on the south outer road (heading east) with its pedals, and the
// test scooter on the west outer road (heading north), with a speed-and-lean log for each.
void AddDemoTwoWheelers(engine::Scene& scene, const CityOptions& city);

// Logs "<name> speed <v> m/s lean <deg>" once a second while its vehicle moves faster than
// 0.5 m/s, and "<name> stopped" once when it comes to rest. Named call: "Report".
class DemoTwoWheelerLog : public engine::Behaviour {
public:
    engine::Ref<pelvark::BicycleVehicle> bike;      // one of the two is set
    engine::Ref<ScootyController> scooter;
    float interval = 1.0f;  // s

    void Report();
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;

private:
    bool moving_ = false;
};

}  // namespace content
