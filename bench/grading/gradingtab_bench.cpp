// The lesson page's grading tab over one course of the school year: opened on every lesson that
// carries grades, and one step of grading the class (a grade saved, the next student's chooser
// shown). The CPU column is the GUI thread's time; the real time of the opening includes its
// workers.
#include "schoolyearpages.h"
#include "waitfor.h"

#include "common/awaitsignal.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Choosers that stay open until they are closed, as the program's are; counts every opening.
class ChooserDialogs final : public QObject, public test::DialogServiceStub
{
    Q_OBJECT

public:
    using DialogServiceStub::ShowAsync;
    int shown = 0;
    int open = 0;
    QPointer<QObject> top;

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        ++shown;
        ++open;
        top = request.DataContext;
        const int result = co_await AwaitSignal(this, &ChooserDialogs::Closed);
        --open;
        co_return result;
    }
    void CloseTopDialog(bool) override
    {
        if (open > 0) {
            Q_EMIT Closed(2);
        }
    }
    int OpenDialogCount() const override { return open; }

Q_SIGNALS:
    void Closed(int result);
};

struct SchoolYear : bench::SchoolYearPages
{
    SchoolYear()
    {
        // The course with the most students among those with graded lessons.
        for (const Course& candidate : data->GetCourses(false, false)) {
            QList<Appointment> graded;
            for (const Appointment& lesson : data->GetAppointments(candidate, true)) {
                if (data->HasGrades(candidate, lesson)) {
                    graded << lesson;
                }
            }
            const qsizetype students = data->GetStudents(candidate.id).size();
            if (!graded.isEmpty() && students > studentCount) {
                course = candidate;
                lessons = graded;
                studentCount = students;
            }
        }
    }

    GradingFacetServices Services(IContentDialogService& shown)
    {
        return GradingFacetServices{
            GradingServices{*data, *commands, shown, messageBoxes, settings, navigation, messenger}};
    }

    std::unique_ptr<CourseAppointmentGradingViewModel> Tab(IContentDialogService& shown,
                                                           const Appointment& lesson)
    {
        auto tab = std::make_unique<CourseAppointmentGradingViewModel>(Services(shown));
        tab->Course = course;
        tab->SetAppointment(lesson);
        test::WaitFor(tab->LoadAsync());
        return tab;
    }

    Course course;
    QList<Appointment> lessons;
    qsizetype studentCount = 0;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// Whether the year has a graded lesson to work on; when not, the benchmark is skipped with the reason.
bool HasGradedLessons(const SchoolYear& year, benchmark::State& state)
{
    if (year.lessons.isEmpty()) {
        state.SkipWithError("No course has graded lessons");
        return false;
    }
    return true;
}

// The tab opened on each graded lesson of the course: items, rows and statistics, and every row's
// grade text read as the list shows it.
void BM_GradingTabOpen(benchmark::State& state)
{
    SchoolYear& year = Year();
    if (!HasGradedLessons(year, state)) {
        return;
    }
    for (auto _ : state) {
        for (const Appointment& lesson : year.lessons) {
            const auto tab = year.Tab(year.dialogs, lesson);
            for (const StudentInCourseAppointmentGradeViewModel* row : tab->Grades()) {
                benchmark::DoNotOptimize(row->DisplayGrade());
            }
            benchmark::DoNotOptimize(tab->DisplayGradeStatistics());
        }
    }
    state.counters["lessons"] = static_cast<double>(year.lessons.size());
    state.counters["students"] = static_cast<double>(year.studentCount);
}
BENCHMARK(BM_GradingTabOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of grading the class on the last graded lesson: a grade chosen in the open chooser,
// stored, and the next student's chooser shown; at the end of the class a new walk begins.
void BM_GradingTabBatchStep(benchmark::State& state)
{
    SchoolYear& year = Year();
    if (!HasGradedLessons(year, state)) {
        return;
    }
    ChooserDialogs dialogs;
    const auto tab = year.Tab(dialogs, year.lessons.last());
    std::optional<QCoro::Task<bool>> walk;
    const auto start = [&] {
        walk.emplace(tab->BatchGradingCommand()->ExecuteAsync(QVariant()));
        while (dialogs.open == 0) {
            QCoreApplication::processEvents();
        }
    };
    start();
    int grade = 0;
    for (auto _ : state) {
        auto* row = qobject_cast<StudentInCourseAppointmentGradeViewModel*>(dialogs.top.data());
        if (row == nullptr) {
            state.SkipWithError("No chooser is open");
            break;
        }
        const int before = dialogs.shown;
        const QList<GradeToChooseViewModel*>& grades = row->ChooseGrade()->PossibleGrades();
        grades.at(grade++ % (grades.size() - 1))->ChooseGradeCommand()->execute();
        while (dialogs.shown == before && !walk->isReady()) {
            QCoreApplication::processEvents();
        }
        if (dialogs.shown == before) {
            // The last student was graded: the walk ended.
            state.PauseTiming();
            test::WaitFor(std::move(*walk));
            start();
            state.ResumeTiming();
        }
    }
    dialogs.CloseTopDialog(true);
    test::WaitFor(std::move(*walk));
}
BENCHMARK(BM_GradingTabBatchStep)->Unit(benchmark::kMillisecond);

// The store's part of a step alone: one grade written through the command service, as the
// chooser writes it.
void BM_StoreOneGrade(benchmark::State& state)
{
    SchoolYear& year = Year();
    if (!HasGradedLessons(year, state)) {
        return;
    }
    ChooserDialogs dialogs;
    const auto tab = year.Tab(dialogs, year.lessons.last());
    StudentInCourseAppointmentGradeViewModel* row = nullptr;
    for (StudentInCourseAppointmentGradeViewModel* candidate : tab->Grades()) {
        if (row == nullptr && candidate->Record()) {
            row = candidate;
        }
    }
    if (row == nullptr) {
        state.SkipWithError("No student has a record");
        return;
    }
    int grade = 0;
    for (auto _ : state) {
        test::WaitFor(row->SetGrade(grade++ % 6));
    }
}
BENCHMARK(BM_StoreOneGrade)->Unit(benchmark::kMillisecond);

} // namespace

#include "gradingtab_bench.moc"
