/*
 * Builds a world with one object, steps three frames and expects the frame counter to read 3.
 */
#include "engine/testing/world.h"

#include <gtest/gtest.h>

TEST(Smoke, BuildsAndSteps) {
    engine::testing::World w;
    w.Create("a");
    w.StepFrames(3);
    EXPECT_EQ(w.engine().clock().frame, 3u);
}
