#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace vellora::bench {

// The machine's one-minute load average as a counter beside the figure: the benchmarks run on
// shared machines, and a time means little without the load it was taken under.
inline void RecordMachineLoad(benchmark::State& state)
{
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load1"] = load[0];
    }
}

// The CPU time the calling thread has used, in milliseconds: beside a wall time it tells how long the
// window could not answer, whatever else the machine was doing.
inline double GuiThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace vellora::bench
