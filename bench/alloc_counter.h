// A count of heap allocations (every operator new) for the benchmarks that link
// alloc_counter.cpp, which replaces the global allocation functions of that executable.
#pragma once

namespace bench {

// Allocations since the program started.
long HeapAllocations();

}  // namespace bench
