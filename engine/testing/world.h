// The World test fixture: a fresh engine with a seeded random source, log capture, in-memory
// preferences, injectable clocks and culture, and the reset of static state.
//
//   engine::testing::World w;
//   auto& obj = w.Create("Player");
//   auto& c = obj.AddComponent<MyComponent>();
//   w.StepFrames(2);
//   EXPECT_TRUE(w.log().Contains("ready"));
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine::testing {

struct WorldOptions {
    uint64_t seed = 12345;
    float frameDt = 1.0f / 60.0f;
    std::string culture = "en-US";
    // Empty: a named in-memory image of this World (":memory:world-N"), so Restart keeps what was
    // saved and a new World starts empty. A file path uses that file.
    std::string prefsPath;
    double utcStart = 1'767'225'600.0;  // 2026-01-01 00:00:00 UTC
    bool echoLog = false;               // also print the log to the console
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() { return *engine_; }
    EngineSettings& settings() { return engine_->mutableSettings(); }
    CaptureSink& log() { return *capture_; }

    // A root object in the active scene (or a child of parent).
    Object& Create(const std::string& name, Transform* parent = nullptr);
    Scene& scene() { return engine_->activeScene(); }
    // Builds objects as a scene builder does: creation and enable steps run when fn returns, in
    // scene order, after every field is set.
    template <class F>
    void Build(F&& fn) {
        engine_->BeginConstruction();
        fn(engine_->activeScene());
        engine_->EndConstruction(nullptr);
    }

    void StepFrames(int n = 1, float dt = -1.0f) { engine_->StepFrames(n, dt); }
    void StepSeconds(float seconds, float dt = -1.0f) { engine_->StepSeconds(seconds, dt); }
    void StepRealSeconds(float seconds, float dt = -1.0f) { engine_->StepRealSeconds(seconds, dt); }

    // The injected clocks: real monotonic seconds and UTC Unix seconds.
    // Atomic: the freeze watchdog's thread reads this clock while the test moves it.
    void AdvanceRealtime(double seconds) { realtime_.store(realtime_.load() + seconds); }
    void SetUtc(double unixSeconds) { utc_ = unixSeconds; }
    void AdvanceUtc(double seconds) { utc_ += seconds; }
    double utc() const { return utc_; }

    // A simulated restart: shuts the engine down cleanly (prefs are saved), resets static state
    // and starts a fresh engine with the same settings and preference file.
    void Restart();
    // The same after the process was killed: no service shutdown step, so only what was saved
    // before (explicit saves, saves on pause) survives.
    void RestartAfterKill();

private:
    void Boot();
    void Relaunch(bool clean);
    WorldOptions options_;
    std::shared_ptr<CaptureSink> capture_;
    std::shared_ptr<ConsoleSink> console_;
    std::unique_ptr<Engine> engine_;
    std::atomic<double> realtime_{0};
    double utc_ = 0;
};

}  // namespace engine::testing
