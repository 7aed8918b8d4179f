// A student's grades in one course of the school year, for every student of that course: the
// grades list of the student's course page (read on a worker, its rows and texts made on the GUI
// thread) and the grades tree of the student page (built and calculated on the GUI thread), and the
// recalculation after one overwritten category grade. The CPU column is the GUI thread's time, the
// real time of the list includes its worker.
#include "schoolyearpages.h"
#include "waitfor.h"

#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

struct SchoolYear : bench::SchoolYearPages
{
    SchoolYear()
        : gradingData(nullptr)
    {
        gradingData = std::make_unique<GradingDataService>(*data);
        calculation = std::make_unique<GradeCalculationService>(settings);
        // The first course with students and graded items.
        for (const Course& candidate : data->GetCourses(false, false)) {
            const QList<Student> members = data->GetStudents(candidate.id);
            if (!members.isEmpty() && data->GetGradingCriterias(candidate).size() > 8) {
                course = candidate;
                students = members;
                break;
            }
        }
    }

    GradingServices Services()
    {
        return GradingServices{*data,      *commands, dialogs,           messageBoxes,     settings,
                               navigation, messenger, gradingData.get(), calculation.get()};
    }

    // The student page's grades tree of the student in the course, built and calculated.
    void LoadDetail(StudentDetailGradesViewModel& detail, const Student& student) const
    {
        detail.StudentCourse.Student = student;
        auto chain = std::make_shared<CourseAggregate>();
        chain->Course = course;
        detail.StudentCourse.CourseTree.Courses.push_back(chain);
        detail.CourseId = course.id;
        detail.LoadGrades();
    }

    std::unique_ptr<GradingDataService> gradingData;
    std::unique_ptr<GradeCalculationService> calculation;
    Course course;
    QList<Student> students;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// The grades list of each student, loaded and every row's texts read as the page shows them.
void BM_StudentInCourseGradesLoad(benchmark::State& state)
{
    SchoolYear& year = Year();
    int rows = 0;
    for (auto _ : state) {
        for (const Student& student : year.students) {
            StudentInCourseGradesViewModel grades(year.Services());
            grades.Course = year.course;
            grades.Student = student;
            test::WaitFor(grades.LoadGrades());
            for (StudentInCourseGradeNodeViewModel* node : grades.GradeNodes()) {
                benchmark::DoNotOptimize(node->DisplayGrade());
                benchmark::DoNotOptimize(node->DisplayRealGrade());
                benchmark::DoNotOptimize(node->DisplayDate());
            }
            rows += static_cast<int>(grades.GradeNodes().size());
        }
    }
    state.counters["students"] = static_cast<double>(year.students.size());
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StudentInCourseGradesLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The student page's grades tree of each student, from empty caches (as after a change of the
// calculation mode) or from the cached trees.
void BM_StudentDetailGradesLoad(benchmark::State& state)
{
    SchoolYear& year = Year();
    const bool cold = state.range(0) == 1;
    for (auto _ : state) {
        if (cold) {
            year.gradingData->Invalidate();
        }
        for (const Student& student : year.students) {
            StudentDetailGradesViewModel detail(year.Services());
            year.LoadDetail(detail, student);
            benchmark::DoNotOptimize(detail.Grades().first()->DisplayGrade());
        }
    }
    state.counters["students"] = static_cast<double>(year.students.size());
}
BENCHMARK(BM_StudentDetailGradesLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

StudentDetailGradeViewModel* FirstCategoryBelow(StudentDetailGradeViewModel* entry)
{
    for (StudentDetailGradeViewModel* child : entry->Grades()) {
        if (child->IsCategory()) {
            if (StudentDetailGradeViewModel* deeper = FirstCategoryBelow(child)) {
                return deeper;
            }
            return child;
        }
    }
    return nullptr;
}

// One overwritten category grade of the first student: its record read again and the way up to
// the final score recalculated, as the student page does after the overwrite dialog.
void BM_StudentDetailRecalculateAfterOverwrite(benchmark::State& state)
{
    SchoolYear& year = Year();
    const Student student = year.students.first();
    StudentDetailGradesViewModel detail(year.Services());
    year.LoadDetail(detail, student);
    StudentDetailGradeViewModel* root = detail.Grades().first();
    StudentDetailGradeViewModel* category = FirstCategoryBelow(root);
    const CourseMembership membership = *year.data->GetCourseMembership(year.course.id, student.id);
    if (category == nullptr && !root->Grades().isEmpty()) {
        // A course whose items hang right below the final score: one of their grades changes.
        category = root->Grades().first();
        const GradingCriteriaRecordAggregate& item = category->Node();
        test::WaitFor(year.commands->ChangeGrade(item.Criteria.id, item.Record ? item.Record->id : -1,
                                                 membership.id, -1, -1, 2, std::nullopt));
    } else if (category != nullptr) {
        test::WaitFor(
            year.commands->OverwriteGrade(category->Node().Criteria.id, membership.id, 2, std::nullopt));
    } else {
        state.SkipWithError("The course has no grade below its final score");
        return;
    }
    for (auto _ : state) {
        category->Refresh();
        benchmark::DoNotOptimize(detail.Grades().first()->DisplayGrade());
    }
}
BENCHMARK(BM_StudentDetailRecalculateAfterOverwrite)->Unit(benchmark::kMicrosecond);

} // namespace
