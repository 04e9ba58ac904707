// The engine's seeded random source. Range(int, int) excludes the maximum; Range(float, float)
// includes both ends.
#pragma once

#include "engine/math/math.h"

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    uint64_t Next() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

// The current engine's random source.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static void InitState(uint64_t seed);
    static RandomSource& source();
};

}  // namespace engine
