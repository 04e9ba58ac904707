/*
 * Starts an engine for a test, replaces it on a simulated restart and takes it down at the end.
 * Static state and log sinks are reset before Boot creates the engine, so the capture sink also
 * gets what start-up logs. The log capture and both clocks belong to the World, so they carry on
 * across a restart.
 */
#include "engine/testing/world.h"

#include "engine/core/static_state.h"

#include <fmt/format.h>

namespace engine::testing {

namespace {
// Names the in-memory preference image of each World of this process.
int g_worldCount = 0;
}  // namespace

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
    s.prefsPath = options_.prefsPath.empty() ? fmt::format(":memory:world-{}", ++g_worldCount) : options_.prefsPath;
    // The engine reads the World's own clock members through `this`, so advancing them needs no
    // call into the engine.
    s.realtimeClock = [this] { return realtime_.load(); };
    s.utcClock = [this] { return utc_; };
    engine_ = std::make_unique<Engine>(std::move(s));
    engine_->CreateTestScene();
}

void World::Restart() { Relaunch(true); }
void World::RestartAfterKill() { Relaunch(false); }

void World::Relaunch(bool clean) {
    // Copied before the engine goes: it holds the preference path, so the new engine opens the
    // same image instead of a newly numbered one.
    EngineSettings keep = engine_->settings();
    if (!clean) engine_->Kill();
    engine_.reset();
    ResetStaticState();
    engine_ = std::make_unique<Engine>(std::move(keep));
    engine_->CreateTestScene();
}

Object& World::Create(const std::string& name, Transform* parent) {
    return engine_->activeScene().CreateObject(name, parent);
}

}  // namespace engine::testing
