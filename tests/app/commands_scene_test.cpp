// The play-script checks and dumps that look at scene objects, driven like the runner drives them:
// the script parsed, the run watchers started, sampled after every frame, checks run by line.
#include "app/play_script.h"

#include "engine/core/scene.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace app {
std::string DumpScene(engine::Engine& engine);  // app/commands_scene.cpp
}

namespace {

using engine::Vector3;

constexpr float kSide = 60.0f;   // m, the block the car laps
constexpr float kSpeed = 10.0f;  // m/s: one lap in 24 s

// Where a car that laps a square block at kSpeed stands at `t` s of game time: it waits at its
// corner for the first 0.5 s, then drives.
Vector3 OnLap(double t) {
    float d = std::fmod(static_cast<float>(std::max(0.0, t - 0.5)) * kSpeed, 4.0f * kSide);
    const int leg = static_cast<int>(d / kSide);
    d -= static_cast<float>(leg) * kSide;
    switch (leg) {
        case 0: return {d, 0, 0};
        case 1: return {kSide, 0, d};
        case 2: return {kSide - d, 0, kSide};
        default: return {0, 0, kSide - d};
    }
}

struct ScriptRun {
    engine::testing::WorldOptions Options() {
        engine::testing::WorldOptions o;
        o.frameDt = 1.0f / 64.0f;
        return o;
    }
    engine::testing::World w{Options()};
    app::ParseResult script;
    engine::Ref<engine::Object> car;
    int failed = 0;

    explicit ScriptRun(const std::string& text) : script(app::ParseScript(text)) {
        EXPECT_TRUE(script.errors.empty()) << (script.errors.empty() ? "" : script.errors[0]);
        car = w.Create("LapCar");
        app::StartRunWatchers(script.lines);
    }
    double Now() { return w.engine().clock().time; }
    // Frames until `until` s of game time, the car lapping, sampled at the end of each frame.
    void PlayTo(double until) {
        while (Now() < until - 1e-9) {
            w.StepFrames(1);
            if (car) car->transform().SetPosition(OnLap(Now()));
            app::RunWatchersAfterFrame(w.engine());
        }
    }
    // Runs script line `index`; returns "" when it held, else the failure line that was logged.
    std::string Check(size_t index) {
        const app::ScriptLine& line = script.lines.at(index);
        bool quit = false;
        const int before = failed;
        app::ScriptContext ctx{w.engine(), line, failed, quit};
        app::Commands::Find(line.command)->run(ctx);
        if (failed == before) return "";
        return w.log().Lines().back().text;
    }
};

TEST(ExpectMoved, MeasuresThePathNotTheDisplacement) {
    ScriptRun r(R"(24.5 expect moved LapCar 230 24
24.5 expect moved LapCar 250 24
24.5 expect moved LapCar 115 12
)");
    r.PlayTo(24.5);
    ASSERT_LT(engine::math::Distance(r.car->transform().position(), OnLap(0.0)), 0.5f) << "back at its corner";
    EXPECT_EQ(r.Check(0), "") << "one lap: 240 m of path";
    const std::string short_ = r.Check(1);
    EXPECT_NE(short_.find("LapCar moved 240."), std::string::npos) << short_;
    EXPECT_NE(short_.find("script line 2"), std::string::npos) << short_;
    EXPECT_EQ(r.Check(2), "") << "half a lap in the last 12 s";
}

TEST(ExpectMoved, FailureCases) {
    struct Case {
        const char* name;
        const char* script;  // one check line
        double at;
        bool replaceAt10;    // the car is destroyed at 10 s and a new object takes its name
        const char* found;
    };
    const Case cases[] = {
        {"no object at the path", "20 expect moved Nobody 1 5", 20.0, false, "no object Nobody"},
        {"another object within the window", "15 expect moved LapCar 1 10", 15.0, true, "another object"},
        {"the new object, since it came", "15 expect moved LapCar 1 4", 15.0, true, nullptr},
        {"less game time recorded than asked for", "10 expect moved LapCar 1 30", 10.0, false, "only 9.98 s of LapCar recorded, 30 s wanted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun r(c.script);
        if (c.replaceAt10) {
            r.PlayTo(10.0);
            engine::Destroy(*r.car);
            r.w.StepFrames(1);
            r.car = r.w.Create("LapCar");
        }
        r.PlayTo(c.at);
        const std::string failure = r.Check(0);
        if (!c.found) {
            EXPECT_EQ(failure, "");
            continue;
        }
        EXPECT_NE(failure.find(c.found), std::string::npos) << "[" << failure << "]";
        EXPECT_NE(failure.find("script line 1"), std::string::npos) << failure;
    }
}

TEST(ExpectMoved, BadNumbersAreParseErrorsWithTheirLine) {
    const char* bad[] = {
        "5 expect moved LapCar -1 5", "5 expect moved LapCar 1 0",   "5 expect moved LapCar 1 -2",
        "5 expect moved LapCar nan 5", "5 expect moved LapCar 1 inf", "5 expect moved LapCar 1x 5",
        "5 expect moved LapCar 1",    "5 expect moved LapCar 1 2 3",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const app::ParseResult r = app::ParseScript(std::string("# first\n") + line + "\n");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].rfind("line 2:", 0), 0u) << r.errors[0];
    }
    EXPECT_TRUE(app::ParseScript("5 expect moved LapCar 0 0.5\n").errors.empty());
}

TEST(DumpScene, PositionsAndActivityInTheHierarchy) {
    engine::testing::World w;
    engine::Object& parent = w.Create("Holder");
    parent.transform().SetPosition({10.31f, 0.0f, -3.0f});
    engine::Object& child = w.Create("Lamp", &parent.transform());
    child.transform().SetLocalPosition({0.0f, 4.0f, 1.04f});
    parent.SetActive(false);
    const std::string dump = app::DumpScene(w.engine());
    EXPECT_NE(dump.find("Holder (inactive) [Untagged] (10.3, 0.0, -3.0) inactive in hierarchy"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Lamp [Untagged] (10.3, 4.0, -2.0) inactive in hierarchy"), std::string::npos) << dump;
    parent.SetActive(true);
    EXPECT_NE(app::DumpScene(w.engine()).find("Lamp [Untagged] (10.3, 4.0, -2.0) active"), std::string::npos);
}

}  // namespace
