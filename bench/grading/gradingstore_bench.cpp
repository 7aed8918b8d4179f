// Grading whole courses of the school-year database through the store: every student's tree built
// from the in-memory lists and calculated as the grade pages do.

#include "core/dataservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The school year, generated once per run (or copied from VELLORA_SCHOOLYEAR_DB), opened and loaded.
struct SchoolYear
{
    QTemporaryDir folder;
    test::FakeSettings settings;
    std::unique_ptr<DataService> store;

    SchoolYear()
    {
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        store = bench::OpenSchoolYear(folder.path(), settings);
    }
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

QList<Student> StudentsOf(const DataService& store, const Course& course)
{
    QSet<int> members;
    for (const CourseMembership& membership : *store.Tables().courseMemberships.Get()) {
        if (membership.courseFK == course.id) {
            members.insert(membership.studentFK);
        }
    }
    QList<Student> students;
    for (const Student& student : *store.Tables().students.Get()) {
        if (members.contains(student.id)) {
            students << student;
        }
    }
    return students;
}

// Every student's tree of the courses, built afresh and calculated; answers the trees graded.
int GradeCourses(GradingDataService& data, GradeCalculationService& calculation,
                 const QList<std::pair<Course, QList<Student>>>& courses)
{
    data.Invalidate();
    int trees = 0;
    for (const auto& [course, students] : courses) {
        for (const Student& student : students) {
            const auto tree = data.GetStudentGradingTree(course, student);
            tree->Root->Calculate([&](GradingCriteriaRecordAggregate& node) {
                calculation.CalculateRealGradeAndEnrich(GradingSystemEnum::Germany1To6, node);
            });
            benchmark::DoNotOptimize(tree->Root->DisplayGrade);
            ++trees;
        }
    }
    return trees;
}

void BM_GradeCourseOfSchoolYear(benchmark::State& state)
{
    SchoolYear& year = Year();
    year.settings.m_GradeCalculationBehavior = static_cast<int>(state.range(1));
    GradingDataService data(*year.store);
    GradeCalculationService calculation(year.settings);
    const auto courses = year.store->Tables().courses.Get();
    QList<std::pair<Course, QList<Student>>> graded;
    // One course, or (argument 0) every course of the year.
    for (const Course& course : *courses) {
        graded.append({course, StudentsOf(*year.store, course)});
        if (state.range(0) == 1) {
            break;
        }
    }
    int trees = 0;
    for (auto _ : state) {
        if (state.range(2) == 1) {
            // Cold: the look-ups over the in-memory lists are built again, as after a change.
            GradingDataService fresh(*year.store);
            trees = GradeCourses(fresh, calculation, graded);
        } else {
            trees = GradeCourses(data, calculation, graded);
        }
    }
    state.counters["students"] = trees;
    state.counters["courses"] = static_cast<double>(graded.size());
}
// Arguments: courses (1 = one, 0 = all), calculation mode (0 Exact, 6 RoundGrade), cold (1) or
// warm (0) look-ups.
BENCHMARK(BM_GradeCourseOfSchoolYear)
    ->Args({1, 0, 0})
    ->Args({1, 6, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
