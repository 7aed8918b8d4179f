// The entry of the benchmarks that need Qt's event loop (coroutines, workers resuming on it),
// reading the time zone once as the program does.
#include "platform/localtimezone.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    vellora::ReadLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
