// SeededRandom: an SDK stand-in's own random source, seeded from the engine's seed and the SDK's
// name, so that ad traffic never draws from (and never shifts) the game's engine::Random stream.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace sdkcommon {

class SeededRandom {
public:
    SeededRandom() = default;
    // Seeds from the current engine's seed (12345 without an engine) mixed with `salt`.
    void SeedFor(std::string_view salt);
    void Seed(uint64_t seed) { rng_.seed(seed); }
    // [0, 1)
    double Value();
    // [lo, hi]; hi < lo gives lo.
    double Range(double lo, double hi);
    bool Chance(double probability) { return probability > 0 && Value() < probability; }
    // [0, n); n <= 0 gives 0.
    int Index(int n);

private:
    std::mt19937_64 rng_{12345};
};

}  // namespace sdkcommon
