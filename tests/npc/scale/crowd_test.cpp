// The crowd of the scale runs (200 NPCs, 100 cars, a 6 x 6 city) played for 300 s of game time:
// the cars keep driving (the NPC car controller gives way instead of standing for good), the
// drivers do not chase a car for ever, and every reservation is held by a driver that walks to or
// sits in its car. Not timed: the counts are what is checked.
#include "content/city.h"
#include "content/demo_npcs.h"
#include "content/gameplay_rig.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/car_occupy.h"
#include "npc/npc_ai.h"
#include "npc/npc_car_controller.h"
#include "npc/npc_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

struct Track {
    std::vector<std::pair<double, Vector3>> samples;  // game time, position
    // Path length since `from`.
    float PathSince(double from) const {
        float length = 0.0f;
        for (size_t i = 1; i < samples.size(); ++i)
            if (samples[i - 1].first >= from) length += engine::math::Distance(samples[i - 1].second, samples[i].second);
        return length;
    }
};

TEST(Crowd, CarsKeepDrivingAndDriversKeepNoStaleReservations) {
    constexpr int kNpcs = 200, kCars = 100;
    constexpr double kRun = 300.0, kLastMinute = kRun - 60.0, kSample = 0.5;
    engine::testing::WorldOptions options;
    options.frameDt = 1.0f / 30.0f;
    engine::testing::World w(options);
    engine::Log::SetLevel(engine::LogLevel::Warning);  // the drivers' info lines are not what is tested
    const content::CityOptions city = content::CrowdCity(kNpcs);
    content::Crowd crowd;
    float groundHalf = 0.0f;
    w.Build([&](engine::Scene& s) {
        const content::City c = content::BuildCity(s, city);
        groundHalf = c.halfSize;
        content::GameplayRig rig = content::BuildGameplayRig(s, {.spawn = c.playerSpawn, .ground = false});
        crowd = content::AddNpcCrowd(s, *rig.gm, city, kNpcs, kCars);
    });
    ASSERT_EQ(crowd.trafficCars.size() + crowd.parkedCars.size(), static_cast<size_t>(kCars));

    std::vector<engine::Ref<engine::Object>> cars = crowd.trafficCars;
    cars.insert(cars.end(), crowd.parkedCars.begin(), crowd.parkedCars.end());
    std::map<const engine::Object*, Track> tracks;
    std::map<const engine::Object*, double> seatedSince;  // NPC-driven cars: since when, without a break
    int staleReservations = 0, overdueWalks = 0;
    std::string firstFault;

    for (double t = kSample; t <= kRun + 1e-9; t += kSample) {
        w.StepSeconds(static_cast<float>(kSample));
        const double now = w.engine().clock().time;
        for (const auto& car : cars) {
            ASSERT_TRUE(car);
            tracks[car.get()].samples.emplace_back(now, car->transform().position());
            const CarOccupy* occupy = car->GetComponent<CarOccupy>();
            if (!occupy->isOccupied) {
                seatedSince.erase(car.get());
                continue;
            }
            const NPC_Driver* d = occupy->currentUser ? occupy->currentUser->GetComponent<NPC_Driver>() : nullptr;
            const bool walking = d && d->GetCarCandidate() == car.get() && !d->GetCurrentCar();
            const bool seated = d && d->GetCurrentCar() == car.get();
            if (!walking && !seated) {
                ++staleReservations;
                if (firstFault.empty()) firstFault = car->name + " held at " + std::to_string(now);
            }
            if (seated) seatedSince.try_emplace(car.get(), now);
            else seatedSince.erase(car.get());
        }
        for (const auto& brain : crowd.drivers) {
            const NPC_Driver* d = brain->driver.get();
            // The give-up is judged at the driver's own tick (every 2 s).
            if (d && d->GetCarCandidate() && !d->GetCurrentCar() && now - d->reservedAt() > 30.0 + 2.0 + kSample)
                ++overdueWalks;
        }
    }

    // No car is shoved off the city: a parked car rammed by traffic that runs wide at a corner
    // rolls on unbraked and drops off the ground's edge.
    std::string leftTheCity;
    for (const auto& car : cars) {
        for (const auto& [at, p] : tracks[car.get()].samples) {
            if (p.y > -1.0f && std::fabs(p.x) <= groundHalf && std::fabs(p.z) <= groundHalf) continue;
            leftTheCity += car->name + " at " + std::to_string(at) + " s; ";
            break;
        }
    }
    EXPECT_EQ(leftTheCity, "");

    int npcDriven = 0, npcDrivenMoving = 0, trafficMoving = 0;
    for (const auto& car : cars) {
        const bool moved = tracks[car.get()].PathSince(kLastMinute) >= 20.0f;
        if (car->GetComponent<NPCCarController>()->isTraffic) {
            trafficMoving += moved;
            continue;
        }
        auto seated = seatedSince.find(car.get());
        if (seated == seatedSince.end() || seated->second > kLastMinute) continue;
        ++npcDriven;
        npcDrivenMoving += moved;
    }
    EXPECT_EQ(staleReservations, 0) << firstFault;
    EXPECT_EQ(overdueWalks, 0);
    EXPECT_GE(npcDriven, 15) << "cars taken by NPCs and driven through the last minute";
    EXPECT_GE(npcDrivenMoving * 4, npcDriven * 3) << npcDrivenMoving << " of " << npcDriven << " NPC-driven cars moved";
    EXPECT_GE(trafficMoving, 40) << "of " << crowd.trafficCars.size() << " traffic-mode cars";
}

}  // namespace
