#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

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

} // namespace vellora::bench
