// The first frame of each page the pane opens, in the real program over the school year with
// today in the middle of it: from the click on the page's button to the first frame that shows the
// page with its data, on the page's first visit in the program's run and on later visits. Each
// figure is the wall time and the GUI thread's CPU time of that span; the longest single step of
// the GUI thread and the machine's load stand beside them.
//
// Every iteration starts a program of its own, so each gives one first visit of the page.

#include "machineload.h"
#include "pagebench.h"
#include "programbench.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/command.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct Frame
{
    double wallMs = 0;
    double guiCpuMs = 0;
    double longestStepMs = 0;
    bool shown = false;
};

// From `open` until the first frame drawn after `ready` holds.
Frame MeasureFrame(QQuickWindow& window, const std::function<void()>& open,
                   const std::function<bool()>& ready)
{
    Frame frame;
    QElapsedTimer wall;
    bool readySeen = false;
    bool swapped = false;
    const QMetaObject::Connection connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { swapped = readySeen; }, Qt::DirectConnection);
    const double cpuAtStart = GuiThreadCpuMilliseconds();
    wall.start();
    open();
    QElapsedTimer step;
    while (!swapped && wall.elapsed() < 30000) {
        if (!readySeen && ready()) {
            readySeen = true;
            // The change that made it ready asks for a frame; one more makes sure a frame comes.
            window.update();
        }
        step.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        DeleteDropped();
        frame.longestStepMs = std::max(frame.longestStepMs, double(step.nsecsElapsed()) / 1e6);
    }
    frame.wallMs = double(wall.nsecsElapsed()) / 1e6;
    frame.guiCpuMs = GuiThreadCpuMilliseconds() - cpuAtStart;
    frame.shown = swapped;
    QObject::disconnect(connection);
    return frame;
}

// A navigation the pane's button starts; done once its command has ended.
struct PageVisit
{
    std::string name;
    std::function<void(SchoolYearProgram&)> open;
    std::function<bool(SchoolYearProgram&)> ready;
    // To where the teacher clicks the page's button from.
    std::function<void(SchoolYearProgram&)> back;
};

bool CommandEnded(Command* command)
{
    return !command->running();
}

MainViewModel& Main(SchoolYearProgram& program)
{
    return program.Provider().GetRequiredService<MainViewModel>();
}

// The course with the most students: the fullest course page.
int LargestCourse(SchoolYearProgram& program)
{
    DataService& data = program.Provider().GetRequiredService<DataService>();
    int largest = 0;
    qsizetype most = -1;
    for (const Course& course : data.GetCourses(false, false)) {
        const qsizetype count = data.GetStudents(course.id).size();
        if (count > most) {
            most = count;
            largest = course.id;
        }
    }
    return largest;
}

std::vector<PageVisit> Pages()
{
    const auto home = [](SchoolYearProgram& program) { program.Show(u"Views.HomeView"_s); };
    const auto byCommand = [](Command* (MainViewModel::*command)() const) {
        return [command](SchoolYearProgram& program) { (Main(program).*command)()->execute(); };
    };
    const auto commandEnded = [](Command* (MainViewModel::*command)() const) {
        return [command](SchoolYearProgram& program) { return CommandEnded((Main(program).*command)()); };
    };
    std::vector<PageVisit> pages;
    pages.push_back({"schedule", byCommand(&MainViewModel::ShowScheduleCommand),
                     [](SchoolYearProgram& program) {
                         auto* week = qobject_cast<ScheduleWeekModel*>(
                             program.Provider().GetRequiredService<INavigationService>().CurrentViewModel());
                         return week != nullptr && !week->Items().isEmpty();
                     },
                     home});
    pages.push_back({"students", byCommand(&MainViewModel::ShowStudentsCommand),
                     commandEnded(&MainViewModel::ShowStudentsCommand), home});
    pages.push_back({"courses", byCommand(&MainViewModel::ShowNewCoursesCommand),
                     commandEnded(&MainViewModel::ShowNewCoursesCommand), home});
    // The largest course's page, opened from the course list as a click on the course does.
    pages.push_back({"course",
                     [](SchoolYearProgram& program) {
                         program.Provider().GetRequiredService<INavigationService>().NavigateToCourse(
                             LargestCourse(program));
                     },
                     [](SchoolYearProgram& program) {
                         return program.Provider().GetRequiredService<INavigationService>().IsCurrentPage(
                             u"Views.CourseView"_s);
                     },
                     [](SchoolYearProgram& program) { program.Show(u"Views.NewCoursesPage"_s); }});
    // The home page was made at the start, while the database opened: its first visit here is the
    // first one back to it.
    pages.push_back({"home", byCommand(&MainViewModel::ShowHomeCommand),
                     commandEnded(&MainViewModel::ShowHomeCommand),
                     [](SchoolYearProgram& program) { program.Show(u"Views.ScheduleView"_s); }});
    return pages;
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int LaterVisits = 5;

// The process's own first start (fonts, the QML types every engine shares) is made once, as the
// program's start makes it before the teacher opens a page: each iteration's program then shows
// its pages for the first time as a started program does.
void WarmUpProcess()
{
    static const bool started = [] {
        SchoolYearProgram program;
        return program.Started();
    }();
    Q_UNUSED(started);
}

// One page: every iteration starts the program on its home page, opens the page (its first visit),
// and then again from where its button is clicked (later visits).
void BM_PageFirstFrame(benchmark::State& state, const PageVisit& page)
{
    DateTime::SetClock(MidYear);
    WarmUpProcess();
    std::map<std::string, std::vector<double>> figures;
    double longest = 0;
    for (auto _ : state) {
        SchoolYearProgram program;
        if (!program.Started()) {
            state.SkipWithError("the program did not start");
            break;
        }
        QQuickWindow& window = *program.Window();
        for (int visit = 0; visit <= LaterVisits; ++visit) {
            page.back(program);
            DeleteDropped();
            const Frame frame = MeasureFrame(
                window, [&] { page.open(program); }, [&] { return page.ready(program); });
            if (!frame.shown) {
                state.SkipWithError(("no frame showed the " + page.name + " page").c_str());
                return;
            }
            if (visit == 0) {
                state.SetIterationTime(frame.wallMs / 1e3);
            }
            const std::string which = visit == 0 ? "first" : "later";
            figures[which + "_ms"].push_back(frame.wallMs);
            figures[which + "_gui_cpu_ms"].push_back(frame.guiCpuMs);
            longest = std::max(longest, frame.longestStepMs);
        }
    }
    for (const auto& [name, values] : figures) {
        state.counters[name] = Median(values);
    }
    state.counters["longest_step_ms"] = longest;
    RecordMachineLoad(state);
    DateTime::SetClock({});
}

const bool Registered = [] {
    static const std::vector<PageVisit> pages = Pages();
    for (const PageVisit& page : pages) {
        benchmark::RegisterBenchmark(("BM_PageFirstFrame/" + page.name).c_str(), BM_PageFirstFrame, page)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vellora::bench::RunAsTheProgramStarts(argc, argv);
}
