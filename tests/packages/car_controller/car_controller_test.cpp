/*
 * Drives a car built from real colliders on a flat ground and checks how the controller turns held
 * touch buttons into wheel torque and steering. Tests press a button, step the simulated world and
 * read the controller's fields or the body's speed. The controller's repeating calls, looked up by
 * name, refresh the displayed speed and slow the car down; their lifetime is checked as well. A
 * subclass with its own first-frame step shows which parts of the base depend on that step and
 * which run without it.
 */
#include "packages/car_controller/car_controller.h"
#include "packages/car_controller/touch_input.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using carcontroller::CarController;
using carcontroller::TouchInput;

namespace {
// A subclass that replaces the first-frame step, as the NPC car controller does, and keeps a
// repeating call of its own.
class ReplacedStart : public CarController {
public:
    // The base Start is deliberately not called, so the touch input and the CarSpeedUI call are
    // never set up. Tick first comes due without delay, then every 0.1 s.
    void Start() override { InvokeRepeating("Tick", 0.0f, 0.1f); }
    void Tick() { ++ticks; }
    int ticks = 0;
    // Repeating calls are found by name in this table. The base entries are added first, so its
    // own calls can still be resolved on an object of this class.
    static void Methods(engine::MethodTable& m) {
        CarController::Methods(m);
        m.add("Tick", &ReplacedStart::Tick);
    }
};

// Makes the wheel a child of the car, so the position is relative to it. With the car placed at y
// 0.1 the hub starts at 0.55 above the ground, which equals the radius 0.35 plus the suspension
// distance 0.2.
engine::WheelCollider& Wheel(engine::testing::World& w, engine::Object& car, const char* name, float x, float z) {
    auto& o = w.Create(name, &car.transform());
    o.transform().SetLocalPosition({x, 0.45f, z});
    auto& wheel = o.AddComponent<engine::WheelCollider>();
    wheel.SetRadius(0.35f);
    wheel.SetSuspensionDistance(0.2f);
    return wheel;
}

struct Rig {
    // Declared first because the members below are created from it while the rig is being
    // initialised; it is also destroyed after them.
    engine::testing::World w;
    engine::Object& ground = w.Create("Ground");
    TouchInput& throttle = w.Create("throttleButton").AddComponent<TouchInput>();
    TouchInput& reverse = w.Create("reverseButton").AddComponent<TouchInput>();
    TouchInput& left = w.Create("turnLeftButton").AddComponent<TouchInput>();
    TouchInput& right = w.Create("turnRightButton").AddComponent<TouchInput>();
    TouchInput& handbrake = w.Create("handbrakeButton").AddComponent<TouchInput>();
    engine::Object& carObj = w.Create("Car");

    Rig() {
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize({1000, 1, 1000});
        // The box is 1 high and centred at -0.5, so its top face lies at y 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        carObj.transform().SetPosition({0, 0.1f, 0});
        carObj.AddComponent<engine::Rigidbody>().SetMass(1000.0f);
        auto& body = carObj.AddComponent<engine::BoxCollider>();
        body.SetSize({1.8f, 1.0f, 4.2f});
        // The box spans y 0.4 to 1.4 in the car's space, which keeps it clear of the ground and
        // leaves the wheels to carry the car.
        body.SetCenter({0, 0.9f, 0});
    }
    // Builds the wheels, adds a controller of type T and wires everything by hand. It must be
    // called before the world is stepped, so that the controller's first frame already sees its
    // wheels and buttons.
    template <class T>
    T& Build() {
        auto& fl = Wheel(w, carObj, "FL", -0.8f, 1.35f);
        auto& fr = Wheel(w, carObj, "FR", 0.8f, 1.35f);
        auto& rl = Wheel(w, carObj, "RL", -0.8f, -1.35f);
        auto& rr = Wheel(w, carObj, "RR", 0.8f, -1.35f);
        auto& c = carObj.AddComponent<T>();
        c.frontLeftCollider = &fl;
        c.frontRightCollider = &fr;
        c.rearLeftCollider = &rl;
        c.rearRightCollider = &rr;
        c.throttleButton = &throttle;
        c.reverseButton = &reverse;
        c.turnLeftButton = &left;
        c.turnRightButton = &right;
        c.handbrakeButton = &handbrake;
        return c;
    }
    // Taken from the body rather than the controller, so it also holds when the controller does
    // not drive.
    float speed() { return engine::math::Magnitude(carObj.GetComponent<engine::Rigidbody>()->velocity()); }
};
}  // namespace

TEST(CarController, DefaultsTheNpcControllerRelies) {
    // Constructed without an object or a world: only the field defaults are read.
    CarController c;
    EXPECT_EQ(c.maxSteeringAngle, 27);
    EXPECT_EQ(c.accelerationMultiplier, 2);
    EXPECT_EQ(c.brakeForce, 350);
}

TEST(CarController, HeldButtonsDriveAndReleasingRollsToRest) {
    Rig r;
    auto& car = r.Build<CarController>();
    // Lets the first-frame step run and the car settle before a pedal is pressed.
    r.w.StepSeconds(1.0f);
    EXPECT_TRUE(car.carRigidbody) << "found on its own object";
    EXPECT_TRUE(car.IsInvoking("CarSpeedUI"));

    r.throttle.OnPointerDown();
    r.w.StepSeconds(4.0f);
    EXPECT_GT(car.carSpeed, 10.0f);
    EXPECT_GT(car.localVelocityZ, 2.0f);
    EXPECT_EQ(car.displayedSpeed, engine::math::RoundToInt(std::fabs(car.carSpeed))) << "refreshed by CarSpeedUI";

    r.throttle.OnPointerUp();
    r.w.StepSeconds(6.0f);
    EXPECT_LT(r.speed(), 0.3f);
    // Six seconds are enough to reach rest, where the repeating call cancels itself instead of
    // running on.
    EXPECT_FALSE(car.IsInvoking("DecelerateCar")) << "the slow-down ends itself at rest";
}

TEST(CarController, SteeringButtonsTurnTheFrontWheelsWithinTheLimit) {
    Rig r;
    auto& car = r.Build<CarController>();
    // Gives the controller its first frame before the button goes down.
    r.w.StepFrames(2);
    r.right.OnPointerDown();
    r.w.StepSeconds(1.0f);
    EXPECT_NEAR(car.steeringAxis, 1.0f, 1e-5f);
    // The axis runs up to 1 and scales the 27 degree limit, so full lock is 1 * 27 = 27.
    EXPECT_NEAR(car.frontLeftCollider->steerAngle(), 27.0f, 0.1f);
    r.right.OnPointerUp();
    r.w.StepSeconds(1.0f);
    // Compared exactly: the axis must come back to zero itself, not stop somewhere near it.
    EXPECT_EQ(car.steeringAxis, 0.0f);
    EXPECT_NEAR(car.frontRightCollider->steerAngle(), 0.0f, 0.1f);
}

TEST(CarController, DisablingCancelsOnlyItsOwnRepeatingCalls) {
    Rig r;
    auto& car = r.Build<CarController>();
    r.w.StepSeconds(1.0f);
    ASSERT_TRUE(car.IsInvoking("CarSpeedUI"));
    EXPECT_FALSE(car.IsInvoking("DecelerateCar")) << "nothing to slow down at rest";
    car.carRigidbody->SetVelocity({0, 0, 8});  // rolling, no pedal held: the slow-down runs
    // The call is started by the per-frame update once it sees a moving car with no pedal held,
    // hence a couple of frames.
    r.w.StepFrames(2);
    ASSERT_TRUE(car.IsInvoking("DecelerateCar"));
    car.SetEnabled(false);
    EXPECT_FALSE(car.IsInvoking("CarSpeedUI"));
    EXPECT_FALSE(car.IsInvoking("DecelerateCar"));
}

TEST(CarController, ReplacedStartKeepsSpeedAndWheelPosingButNoDriving) {
    Rig r;
    auto& car = r.Build<ReplacedStart>();
    auto& mesh = r.w.Create("FLmesh");
    car.frontLeftMesh = &mesh.transform();
    // Set by hand, because finding the body is part of the Start that this subclass replaces.
    car.carRigidbody = r.carObj.GetComponent<engine::Rigidbody>();
    r.throttle.OnPointerDown();  // held, but the replaced Start never set up the touch input
    r.w.StepSeconds(2.0f);
    EXPECT_LT(r.speed(), 0.3f);
    // The held throttle never reaches the wheels, so no torque is written, and the torque set
    // directly below is not overwritten either.
    EXPECT_EQ(car.frontLeftCollider->motorTorque(), 0.0f);
    EXPECT_FALSE(car.IsInvoking("CarSpeedUI"));

    // The subclass drives the wheels itself: the base still measures the speed and poses the meshes.
    for (auto* w : {&car.rearLeftCollider, &car.rearRightCollider}) (*w)->SetMotorTorque(300.0f);
    // The rear wheels now push with 300 each, and the speed field must rise although the base is
    // not driving.
    r.w.StepSeconds(2.0f);
    EXPECT_GT(car.carSpeed, 5.0f);
    engine::Vector3 p;
    engine::Quaternion q;
    car.frontLeftCollider->GetWorldPose(p, q);
    EXPECT_LT(engine::math::Distance(mesh.transform().position(), p), 1e-3f);

    car.SetEnabled(false);
    // Disabling cancels the base's calls by name, so a subclass that wants Tick to end has to
    // cancel it itself.
    EXPECT_TRUE(car.IsInvoking("Tick")) << "a subclass's own repeating call is not the base's to cancel";
}

TEST(TouchInput, HeldFromPointerDownToUpAndReleasedWhenHidden) {
    engine::testing::World w;
    auto& obj = w.Create("throttleButton");
    auto& b = obj.AddComponent<TouchInput>();
    b.OnPointerDown(engine::PointerEventData{});
    EXPECT_TRUE(b.buttonPressed);
    b.OnPointerUp(engine::PointerEventData{});
    EXPECT_FALSE(b.buttonPressed);
    b.OnPointerDown();
    // Hidden while held: no pointer-up follows here, so the button must clear its own state or the
    // pedal would stay down.
    obj.SetActive(false);
    EXPECT_FALSE(b.buttonPressed);
}

TEST(CarController, DestroyedButtonCountsAsReleased) {
    Rig r;
    auto& car = r.Build<CarController>();
    r.throttle.OnPointerDown();
    r.w.StepSeconds(2.0f);
    ASSERT_GT(car.carSpeed, 3.0f);
    // Destroyed while still pressed. From here on r.throttle refers to a dead component and must
    // not be used.
    engine::Destroy(r.throttle.object());
    r.w.StepSeconds(8.0f);
    // The controller's field reads as empty once its target is gone, which is how a lost button
    // comes to count as released.
    EXPECT_FALSE(car.throttleButton);
    EXPECT_LT(r.speed(), 0.3f) << "no pedal: the car slows to rest";
}
