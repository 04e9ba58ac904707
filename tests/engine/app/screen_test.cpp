/*
 * Checks that the screen size is read straight from the settings and that the sleep timeout keeps
 * its last accepted value until the world restarts.
 */
#include "engine/app/screen.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::Screen;

TEST(Screen, SizeComesFromTheSettings) {
    engine::testing::World w;
    w.settings().screenWidth = 2400;
    w.settings().screenHeight = 1080;
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
}

TEST(Screen, SleepTimeoutKeepsWhatTheGameSetsUntilARestart) {
    engine::testing::World w;
    EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    Screen::SetSleepTimeout(30);
    EXPECT_EQ(Screen::sleepTimeout(), 30);
    // The value 30 stays in place, and this is the only call here that warns.
    Screen::SetSleepTimeout(-7);  // refused
    EXPECT_EQ(Screen::sleepTimeout(), 30);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 1);
    w.Restart();
    EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
}
