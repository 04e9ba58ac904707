// ArrayExtensions::SafeGet: a bounds-checked read of an array entry. An index outside the array
// (or a missing array) gives the type's default value: an empty handle for references, zero for
// numbers. Used by the wheel operations of the traffic car.
#pragma once

#include <cstddef>
#include <vector>

namespace ArrayExtensions {

template <class T>
T SafeGet(const std::vector<T>& arr, int i) {
    if (i < 0 || static_cast<size_t>(i) >= arr.size()) return T{};
    return arr[static_cast<size_t>(i)];
}

// The same for an array that may be missing altogether.
template <class T>
T SafeGet(const std::vector<T>* arr, int i) {
    if (!arr) return T{};
    return SafeGet(*arr, i);
}

}  // namespace ArrayExtensions
