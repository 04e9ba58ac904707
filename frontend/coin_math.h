// Coin arithmetic that saturates at the int range instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace coins {

inline int Saturate(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int Add(int a, int b) { return Saturate(static_cast<int64_t>(a) + b); }
inline int Sub(int a, int b) { return Saturate(static_cast<int64_t>(a) - b); }

}  // namespace coins
