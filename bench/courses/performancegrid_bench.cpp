// The performance grid of the school year's largest course with every grade shown: the table read
// on a worker, the first rendered frame from the start of the load (with the longest single step of
// the GUI thread on the way), and one row built again after a grade changed, rendered.
#include "machineload.h"
#include "pagebench.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , course(LargestCourse())
    {
        settings.m_ShowAllGrades = true;
    }

    std::unique_ptr<StudentsPerformanceViewModel> NewGrid()
    {
        auto grid = std::make_unique<StudentsPerformanceViewModel>(StudentsPerformanceServices{
            GradingServices{*data, *commands, dialogs, messageBoxes, settings, navigation, messenger}, {}});
        grid->SetCourse(course);
        return grid;
    }

    Course course;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

const QString Grid = u"qrc:/Vellora/UI/Views/Home/Courses/Detail/StudentsPerformanceView.qml"_s;

// The part of the load that runs on a worker: the nodes, records, statistics and remark counts.
void BM_ReadPerformanceTable(benchmark::State& state)
{
    SchoolYear& year = Year();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StudentsPerformanceViewModel::ReadTable(*year.data, year.course));
    }
}
BENCHMARK(BM_ReadPerformanceTable)->Unit(benchmark::kMillisecond);

// From the start of the load to the first frame of the grid. "gui_step_ms" is the longest time the
// GUI thread was busy at once while the worker read (the rows and cells built, then the frame);
// "frame_cpu_ms" the GUI thread's CPU time for the frame, on average.
void BM_FirstGridFrame(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longest = 0;
    double frameCpu = 0;
    for (auto _ : state) {
        auto grid = year.NewGrid();
        auto loading = grid->LoadStudents(true);
        RunUntil([&] { return grid->IsLoaded(); }, longest);
        QElapsedTimer frame;
        frame.start();
        const double cpuAtStart = GuiThreadCpuMilliseconds();
        auto view = ShowPage(engine, grid.get(), Grid, QSize(1280, 800));
        benchmark::DoNotOptimize(view->grabWindow());
        frameCpu += GuiThreadCpuMilliseconds() - cpuAtStart;
        longest = std::max(longest, frame.nsecsElapsed());
        state.PauseTiming();
        if (!view->errors().isEmpty()) {
            state.SkipWithError("the grid did not load");
            break;
        }
        state.counters["students"] = static_cast<double>(grid->Rows().size());
        state.counters["columns"] = static_cast<double>(grid->HeaderItems().size());
        view.reset();
        grid.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["gui_step_ms"] = static_cast<double>(longest) / 1e6;
    state.counters["frame_cpu_ms"] =
        frameCpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    RecordMachineLoad(state);
}
BENCHMARK(BM_FirstGridFrame)->Unit(benchmark::kMillisecond);

// One student's row built again after a grade of theirs changed, with the frame that shows it.
void BM_RebuildOneRow(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    auto grid = year.NewGrid();
    QCoro::waitFor(grid->LoadStudents(true));
    auto view = ShowPage(engine, grid.get(), Grid, QSize(1280, 800));
    view->grabWindow();
    if (grid->Rows().isEmpty()) {
        state.SkipWithError("the course has no students");
        return;
    }
    const int student = grid->Rows().at(grid->Rows().size() / 2)->StudentId();
    for (auto _ : state) {
        QCoro::waitFor(grid->UpdateStudentGrades(student));
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildOneRow)->Unit(benchmark::kMillisecond);

} // namespace
