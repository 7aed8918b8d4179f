// The query services on a school year of data: the first call builds an answer from the in-memory
// lists, the second one takes it from the cache.
#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/dataservice.h"
#include "core/scheduledataservice.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

// The school year of the store's generator (30 classes of 25 students, four lessons a week for 40
// weeks, an attendance row for every student in every lesson), generated once per run or taken from
// VELLORA_SCHOOLYEAR_DB, opened and loaded into memory.
struct SchoolYear
{
    // The database must lie under the name "db" in the directory before the store is opened on
    // that directory. The course is then picked from the loaded lists, and the student from the
    // course's first membership, so that the two belong together.
    SchoolYear()
    {
        bench::PrepareSchoolYear(dir.filePath(u"db"_s));
        service = bench::OpenSchoolYear(dir.path(), settings);
        const MemoryTables& tables = service->Tables();
        // A fixed position keeps the benchmarks on the same course. It needs at least four current
        // courses.
        course = tables.currentCourses.Get()->at(3);
        for (const CourseMembership& membership : *tables.courseMemberships.Get()) {
            if (membership.courseFK == course.id) {
                for (const Student& candidate : *tables.students.Get()) {
                    if (candidate.id == membership.studentFK) {
                        student = candidate;
                    }
                }
                break;
            }
        }
    }

    // Members are destroyed in reverse order: the store goes first, then the settings it was
    // opened with, and the directory holding its database last.
    QTemporaryDir dir;
    test::FakeSettings settings;
    std::unique_ptr<DataService> service;
    Course course;
    Student student;
};

SchoolYear& Year()
{
    // Built on the first call and shared by all benchmarks after that.
    static SchoolYear year;
    return year;
}

// Each run makes its own service over the shared store, so no cached answer carries over from
// another benchmark. Argument 0 empties the cache before every pass and times the rebuilding, with
// the emptying included; argument 1 leaves it filled.
void BM_AttendanceSums(benchmark::State& state)
{
    AttendancesDataService service(*Year().service);
    const bool cached = state.range(0) == 1;
    const Course course = Year().course;
    StudentCourseAggregate student;
    student.Student = Year().student;
    // Fills the cache before timing, so with argument 1 even the first timed pass finds its answer
    // there.
    service.GetStudentAttendanceSumAggregate(course, student);
    for (auto _ : state) {
        if (!cached) {
            service.Invalidate();
        }
        benchmark::DoNotOptimize(service.GetStudentAttendanceSumAggregate(course, student));
    }
}
// The argument shows in the report's names: second:0 is the rebuilt answer, second:1 the cached
// one.
BENCHMARK(BM_AttendanceSums)->ArgName("second")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NoteworthyLessons(benchmark::State& state)
{
    AttendancesDataService service(*Year().service);
    const bool cached = state.range(0) == 1;
    const Course course = Year().course;
    const Student student = Year().student;
    service.GetNoteworthyStudentLessonsAggregate(course, student);
    for (auto _ : state) {
        if (!cached) {
            service.Invalidate();
        }
        benchmark::DoNotOptimize(service.GetNoteworthyStudentLessonsAggregate(course, student));
    }
}
BENCHMARK(BM_NoteworthyLessons)->ArgName("second")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CourseTree(benchmark::State& state)
{
    CourseDataService service(*Year().service);
    const bool cached = state.range(0) == 1;
    service.GetCourseTree();
    for (auto _ : state) {
        if (!cached) {
            // Clearing belongs inside the loop, because the call below fills the cache again on
            // each pass.
            service.ClearCourseTree();
        }
        benchmark::DoNotOptimize(service.GetCourseTree());
    }
}
BENCHMARK(BM_CourseTree)->ArgName("second")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AllStudents(benchmark::State& state)
{
    // Declared before the membership service, which is given a reference to it, and so destroyed
    // after it.
    CourseDataService courses(*Year().service);
    CourseMembershipDataService service(*Year().service, courses);
    const bool cached = state.range(0) == 1;
    service.GetAllStudents();
    for (auto _ : state) {
        if (!cached) {
            // The membership service works on top of the course service, so the course service's
            // trees are dropped as well. Otherwise a pass meant to start from nothing could find
            // part of its work already done.
            service.ClearStudentCourses();
            courses.ClearCourseTree();
            courses.ClearStudentCourseTrees();
        }
        benchmark::DoNotOptimize(service.GetAllStudents());
    }
}
BENCHMARK(BM_AllStudents)->ArgName("second")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Keeps no cache: every call builds the list.
void BM_AllNotBlockedAppointments(benchmark::State& state)
{
    ScheduleDataService service(*Year().service);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.GetAllNotBlockedAppointments());
    }
}
// Takes no argument, as there is no cached call to compare with.
BENCHMARK(BM_AllNotBlockedAppointments)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vellora

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Points Qt's standard locations at test directories, away from the user's own files. It has
    // to come before the store is opened.
    QStandardPaths::setTestModeEnabled(true);
    // Takes the library's own flags, such as --benchmark_filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    // Generates and loads the school year up front, so this long step is over before the first
    // benchmark starts.
    vellora::Year();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
