// Two-wheeler step cost: 100 pedal two-wheelers (BicycleVehicle with its companions, each on its
// own pedal bridge, ridden in figure eights from the pedals) beside 100 four-wheel demo cars
// driving loops round the blocks, each fleet in its own copy of the demo city, stepped through
// the engine (one 0.02 s physics step a frame). The benchmark's time is the two-wheelers' step;
// counters give each fleet's step and its cost per vehicle above an empty city's step, and the
// ratio of a two-wheeler's cost to a car's (the target is 1.5 or less).
#include "content/city.h"
#include "content/demo_car.h"
#include "content/demo_two_wheelers.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"
#include "vehicles/pelvark/bicycle_controls_example.h"
#include "vehicles/pelvark/bicycle_vehicle.h"
#include "vehicles/scooty_ui_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kFleet = 100;

engine::testing::WorldOptions StepPerFrame() {
    engine::testing::WorldOptions o;
    o.frameDt = kDt;
    return o;
}

content::CityOptions BenchCity() {
    content::CityOptions city;
    city.blockVolumes = false;    // the game keeps the volumes off the vehicles' layers
    city.buildingsPerBlock = 0;   // open blocks: the two-wheelers ride their eights there
    return city;
}

// A finger on the pedals: gas held below 6 m/s, right held for 4 s, then left for 4 s.
class PedalFinger : public engine::Behaviour {
public:
    engine::Ref<ScootyUIManager> pedals;
    engine::Ref<pelvark::BicycleVehicle> bike;
    float phase = 0.0f;

    void Update() override {
        ScootyUIManager* m = pedals.get();
        pelvark::BicycleVehicle* b = bike.get();
        if (!m || !b) return;
        const bool gas = b->currentSpeed() < 6.0f;
        if (gas != (m->vertical() > 0.0f)) gas ? m->GasPressed() : m->GasReleased();
        phase += engine::Time::deltaTime();
        const bool right = static_cast<int>(phase / 4.0f) % 2 == 0;
        if (right && m->horizontal() <= 0.0f) m->RightPressed();
        if (!right && m->horizontal() >= 0.0f) m->LeftPressed();
    }
};

struct Fleet {
    engine::testing::World w{StepPerFrame()};

    enum class Kind { Empty, TwoWheelers, Cars };

    explicit Fleet(Kind kind) {
        const content::CityOptions city = BenchCity();
        std::vector<engine::Ref<pelvark::BicycleControlsExample>> starts;
        w.Build([&](engine::Scene& s) {
            content::BuildCity(s, city);
            if (kind == Kind::TwoWheelers) {
                // A 10 x 10 grid over the open ground, 20 m apart: each eight stays within its cell.
                for (int i = 0; i < kFleet; ++i) {
                    const engine::Vector3 at(-90.0f + 20.0f * static_cast<float>(i % 10), 0.0f,
                                             -90.0f + 20.0f * static_cast<float>(i / 10));
                    ScootyUIManager& m = content::BuildScootyUIManager(s);
                    engine::Object& root = content::BuildPedalTwoWheeler(s, at, static_cast<float>(i * 37 % 360));
                    auto* bike = root.GetComponent<pelvark::BicycleVehicle>();
                    m.activeScooty = bike;
                    auto& finger = s.CreateObject("Finger").AddComponent<PedalFinger>();
                    finger.pedals = m;
                    finger.bike = bike;
                    finger.phase = static_cast<float>(i % 8);
                    starts.emplace_back(root.GetComponent<pelvark::BicycleControlsExample>());
                }
            } else if (kind == Kind::Cars) {
                for (int i = 0; i < kFleet; ++i) {
                    content::DemoCarOptions o;
                    o.city = city;
                    o.loopBlock = i % (city.blocksPerSide * city.blocksPerSide) + 1;
                    engine::Object& car = content::BuildDemoCar(s, o);
                    car.transform().SetPosition(car.transform().position() +
                                                car.transform().forward() * (static_cast<float>(i / 9) * 12.0f));
                }
            }
        });
        w.StepFrames(1);
        for (auto& c : starts)
            if (c) c->startEngine();
        w.StepSeconds(3.0f);  // up to speed before measuring
    }
    void Step() { w.StepFrames(1); }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_TwoWheelersBesideCars(benchmark::State& state) {
    Fleet empty(Fleet::Kind::Empty), bikes(Fleet::Kind::TwoWheelers), cars(Fleet::Kind::Cars);
    double emptyTotal = 0, bikeTotal = 0, carTotal = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bikes.Step();
        auto t1 = std::chrono::steady_clock::now();
        cars.Step();
        auto t2 = std::chrono::steady_clock::now();
        empty.Step();
        auto t3 = std::chrono::steady_clock::now();
        bikeTotal += Seconds(t0, t1);
        carTotal += Seconds(t1, t2);
        emptyTotal += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    const double perBike = (bikeTotal - emptyTotal) / n / kFleet * 1e6;
    const double perCar = (carTotal - emptyTotal) / n / kFleet * 1e6;
    state.counters["bikes_ms"] = bikeTotal / n * 1e3;
    state.counters["cars_ms"] = carTotal / n * 1e3;
    state.counters["empty_ms"] = emptyTotal / n * 1e3;
    state.counters["bike_us"] = perBike;
    state.counters["car_us"] = perCar;
    state.counters["bike_per_car"] = perCar > 0 ? perBike / perCar : 0;
}

}  // namespace

BENCHMARK(BM_TwoWheelersBesideCars)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {

// Each fleet alone, for profiling one of them.
void BM_FleetStep(benchmark::State& state) {
    Fleet fleet(static_cast<Fleet::Kind>(state.range(0)));
    for (auto _ : state) fleet.Step();
}

}  // namespace

BENCHMARK(BM_FleetStep)->ArgName("kind")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
