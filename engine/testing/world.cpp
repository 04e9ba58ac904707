#include "engine/testing/world.h"

#include "engine/core/static_state.h"

namespace engine::testing {

World::World(WorldOptions options) : options_(std::move(options)), utc_(options_.utcStart) {
    ResetStaticState();
    Log::ClearSinks();
    Log::SetLevel(LogLevel::Info);
    capture_ = std::make_shared<CaptureSink>();
    Log::AddSink(capture_);
    if (options_.echoLog) {
        console_ = std::make_shared<ConsoleSink>();
        Log::AddSink(console_);
    }
    Boot();
}

World::~World() {
    engine_.reset();
    ResetStaticState();
    Log::ClearSinks();
}

void World::Boot() {
    EngineSettings s;
    s.seed = options_.seed;
    s.frameDt = options_.frameDt;
    s.culture = options_.culture;
    s.prefsPath = options_.prefsPath;
    s.realtimeClock = [this] { return realtime_; };
    s.utcClock = [this] { return utc_; };
    engine_ = std::make_unique<Engine>(std::move(s));
    engine_->CreateTestScene();
}

void World::Restart() {
    EngineSettings keep = engine_->settings();
    engine_.reset();
    ResetStaticState();
    engine_ = std::make_unique<Engine>(std::move(keep));
    engine_->CreateTestScene();
}

Object& World::Create(const std::string& name, Transform* parent) {
    return engine_->activeScene().CreateObject(name, parent);
}

}  // namespace engine::testing
