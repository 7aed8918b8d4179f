/*
 * Times the reading of the program's texts: through an accessor, by key, with placeholders filled,
 * and the building of one whole language map. The current language is shared state, so the
 * benchmarks that read a text set it before their loop instead of relying on what ran earlier.
 */
#include "localization/localizedstrings.h"
#include "localization/resources.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Views and view models read texts constantly; a read must stay a table access.
void ReadThroughAccessor(benchmark::State& state)
{
    vellora::LocalizedStrings::SetLanguage(state.range(0) != 0 ? u"de"_s : u"en"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(vellora::Resources::DeleteCourseMessage());
}
// Argument 0 measures English, 1 German.
BENCHMARK(ReadThroughAccessor)->Arg(0)->Arg(1);

void LookUpByKey(benchmark::State& state)
{
    vellora::LocalizedStrings::SetLanguage(state.range(0) != 0 ? u"de"_s : u"en"_s);
    const QString key = u"HintBoxNoAgendaHeader"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(vellora::LocalizedStrings::Lookup(key));
}
BENCHMARK(LookUpByKey)->Arg(0)->Arg(1);

void FillPlaceholders(benchmark::State& state)
{
    vellora::LocalizedStrings::SetLanguage(u"en"_s);
    // Fetched once before the loop, so only the filling in of the two numbers is timed.
    const QString text = vellora::Resources::GradeStudentSelection();
    for (auto _ : state)
        benchmark::DoNotOptimize(vellora::Resources::Format(text, 12, 25));
}
BENCHMARK(FillPlaceholders);

void BuildOneMap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vellora::ResourcesInstance::GetResourceDictionary_de());
}
BENCHMARK(BuildOneMap);

} // namespace

BENCHMARK_MAIN();
