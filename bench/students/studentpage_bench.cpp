// The student page of the school year's largest course walked with Next through its students, in
// an offscreen view of a narrow window, once on the grades tab and once on the lessons tab: each
// step runs from the press of Next until the counters and the tab's grades or noted lessons are
// there and drawn. "msPerStep" and "maxStepMs" are a step's time on average and at most;
// "stallMs" the longest single event the GUI thread handled during the walk, drawing included;
// "cpuMsPerStep" the CPU time the GUI thread spent in a step on average, which unlike the wall
// time hardly depends on what else the machine runs.
#include "nullshellservices.h"
#include "pagebench.h"
#include "studentpagescope.h"

#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"

#include <QEvent>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

// The school year opened through the store, with today in the middle of it, and the factory of the
// student page's students within their course.
struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , course(LargestCourse())
    {
        StudentServices students{data.get(), commands.get(), &settings};
        students.navigation = &navigation;
        factory = std::make_unique<RequestScopeFactory>(
            test::StudentPageScopeOver(*data, *commands, settings, dialogs, messageBoxes, line, line,
                                       navigation, messenger, presets, students));
    }

    std::unique_ptr<StudentPageViewModel> NewPage()
    {
        auto page = std::make_unique<StudentPageViewModel>(
            StudentPageServices{*data, *commands, navigation, messenger, *factory, nullptr});
        navigation.current = page.get();
        return page;
    }

    // Mails and calls that go nowhere: the contacts tab is built on each step but never used.
    test::NoLine line;
    ContactPresetsViewModel presets;
    Course course;
    std::unique_ptr<RequestScopeFactory> factory;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// Whether the shown student's tab has what it shows: the counters, and on the grades tab the
// grades (the noted lessons are read while the step binds them).
bool Shown(StudentPageViewModel& page, int tab)
{
    StudentInCourseViewModel* student = page.StudentInCourse();
    if (student == nullptr || student->IsAttendancesLoading()) {
        return false;
    }
    if (tab != StudentPageViewModel::GradesTab) {
        return true;
    }
    StudentInCourseGradesViewModel* grades = page.Grades();
    return grades != nullptr && !grades->IsLoading();
}

void BM_StudentPageNextThroughACourse(benchmark::State& state)
{
    SchoolYear& year = Year();
    const auto tab = static_cast<int>(state.range(0));
    const QList<Student> students = year.data->GetStudents(year.course.id);
    PageEngine engine;
    qint64 longestEvent = 0;
    qint64 longestStep = 0;
    qint64 total = 0;
    qint64 cpu = 0;
    int steps = 0;
    for (auto _ : state) {
        std::unique_ptr<StudentPageViewModel> page = year.NewPage();
        QCoro::waitFor(
            page->Init(QString::number(year.course.id) + u"___"_s + QString::number(students.first().id)));
        page->SetSelectedTab(tab);
        auto view =
            ShowPage(engine, page.get(), u"qrc:/Vellora/UI/Views/Students/StudentView.qml"_s, {720, 800});
        qint64 ignored = 0;
        RunUntil([&] { return Shown(*page, tab); }, ignored);
        // Back to the first of the course's order, untimed.
        for (int before = -1; page->Student()->Id() != before;) {
            before = page->Student()->Id();
            page->ShowPrevious();
            RunUntil([&] { return Shown(*page, tab); }, ignored);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->grabWindow();
        // Next until the course's last.
        qint64 walked = 0;
        int shownId = page->Student()->Id();
        while (true) {
            QElapsedTimer step;
            step.start();
            const qint64 cpuBefore = ThreadCpuNanoseconds();
            page->ShowNext();
            longestEvent = std::max(longestEvent, step.nsecsElapsed());
            if (page->Student() == nullptr || page->Student()->Id() == shownId) {
                break;
            }
            shownId = page->Student()->Id();
            RunUntil([&] { return Shown(*page, tab); }, longestEvent);
            // The program's event loop frees the student left behind within the step; bare
            // processEvents never does, so the freeing is timed here as one event.
            QElapsedTimer freeing;
            freeing.start();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            longestEvent = std::max(longestEvent, freeing.nsecsElapsed());
            QElapsedTimer frame;
            frame.start();
            benchmark::DoNotOptimize(view->grabWindow());
            longestEvent = std::max(longestEvent, frame.nsecsElapsed());
            const qint64 took = step.nsecsElapsed();
            cpu += ThreadCpuNanoseconds() - cpuBefore;
            longestStep = std::max(longestStep, took);
            walked += took;
            ++steps;
        }
        total += walked;
        state.SetIterationTime(static_cast<double>(walked) / 1e9);
        if (!view->errors().isEmpty()) {
            state.SkipWithError("the student page did not load");
            break;
        }
        view.reset();
        year.navigation.current = nullptr;
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["msPerStep"] = steps > 0 ? static_cast<double>(total) / steps / 1e6 : 0.0;
    state.counters["maxStepMs"] = static_cast<double>(longestStep) / 1e6;
    state.counters["cpuMsPerStep"] = steps > 0 ? static_cast<double>(cpu) / steps / 1e6 : 0.0;
    state.counters["stallMs"] = static_cast<double>(longestEvent) / 1e6;
}
BENCHMARK(BM_StudentPageNextThroughACourse)
    ->ArgName("tab")
    ->Arg(StudentPageViewModel::GradesTab)
    ->Arg(StudentPageViewModel::LessonsTab)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
