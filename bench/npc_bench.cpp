// NPC benchmarks: the gameplay scene (the demo city grown with the crowd, the gameplay rig) with
// 50, 200 and 1000 NPCs (armed patrols, NPC drivers, park exercisers) and 20, 100 and 500 cars
// (half in traffic mode round their blocks, half parked for the drivers). One iteration is one
// engine frame of 1/60 s; probe services split it into physics (fixed steps: the cars' controllers
// and the physics step), ticks (updates, the brains' and exercisers' named ticks, routines) and
// navigation (the agents step), each also per NPC. The second argument turns the info log on (a
// sink that drops lines, so their formatting is counted) or filters it; the difference between
// the two runs is the cost of logging. BM_NpcTicks times one tick of every NPC of the same scene
// by itself, without the engine's per-frame bookkeeping: the NPC code's own cost per NPC.
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/gameplay_rig.h"
#include "engine/anim/anim_service.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

// Time stamps of the frame's phases, taken by services registered around the engine's own.
struct Stamps {
    Clock::time_point frameStart, fixedEnd, ticksEnd, navStart, navEnd;
};
Stamps g_stamps;

struct ProbeFirst : engine::Service {
    void OnFrameStart() override { g_stamps.frameStart = Clock::now(); }
    void OnInput() override { g_stamps.fixedEnd = Clock::now(); }
    void OnTweens() override { g_stamps.ticksEnd = Clock::now(); }
    void OnAgents() override { g_stamps.navStart = Clock::now(); }
};
struct ProbeAfterNav : engine::Service {
    void OnAgents() override { g_stamps.navEnd = Clock::now(); }
};

// Counts and drops every line: what a console or file sink costs beyond formatting is not ours.
struct DropSink : engine::LogSink {
    std::atomic<long> lines{0};
    void Write(engine::LogLevel, std::string_view) override { ++lines; }
};

std::vector<Vector3> Ring(const Vector3& c, float r) {
    return {c + Vector3(-r, 0, -r), c + Vector3(-r, 0, r), c + Vector3(r, 0, r), c + Vector3(r, 0, -r)};
}

struct Scene {
    engine::testing::World w;
    std::shared_ptr<DropSink> sink = std::make_shared<DropSink>();
    int npcs = 0;

    Scene(int npcCount, int carCount) {
        engine::Engine& e = w.engine();
        e.Get<ProbeFirst>();
        e.Get<engine::PhysicsWorld>();
        e.Get<engine::NavigationService>();
        e.Get<ProbeAfterNav>();
        e.Get<engine::AnimService>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(sink);
        engine::Log::SetLevel(engine::LogLevel::Warning);  // quiet while building

        // About six NPCs per block: the city grows with the crowd.
        content::CityOptions city;
        city.blocksPerSide = std::max(3, static_cast<int>(std::ceil(std::sqrt(npcCount / 6.0))));
        const int blocks = city.blocksPerSide * city.blocksPerSide;
        w.Build([&](engine::Scene& s) {
            const content::City c = content::BuildCity(s, city);
            content::GameplayRig rig = content::BuildGameplayRig(s, {.spawn = c.playerSpawn, .ground = false});
            AddCars(s, *rig.gm, city, blocks, carCount);
            AddNpcs(s, city, blocks, npcCount);
        });
        npcs = npcCount;
        w.StepSeconds(3.0f);  // started, baked, ticks spread over their intervals
    }

    static void AddCars(engine::Scene& s, GameManager& gm, const content::CityOptions& city, int blocks, int count) {
        for (int i = 0; i < count; ++i) {
            const int block = i / 2 % blocks + 1;
            const int round = i / (2 * blocks);
            const Vector3 c = content::BlockCenter(city, block);
            const std::vector<Vector3> loop = content::BlockLoop(city, block);
            content::NpcCarOptions o;
            o.name = "Car" + std::to_string(i);
            o.carIndex = false;
            if (i % 2 == 0) {  // traffic: round its block, spaced along the west side
                o.traffic = true;
                o.position = loop[0] + Vector3(0, 0, 10.0f + 15.0f * static_cast<float>(round));
                o.route = {loop[1], loop[2], loop[3], loop[0]};
            } else {  // parked on the sidewalk along the south side, for the drivers
                o.position = Vector3(c.x - 20.0f + 8.0f * static_cast<float>(round % 6), 0, c.z - 28.0f);
                o.heading = 270.0f;
                o.route = {loop[3], loop[0], loop[1], loop[2]};
            }
            gm.cars.emplace_back(content::BuildNpcCar(s, o));
        }
    }

    static void AddNpcs(engine::Scene& s, const content::CityOptions& city, int blocks, int count) {
        for (int i = 0; i < count; ++i) {
            const int block = i % blocks + 1;
            const int k = i / blocks;
            const Vector3 c = content::BlockCenter(city, block);
            content::NpcOptions o;
            o.name = "Npc" + std::to_string(i);
            o.route = Ring(c, 25.0f + 0.5f * static_cast<float>(k % 4));
            o.position = o.route[static_cast<size_t>(k % 4)] + Vector3(0.7f * static_cast<float>(k / 4), 0, 0);
            switch (i % 4) {
                case 0:
                case 1:  // armed patrols
                    o.armed = true;
                    o.followLoop = i % 8 == 1;
                    break;
                case 2:  // drivers
                    o.driver = true;
                    o.canShoot = false;
                    break;
                default:  // park exercisers, every other one on the spot
                    o.kind = content::NpcKind::Exerciser;
                    o.exercise = k % 2 == 0;
                    break;
            }
            content::BuildNpc(s, o);
        }
    }
};

void BM_NpcFrame(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const int cars = static_cast<int>(state.range(1));
    const bool logging = state.range(2) != 0;
    Scene scene(npcs, cars);
    engine::Log::SetLevel(logging ? engine::LogLevel::Info : engine::LogLevel::Warning);
    const long linesBefore = scene.sink->lines;
    double physics = 0, ticks = 0, nav = 0;
    auto us = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    for (auto _ : state) {
        scene.w.StepFrames(1, 1.0f / 60.0f);
        physics += us(g_stamps.frameStart, g_stamps.fixedEnd);
        ticks += us(g_stamps.fixedEnd, g_stamps.ticksEnd);
        nav += us(g_stamps.navStart, g_stamps.navEnd);
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    const double frames = static_cast<double>(state.iterations());
    state.counters["physics_us"] = physics / frames;
    state.counters["ticks_us"] = ticks / frames;
    state.counters["nav_us"] = nav / frames;
    state.counters["ticks_us_per_npc"] = ticks / frames / npcs;
    state.counters["nav_us_per_npc"] = nav / frames / npcs;
    state.counters["physics_us_per_car"] = physics / frames / std::max(cars, 1);
    state.counters["log_lines_per_frame"] = static_cast<double>(scene.sink->lines - linesBefore) / frames;
    state.counters["agents"] = scene.w.engine().Get<engine::NavigationService>().activeAgentCount();
    state.SetLabel(logging ? "info log on" : "info log filtered");
}
BENCHMARK(BM_NpcFrame)
    ->Args({50, 20, 1})
    ->Args({50, 20, 0})
    ->Args({200, 100, 1})
    ->Args({200, 100, 0})
    ->Args({1000, 500, 1})
    ->Args({1000, 500, 0})
    ->Unit(benchmark::kMillisecond);

void BM_NpcTicks(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const bool logging = state.range(2) != 0;
    Scene scene(npcs, static_cast<int>(state.range(1)));
    std::vector<NPC_AI*> brains = engine::FindObjectsOfType<NPC_AI>();
    std::vector<ParkPedExersing*> peds = engine::FindObjectsOfType<ParkPedExersing>();
    engine::Log::SetLevel(logging ? engine::LogLevel::Info : engine::LogLevel::Warning);
    for (auto _ : state) {
        for (NPC_AI* b : brains) b->Tick();
        for (ParkPedExersing* p : peds) p->Tick();
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    const double ticks = static_cast<double>(state.iterations()) * static_cast<double>(brains.size() + peds.size());
    // Seconds per NPC tick (printed with an SI prefix: 300n is 300 ns).
    state.counters["s_per_npc_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(logging ? "info log on" : "info log filtered");
}
BENCHMARK(BM_NpcTicks)
    ->Args({50, 20, 1})
    ->Args({50, 20, 0})
    ->Args({200, 100, 1})
    ->Args({200, 100, 0})
    ->Args({1000, 500, 1})
    ->Args({1000, 500, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
