// A student import through the dialog of the real program over the school year: a file of N new
// students is opened, the dialog lists them ticked, and the figure runs from the press of Import to
// the first frame drawn after the dialog has closed and the home page lists the new students. Beside
// it: the longest single step of the GUI thread in that span (the window takes no input during a
// step), the GUI thread's CPU time, how many frames were drawn meanwhile, the time to the preview,
// and how much the resident memory grew.

#include "machineload.h"
#include "programbench.h"

#include "app/dialogservice.h"
#include "platform/localfilewrapper.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// New students with every column the import reads, as a school's roll exports them.
QByteArray Roll(int count)
{
    QByteArray text = "firstname,lastname,id,birthday,address,email,phone,gender\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "Roll" + n + ",Pupil" + n + ",R" + n + ",04/23/2009,Main Street " + n + ",r" + n +
                "@example.com,0151 " + n + "," + (i % 2 == 0 ? "m" : "f") + "\r\n";
    }
    return text;
}

// Runs the event loop until `done` holds and a frame was drawn after it, or 10 minutes passed.
struct Span
{
    double wallMs = 0;
    double guiCpuMs = 0;
    double longestStepMs = 0;
    int frames = 0;
    bool finished = false;
};

Span RunUntil(QQuickWindow& window, const std::function<void()>& start, const std::function<bool()>& done)
{
    Span span;
    bool doneSeen = false;
    bool shown = false;
    const QMetaObject::Connection connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            ++span.frames;
            shown = doneSeen;
        },
        Qt::DirectConnection);
    const double cpuAtStart = GuiThreadCpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer step;
    step.start();
    start();
    span.longestStepMs = double(step.nsecsElapsed()) / 1e6;
    while (!shown && wall.elapsed() < 600000) {
        if (!doneSeen && done()) {
            doneSeen = true;
            window.update();
        }
        step.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        span.longestStepMs = std::max(span.longestStepMs, double(step.nsecsElapsed()) / 1e6);
    }
    span.wallMs = double(wall.nsecsElapsed()) / 1e6;
    span.guiCpuMs = GuiThreadCpuMilliseconds() - cpuAtStart;
    span.finished = shown;
    QObject::disconnect(connection);
    return span;
}

void BM_ImportThroughTheDialog(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QByteArray roll = Roll(count);
    for (auto _ : state) {
        SchoolYearProgram program;
        if (!program.Started()) {
            state.SkipWithError("the program did not start");
            return;
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(u"roll.csv"_s);
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                state.SkipWithError("the file could not be written");
                return;
            }
            file.write(roll);
        }
        ServiceProvider& provider = program.Provider();
        auto& dialogs = dynamic_cast<DialogService&>(provider.GetRequiredService<IContentDialogService>());
        auto& import = provider.GetRequiredService<ImportStudentsSettingsViewModel>();
        MainViewModel& main = provider.GetRequiredService<MainViewModel>();
        // The home page's students tab, where the teacher imports, reads its list when it shows.
        main.loadStudents();
        SchoolYearProgram::Settle(300);
        const int listed = main.Students()->rowCount();
        QQuickWindow& window = *program.Window();

        std::optional<QCoro::Task<void>> running;
        const Span preview = RunUntil(
            window, [&] { running.emplace(import.ImportFile(std::make_unique<LocalFileWrapper>(path))); },
            [&] { return dialogs.TopDialog() != nullptr; });
        SchoolYearProgram::Settle(300);
        ContentDialogModel* dialog = dialogs.TopDialog();
        if (!preview.finished || dialog == nullptr || import.SelectedCount() != count ||
            !dialog->PrimaryEnabled()) {
            state.SkipWithError("the dialog did not list the file's students ticked");
            return;
        }
        const double rssBefore = ResidentMegabytes();
        const Span imported = RunUntil(
            window, [&] { dialog->press(1); },
            [&] {
                return running->isReady() && dialogs.OpenDialogCount() == 0 &&
                       main.Students()->rowCount() == listed + count;
            });
        if (!imported.finished) {
            state.SkipWithError("the import did not end within 10 minutes");
            return;
        }
        state.SetIterationTime(imported.wallMs / 1e3);
        state.counters["preview_ms"] = preview.wallMs;
        state.counters["gui_cpu_ms"] = imported.guiCpuMs;
        state.counters["longest_step_ms"] = imported.longestStepMs;
        state.counters["frames"] = imported.frames;
        state.counters["rss_growth_mb"] = ResidentMegabytes() - rssBefore;
    }
    RecordMachineLoad(state);
}

BENCHMARK(BM_ImportThroughTheDialog)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return vellora::bench::RunAsTheProgramStarts(argc, argv);
}
