#include "machineload.h"
#include "models/grading.h"
#include "models/gradingsystemextensions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace vellora;

namespace {

using X = GradingSystemExtensions;

// A course's grading tree with one points key, and every student's records, one per node; the
// benchmarks' courses build their trees on it.
struct GradedCourse
{
    static constexpr int Students = 30;
    GradingKey key;
    std::vector<GradingCriteria> nodes;
    std::vector<std::vector<GradingRecord>> records; // per student, one per graded item (or none)

    GradedCourse()
    {
        key.id = 1;
        key.limits = QStringLiteral("42;34;26;18;10;0");
        key.maxPoints = 50;
    }

    int Add(int parent, bool category, int weight, bool keyed)
    {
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
    }

    // Points or a grade on every item, but where student and node add up to a multiple of gap.
    void Grade(int gap)
    {
        records.resize(Students);
        for (int s = 0; s < Students; ++s) {
            records[s].resize(nodes.size());
            for (std::size_t n = 0; n < nodes.size(); ++n) {
                GradingRecord& record = records[s][n];
                record.gradingcriteriaFK = nodes[n].id;
                if (nodes[n].isCategory || (s + static_cast<int>(n)) % gap == 0)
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

// A full school year of one course: 30 students; a final score with three categories (written,
// oral, tests with a sub-category of quizzes), 40 graded items in all, a third of them graded
// through a points key, and a few grades missing.
struct Course : GradedCourse
{
    Course()
    {
        const int root = Add(0, true, 1, false);
        const int written = Add(root, true, 5, false);
        const int oral = Add(root, true, 3, false);
        const int tests = Add(root, true, 2, false);
        const int quizzes = Add(tests, true, 1, false);
        for (int i = 0; i < 10; ++i)
            Add(written, false, 1 + i % 2, i % 2 == 0);
        for (int i = 0; i < 14; ++i)
            Add(oral, false, 1, false);
        for (int i = 0; i < 6; ++i)
            Add(tests, false, 2, i % 3 == 0);
        for (int i = 0; i < 10; ++i)
            Add(quizzes, false, 1, i % 2 == 1);
        Grade(11);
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

// A course with a deep tree: 30 students; a final score over three categories, each with two
// sub-categories that hold two more each (22 categories on four levels), and four items under each
// of the deepest (48 items), a third of them graded through a points key, weights 1 to 3, a few
// grades missing.
struct DeepCourse : GradedCourse
{
    std::vector<std::vector<GradingNodeTriple>> triples;

    DeepCourse()
    {
        int item = 0;
        const int root = Add(0, true, 1, false);
        for (int a = 0; a < 3; ++a) {
            const int first = Add(root, true, 1 + a, false);
            for (int b = 0; b < 2; ++b) {
                const int second = Add(first, true, 2 - b, false);
                for (int c = 0; c < 2; ++c) {
                    const int third = Add(second, true, 1 + c, false);
                    for (int i = 0; i < 4; ++i, ++item)
                        Add(third, false, 1 + item % 3, item % 3 == 0);
                }
            }
        }
        Grade(13);
        for (int s = 0; s < Students; ++s)
            triples.push_back(Triples(s));
    }
};

// Every category cell of every student's row, as the performance grid computes them: the grade of
// the category's subtree and its display text.
void GradeDeepTree(benchmark::State& state)
{
    const DeepCourse course;
    const auto behavior = static_cast<GradeCalculationBehavior>(state.range(0));
    for (auto _ : state) {
        for (int s = 0; s < DeepCourse::Students; ++s) {
            for (const GradingCriteria& node : course.nodes) {
                if (!node.isCategory)
                    continue;
                const double grade = X::GetCumulativeGrade(GradingSystemEnum::Germany1To6, node, true,
                                                           course.triples[s], behavior, 0, nullptr);
                benchmark::DoNotOptimize(X::GetDisplayGrade(GradingSystemEnum::Germany1To6, 0, grade));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * DeepCourse::Students);
    bench::RecordMachineLoad(state);
}
BENCHMARK(GradeDeepTree)
    ->Arg(static_cast<int>(GradeCalculationBehavior::Exact))
    ->Arg(static_cast<int>(GradeCalculationBehavior::RoundGrade))
    ->Unit(benchmark::kMicrosecond);

// The floor of GradeDeepTree: the same cells and the same sums in plain doubles over a tree indexed
// once, the key's thresholds read once, the nearest grade found by a scan of the scale's values.
class PlainTree
{
public:
    explicit PlainTree(const DeepCourse& course)
        : m_course(course)
        , m_children(course.nodes.size())
    {
        for (std::size_t n = 0; n < course.nodes.size(); ++n) {
            if (course.nodes[n].gradingcriteriaFK)
                m_children[static_cast<std::size_t>(*course.nodes[n].gradingcriteriaFK - 1)].push_back(n);
        }
        for (const QString& limit : course.key.limits->split(u';'))
            m_thresholds.push_back(limit.toFloat());
        for (int i = 0; i < 6; ++i) {
            m_values.push_back(X::GetCalculatableValue(GradingSystemEnum::Germany1To6, i));
            m_display.push_back(X::GetDisplayValue(GradingSystemEnum::Germany1To6, i));
        }
    }

    double Grade(int student, std::size_t node, bool round) const
    {
        const GradingCriteria& criteria = m_course.nodes[node];
        const GradingRecord& record = m_course.records[static_cast<std::size_t>(student)][node];
        if (!criteria.isCategory) {
            if (criteria.gradingKeyFk) {
                if (!record.Points)
                    return X::NoGrade;
                const float reached = *record.Points;
                const auto count = static_cast<int>(m_thresholds.size());
                for (int i = 0; i < count; ++i) {
                    if (reached >= m_thresholds[static_cast<std::size_t>(i)])
                        return m_values[static_cast<std::size_t>(count - 1 - i)];
                }
                return X::NoGrade;
            }
            return record.grade ? m_values[static_cast<std::size_t>(*record.grade)] : X::NoGrade;
        }
        double sum = 0;
        double weights = 0;
        for (const std::size_t child : m_children[node]) {
            const double grade = Grade(student, child, round);
            if (X::IsNoGrade(grade))
                continue;
            sum += m_course.nodes[child].weight * grade;
            weights += m_course.nodes[child].weight;
        }
        if (!(weights > 0))
            return X::NoGrade;
        const double mean = sum / weights;
        return round ? m_values[Nearest(mean)] : mean;
    }

    QString Display(double grade) const
    {
        return X::IsNoGrade(grade) ? QString() : m_display[Nearest(grade)];
    }

private:
    std::size_t Nearest(double value) const
    {
        std::size_t best = 0;
        for (std::size_t i = 1; i < m_values.size(); ++i) {
            if (std::abs(m_values[i] - value) <= std::abs(m_values[best] - value))
                best = i;
        }
        return best;
    }

    const DeepCourse& m_course;
    std::vector<std::vector<std::size_t>> m_children;
    std::vector<float> m_thresholds;
    std::vector<double> m_values;
    std::vector<QString> m_display;
};

void GradeDeepTreeFloor(benchmark::State& state)
{
    const DeepCourse course;
    const bool round =
        static_cast<GradeCalculationBehavior>(state.range(0)) == GradeCalculationBehavior::RoundGrade;
    for (auto _ : state) {
        const PlainTree tree(course);
        for (int s = 0; s < DeepCourse::Students; ++s) {
            for (std::size_t n = 0; n < course.nodes.size(); ++n) {
                if (!course.nodes[n].isCategory)
                    continue;
                benchmark::DoNotOptimize(tree.Display(tree.Grade(s, n, round)));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * DeepCourse::Students);
    bench::RecordMachineLoad(state);
}
BENCHMARK(GradeDeepTreeFloor)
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
