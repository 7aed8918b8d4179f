#include "models/grading.h"
#include "models/gradingsystemextensions.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vellora;

namespace {

using X = GradingSystemExtensions;

// A full school year of one course: 30 students; a final score with three categories (written,
// oral, tests with a sub-category of quizzes), 40 graded items in all, a third of them graded
// through a points key, and a few grades missing.
struct Course
{
    static constexpr int Students = 30;
    GradingKey key;
    std::vector<GradingCriteria> nodes;
    std::vector<std::vector<GradingRecord>> records; // per student, one per graded item (or none)

    Course()
    {
        key.id = 1;
        key.limits = QStringLiteral("42;34;26;18;10;0");
        key.maxPoints = 50;
        auto add = [this](int parent, bool category, int weight, bool keyed) {
            GradingCriteria node;
            node.id = static_cast<int>(nodes.size()) + 1;
            if (parent > 0)
                node.gradingcriteriaFK = parent;
            node.isCategory = category;
            node.weight = weight;
            if (keyed)
                node.gradingKeyFk = key.id;
            nodes.push_back(node);
            return node.id;
        };
        const int root = add(0, true, 1, false);
        const int written = add(root, true, 5, false);
        const int oral = add(root, true, 3, false);
        const int tests = add(root, true, 2, false);
        const int quizzes = add(tests, true, 1, false);
        for (int i = 0; i < 10; ++i)
            add(written, false, 1 + i % 2, i % 2 == 0);
        for (int i = 0; i < 14; ++i)
            add(oral, false, 1, false);
        for (int i = 0; i < 6; ++i)
            add(tests, false, 2, i % 3 == 0);
        for (int i = 0; i < 10; ++i)
            add(quizzes, false, 1, i % 2 == 1);
        records.resize(Students);
        for (int s = 0; s < Students; ++s) {
            records[s].resize(nodes.size());
            for (std::size_t n = 0; n < nodes.size(); ++n) {
                GradingRecord& record = records[s][n];
                record.gradingcriteriaFK = nodes[n].id;
                if (nodes[n].isCategory || (s + static_cast<int>(n)) % 11 == 0)
                    continue;
                if (nodes[n].gradingKeyFk)
                    record.Points = static_cast<float>((s * 7 + n * 3) % 51);
                else
                    record.grade = static_cast<int>((s + n) % 6);
            }
        }
    }

    std::vector<GradingNodeTriple> Triples(int student) const
    {
        std::vector<GradingNodeTriple> triples;
        triples.reserve(nodes.size());
        for (std::size_t n = 0; n < nodes.size(); ++n)
            triples.push_back({&nodes[n], &records[student][n], nodes[n].gradingKeyFk ? &key : nullptr});
        return triples;
    }
};

void GradeWholeCourse(benchmark::State& state)
{
    const Course course;
    const auto behavior = static_cast<GradeCalculationBehavior>(state.range(0));
    std::vector<std::vector<GradingNodeTriple>> triples;
    for (int s = 0; s < Course::Students; ++s)
        triples.push_back(course.Triples(s));
    for (auto _ : state) {
        for (int s = 0; s < Course::Students; ++s) {
            // Every category cell of the student's row, as the performance grid shows them.
            for (const GradingCriteria& node : course.nodes) {
                if (!node.isCategory)
                    continue;
                const double grade = X::GetCumulativeGrade(GradingSystemEnum::Germany1To6, node, true,
                                                           triples[s], behavior, 0, nullptr);
                benchmark::DoNotOptimize(X::GetDisplayGrade(GradingSystemEnum::Germany1To6, 0, grade));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Course::Students);
}
BENCHMARK(GradeWholeCourse)
    ->Arg(static_cast<int>(GradeCalculationBehavior::Exact))
    ->Arg(static_cast<int>(GradeCalculationBehavior::RoundGrade))
    ->Unit(benchmark::kMicrosecond);

void CalculateGrade(benchmark::State& state)
{
    double numerator = 17.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(X::CalculateGrade(GradingSystemEnum::Germany1To6,
                                                   GradeCalculationBehavior::Round10, 0, numerator, 7));
        numerator += 0.001;
    }
}
BENCHMARK(CalculateGrade);

void RoundToGrade(benchmark::State& state)
{
    double value = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(X::GetRoundedGrade(GradingSystemEnum::GermanyDecimal, 0, value));
        value = value >= 5.9 ? 1.0 : value + 0.013;
    }
}
BENCHMARK(RoundToGrade);

} // namespace

BENCHMARK_MAIN();
