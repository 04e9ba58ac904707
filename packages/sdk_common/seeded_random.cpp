/*
 * Draws repeatable numbers from a private 64-bit generator; SeedFor mixes the engine's seed with a
 * hash of the salt, so different salts give separate sequences.
 */
#include "packages/sdk_common/seeded_random.h"

#include "engine/core/engine.h"

namespace sdkcommon {

void SeededRandom::SeedFor(std::string_view salt) {
    uint64_t seed = 12345;
    if (auto* e = engine::Engine::currentOrNull()) seed = e->settings().seed;
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the salt
    for (unsigned char c : salt) h = (h ^ c) * 1099511628211ull;
    rng_.seed(seed ^ h);
}

// Keeps the top 53 bits, a double's precision, and scales by 2^-53, so 1.0 is never reached.
double SeededRandom::Value() { return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0); }

double SeededRandom::Range(double lo, double hi) { return hi < lo ? lo : lo + (hi - lo) * Value(); }

int SeededRandom::Index(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

}  // namespace sdkcommon
