// GameManager: the free-car pick of the NPC drivers.
#include "gameplay/game_manager.h"

#include "engine/core/random.h"
#include "npc/car_occupy.h"

#include <vector>

engine::Object* GameManager::GetRandomFreeCar(const engine::Vector3& pos, float range) {
    static std::vector<engine::Object*> freeCars;  // reused: drivers search every second (main thread only)
    freeCars.clear();
    for (const ObjectRef& car : cars) {
        // A car hidden by the block activation (or otherwise inactive) is not there to be taken.
        if (!car || !car->activeInHierarchy()) continue;
        if (engine::math::Distance(car->transform().position(), pos) > range) continue;
        const CarOccupy* occupy = car->GetComponent<CarOccupy>();
        if (occupy && !occupy->isOccupied) freeCars.push_back(car.get());
    }
    if (freeCars.empty()) return nullptr;
    return freeCars[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(freeCars.size())))];
}
