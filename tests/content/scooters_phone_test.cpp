// The world scooters of block 5 and the scooter and phone parts of the gameplay rig, as the
// gameplay scene builds them: a parked world scooter mounted and ridden on its wheels.
#include "content/city.h"
#include "content/gameplay_rig.h"
#include "content/scooters_phone.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "packages/motorbike/motorbike_controller.h"
#include "packages/touch_controls/touch_input.h"
#include "vehicles/pelvark/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;

TEST(WorldScooters, ParkedOnBlock5AndRiddenAwayOnTheirWheels) {
    engine::testing::World w;
    content::City city;
    content::GameplayRig rig;
    content::WorldScooters scooters;
    w.Build([&](engine::Scene& s) {
        city = content::BuildCity(s);
        content::RigOptions o;
        o.spawn = city.playerSpawn;
        // The city is already there to stand on, so the rig is asked for no ground.
        o.ground = false;
        rig = content::BuildGameplayRig(s, o);
        // The order is fixed by what each call needs: the rig takes the city's spawn point, and
        // the scooters take the rig's game manager.
        scooters = content::AddWorldScooters(s, *rig.gm, city.playerSpawn);
    });
    ASSERT_EQ(scooters.scooters.size(), 2u);
    int flagged = 0;
    for (const auto& s : scooters.scooters) {
        const Vector3 p = s->transform().position();
        // Block 5 is the middle of the 3 x 3 city, so its ground lies around the origin.
        EXPECT_TRUE(std::fabs(p.x) < 30.0f && std::fabs(p.z) < 30.0f) << s->name << " stands in block 5";
        flagged += s->GetComponent<motorbike::MotorbikeController>()->isFirstScooty ? 1 : 0;
    }
    EXPECT_EQ(flagged, 1);
    auto* orbit = scooters.orbitRig->GetComponent<pelvark::CameraController>();
    // The target is found by position, the seventh child of the second scooter; a child inserted
    // before it would shift the index.
    EXPECT_EQ(orbit->target.get(), scooters.scooters.back()->transform().GetChild(6));

    w.StepSeconds(2.5f);
    const engine::Ref<engine::Object> scooter = scooters.scooters.front();
    auto* bike = scooter->GetComponent<motorbike::MotorbikeController>();
    EXPECT_TRUE(scooter->GetComponent<engine::Rigidbody>()->isKinematic()) << "parked 2 s after its first frame";
    // Parking switches off the controller as well as freezing the body, so the ride below needs
    // both undone.
    EXPECT_FALSE(bike->enabled());

    // The manager is handed the trigger child, yet currentScooty has to become the scooter itself.
    rig.gm->EnterScooty(scooter->transform().Find("ScootyTrigger")->object());
    ASSERT_TRUE(rig.gm->currentScooty == scooter);
    const Vector3 start = scooter->transform().position();
    touchcontrols::TouchInput::SetAxis("Vertical", 1.0f);
    w.StepSeconds(3.0f);
    EXPECT_GT(bike->speedKmh(), 5.0f);
    EXPECT_GT(engine::math::Distance(scooter->transform().position(), start), 5.0f);
    // The axis keeps its value until set again, so the throttle is released before braking.
    touchcontrols::TouchInput::SetAxis("Vertical", 0.0f);
    touchcontrols::TouchInput::SetButton("Brake", true);
    w.StepSeconds(5.0f);
    EXPECT_LT(std::fabs(bike->speedKmh()), 1.0f);
    // The y of the up vector is the cosine of the tilt, so 0.01 allows about 8 degrees.
    EXPECT_LT(std::fabs(scooter->transform().up().y - 1.0f), 0.01f) << "upright";
}
