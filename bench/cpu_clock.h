// The calling thread's CPU time, for timings on a machine other work shares: a benchmark pinned to
// one core is not charged for the time that core spends on other processes.
#pragma once

#include <ctime>

namespace bench {

inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
