/*
 * Builds the demo scooter in the city and lets it run with no input from the test: after 5 s it
 * must be over 5 m from its start and faster than 5 km/h, and after 15 s below 1 km/h with its
 * stop logged.
 */
#include "content/city.h"
#include "content/demo_scooter.h"
#include "engine/testing/world.h"
#include "packages/motorbike/motorbike_controller.h"

#include <gtest/gtest.h>

TEST(DemoScooter, RidesAwayAndStops) {
    engine::testing::World w;
    engine::Ref<engine::Object> scooter;
    engine::Vector3 start;
    w.Build([&](engine::Scene& s) {
        content::City city = content::BuildCity(s);
        start = city.playerSpawn + engine::Vector3(4.0f, 0.0f, 10.0f);
        scooter = content::BuildDemoScooter(s, start);
    });
    w.StepSeconds(5.0f);
    auto* bike = scooter->GetComponent<motorbike::MotorbikeController>();
    EXPECT_GT(bike->speedKmh(), 5.0f);
    EXPECT_GT(engine::math::Distance(scooter->transform().position(), start), 5.0f);
    w.StepSeconds(10.0f);
    EXPECT_LT(bike->speedKmh(), 1.0f);
    EXPECT_TRUE(w.log().Contains("DemoScooter stopped"));
}
