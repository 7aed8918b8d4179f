// The student page of a wide window over the school year's students, offscreen: the list read and
// drawn beside the first student's pane; a search by a last name, drawn; and Next through the
// students of the largest course, each step until the pane shows the student's first term with its
// grades, sums and noteworthy lessons and is drawn. "cpuMs" counters are the GUI thread's own time
// (the benchmark runs everything on it), "load1" the machine's load while it ran.
#include "machineload.h"
#include "pagebench.h"

#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

// The CPU time of the calling thread, in nanoseconds.
qint64 ThreadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The school year opened through the store, with today in the middle of it, and the student page's
// list with the pane's services, as the program composes them.
struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , course(LargestCourse())
    {}

    std::unique_ptr<StudentsMasterDetailViewModel> NewList()
    {
        StudentServices students{data.get(), commands.get(), &settings};
        students.navigation = &navigation;
        StudentDetailServices detail;
        detail.messenger = &messenger;
        detail.dialogs = &dialogs;
        detail.memberships = memberships.get();
        detail.attendances = attendances.get();
        detail.gradingData = gradingData.get();
        detail.createGrades = [this](QObject* parent) {
            GradingServices grading{*data, *commands, dialogs, messageBoxes, settings, navigation, messenger};
            grading.gradingData = gradingData.get();
            grading.gradeCalculation = &calculation;
            return new StudentDetailGradesViewModel(grading, parent);
        };
        detail.createRemarkStatus = [this](QObject* parent) {
            return new StudentDetailRemarkStatusViewModel(
                ReusableRemarkServices{*data, *commands, dialogs, *attendances, messenger}, parent);
        };
        return std::make_unique<StudentsMasterDetailViewModel>(
            students, StudentsMasterDetailViewModel::Editing{&dialogs, &messenger, {}, std::move(detail)});
    }

    Course course;
    std::unique_ptr<CourseDataService> courses = std::make_unique<CourseDataService>(*data);
    std::unique_ptr<CourseMembershipDataService> memberships =
        std::make_unique<CourseMembershipDataService>(*data, *courses);
    std::unique_ptr<AttendancesDataService> attendances = std::make_unique<AttendancesDataService>(*data);
    std::unique_ptr<GradingDataService> gradingData = std::make_unique<GradingDataService>(*data);
    GradeCalculationService calculation{settings};
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

const QString Page = u"qrc:/Vellora/UI/Views/Home/Students/NewStudentsPage.qml"_s;
const QSize Wide(1280, 800);

// Reads what the pane shows of its first term, as its views do when drawn.
bool PaneRead(StudentsMasterDetailViewModel& list)
{
    auto* detail = qobject_cast<StudentDetailViewModel*>(list.Detail());
    if (detail == nullptr) {
        return false;
    }
    for (StudentDetailTermViewModel* term : detail->Terms()) {
        term->GradeRows();
        term->Lessons();
        term->AttendanceSum();
        return true;
    }
    return true;
}

// From the page's Init (the 750 students read and filtered) to its first frame beside the first
// student's pane.
void BM_OpenStudentPage(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 cpu = 0;
    for (auto _ : state) {
        const qint64 started = ThreadCpu();
        auto list = year.NewList();
        auto page = std::make_unique<StudentsMasterDetailPage>(*list, year.messenger);
        QCoro::waitFor(page->Init(QVariant()));
        auto view = ShowPage(engine, page.get(), Page, Wide);
        benchmark::DoNotOptimize(view->grabWindow());
        cpu += ThreadCpu() - started;
        state.PauseTiming();
        if (!view->errors().isEmpty() || list->AllItems().isEmpty()) {
            state.SkipWithError("the student page did not load");
            break;
        }
        state.counters["students"] = static_cast<double>(list->AllItems().size());
        view.reset();
        page.reset();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["cpuMs"] =
        benchmark::Counter(static_cast<double>(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    RecordMachineLoad(state);
}
BENCHMARK(BM_OpenStudentPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// A last name typed into the search and Enter: the rows narrowed, the first found student's pane
// shown, drawn.
void BM_SearchAStudent(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    auto list = year.NewList();
    auto page = std::make_unique<StudentsMasterDetailPage>(*list, year.messenger);
    QCoro::waitFor(page->Init(QVariant()));
    auto view = ShowPage(engine, page.get(), Page, Wide);
    view->grabWindow();
    const QList<Student> students = year.data->GetStudents(year.course.id);
    const QString lastName = students.value(students.size() / 2).lastName.value_or(QString());
    qint64 cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->search(QString());
        view->grabWindow();
        state.ResumeTiming();
        const qint64 started = ThreadCpu();
        list->search(lastName);
        PaneRead(*list);
        benchmark::DoNotOptimize(view->grabWindow());
        cpu += ThreadCpu() - started;
    }
    state.counters["found"] = static_cast<double>(list->FilteredItems()->rowCount());
    state.counters["cpuMs"] =
        benchmark::Counter(static_cast<double>(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    RecordMachineLoad(state);
}
BENCHMARK(BM_SearchAStudent)->Unit(benchmark::kMillisecond);

// The list narrowed to the largest course, its first student chosen; then Next through its
// students, each step until the pane is read and drawn.
void BM_NextThroughACourse(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longestStep = 0;
    qint64 total = 0;
    qint64 cpu = 0;
    int steps = 0;
    for (auto _ : state) {
        auto list = year.NewList();
        auto page = std::make_unique<StudentsMasterDetailPage>(*list, year.messenger);
        QCoro::waitFor(page->Init(QVariant()));
        for (int i = 0; i < list->Filters().size(); ++i) {
            if (list->Filters().at(i)->CourseId() == year.course.id) {
                list->SetSelectedFilterIndex(i);
            }
        }
        list->select(0);
        auto view = ShowPage(engine, page.get(), Page, Wide);
        view->grabWindow();
        qint64 walked = 0;
        for (int row = 1; row < list->FilteredItems()->rowCount(); ++row) {
            QElapsedTimer step;
            step.start();
            const qint64 started = ThreadCpu();
            list->Detail()->SelectNextItemCommand()->execute();
            PaneRead(*list);
            benchmark::DoNotOptimize(view->grabWindow());
            cpu += ThreadCpu() - started;
            const qint64 took = step.nsecsElapsed();
            longestStep = std::max(longestStep, took);
            walked += took;
            ++steps;
        }
        total += walked;
        state.SetIterationTime(static_cast<double>(walked) / 1e9);
        if (!view->errors().isEmpty() || list->SelectedRow() != list->FilteredItems()->rowCount() - 1) {
            state.SkipWithError("the pane did not step through the course");
            break;
        }
        view.reset();
        page.reset();
        list.reset();
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["msPerStep"] = steps > 0 ? static_cast<double>(total) / steps / 1e6 : 0.0;
    state.counters["cpuMsPerStep"] = steps > 0 ? static_cast<double>(cpu) / steps / 1e6 : 0.0;
    state.counters["maxStepMs"] = static_cast<double>(longestStep) / 1e6;
    RecordMachineLoad(state);
}
BENCHMARK(BM_NextThroughACourse)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
