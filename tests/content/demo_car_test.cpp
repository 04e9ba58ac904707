// The demo car drives its loop round a block of the demo city, upright and on the road.
#include "content/city.h"
#include "content/demo_car.h"

#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(DemoCar, DrivesLapsRoundItsBlock) {
    engine::testing::World w;
    content::CityOptions city;
    content::BuildCity(w.scene(), city);
    content::DemoCarOptions o;
    o.city = city;
    Object& car = content::BuildDemoCar(w.scene(), o);
    auto* driver = car.GetComponent<content::DemoCarDriver>();
    ASSERT_NE(driver, nullptr);
    std::vector<Vector3> loop = content::BlockLoop(city, o.loopBlock);
    float lowest = 1e9f, highest = -1e9f, maxOff = 0;
    for (int i = 0; i < 60 * 90 && driver->laps() < 2; ++i) {
        w.StepFrames(1);
        Vector3 p = car.transform().position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        EXPECT_GT(car.transform().up().y, 0.9f);
        // Never far from the loop's square.
        Vector3 c = content::BlockCenter(city, o.loopBlock);
        float off = std::fabs(std::max(std::fabs(p.x - c.x), std::fabs(p.z - c.z)) - 33.0f);
        maxOff = std::max(maxOff, off);
    }
    EXPECT_EQ(driver->laps(), 2);
    EXPECT_EQ(w.log().Count("DemoCar lap "), 2);
    EXPECT_TRUE(w.log().Contains("DemoCar lap 1"));
    EXPECT_EQ(w.log().Count("DemoCar turns at corner "), 8);
    EXPECT_LT(maxOff, 5.0f);  // stays on its 12 m road
    EXPECT_GT(lowest, -0.1f);
    EXPECT_LT(highest, 0.2f);
}
