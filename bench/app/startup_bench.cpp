// The real program's start on a school year: from the moment the process is started to the first
// frame of its splash and of its main view with the home page, next to the bare open-and-load of
// the same database, offscreen and in a real X window (an Xvfb of the run's own), where a bare
// window's first frame is the floor of the splash's.
//
// The floors are measured between the starts, one of each after every start, so that the machine's
// load, which can move one run's figures by half against another's, weighs on the start and its
// floor alike. Each figure is the median of its iterations with its quartiles beside it
// (NAME_low_ms, NAME_high_ms); timesBareLoad, the main view against the warm bare load, shows in one
// run whether the goal is met, and timesBareLoadPaired_low/_high the quartiles of each start's ratio
// to the floor measured right after it.
//
// VELLORA_BENCH_PROGRAM names another build of the program to start (the one of an earlier commit,
// for a before-and-after pair in one run); the program's own start-up moments (the lines "mark
// THREAD WHAT: N ms" of its self-test) become the counters at_WHAT_ms.

#include "fakesettings.h"
#include "machineload.h"
#include "schoolyear.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// A scratch VELLORA_HOME whose database is the school year, made once per run.
const QString& ProgramHome()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QDir(folder.path()).mkpath(u"local"_s);
        bench::PrepareSchoolYear(folder.filePath(u"local/db"_s));
        return folder.path();
    }();
    return path;
}

double BareLoadMilliseconds()
{
    const QString local = QDir(ProgramHome()).filePath(u"local"_s);
    test::FakeSettings settings;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<DataService> store = bench::OpenSchoolYear(local, settings);
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QCoro::waitFor(store->CloseConnection());
    return elapsed;
}

// The same open-and-load in a process of its own, started as the program is: its first load faults
// in its heap and code as the program's does, which a load repeated in one process does not.
double ColdBareLoadMilliseconds()
{
    QProcess load;
    load.start(QStringLiteral(VELLORA_OPENLOAD), {QDir(ProgramHome()).filePath(u"local"_s)});
    if (!load.waitForFinished(60000) || load.exitCode() != 0) {
        return 0;
    }
    static const QRegularExpression figure(uR"(^load: (\d+) ms$)"_s);
    return figure.match(QString::fromUtf8(load.readAllStandardOutput()).trimmed()).captured(1).toDouble();
}

// The bare open-and-load of the database the program opens: the store's part of a start.
void BM_SchoolYearOpenAndLoad(benchmark::State& state)
{
    for (auto _ : state) {
        state.SetIterationTime(BareLoadMilliseconds() / 1000.0);
    }
}
BENCHMARK(BM_SchoolYearOpenAndLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

// An X server of the run's own on a display it picks itself; Display() is empty without Xvfb.
class XServer
{
public:
    XServer()
    {
        m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s,
                                   u"-nolisten"_s, u"tcp"_s});
        // Xvfb writes its display's number once it takes connections.
        if (m_server.waitForStarted(10000) && m_server.waitForReadyRead(10000)) {
            const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
            if (!number.isEmpty()) {
                m_display = u":"_s + number;
            }
        }
    }
    ~XServer()
    {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Where the program shows its window: offscreen, or on an X display.
QProcessEnvironment ScreenEnvironment(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, display);
    }
    return environment;
}

// From the start of a bare window's process to the line that tells its first frame.
double BareWindowMilliseconds(const QString& display)
{
    QProcess window;
    window.setProcessEnvironment(ScreenEnvironment(display));
    QElapsedTimer timer;
    timer.start();
    window.start(QStringLiteral(VELLORA_BAREWINDOW), {});
    double elapsed = 0;
    while (elapsed == 0 && window.waitForReadyRead(30000)) {
        if (window.canReadLine() && window.readLine().startsWith("frame: ")) {
            elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
    }
    window.waitForFinished(30000);
    return elapsed;
}

// The figures of one quantity over a run's iterations, told as its median and quartiles: NAME,
// NAME_low and NAME_high, each followed by the unit's suffix (mainView_ms, mainView_low_ms, ...).
class Figures
{
public:
    void Add(double value) { m_values.push_back(value); }
    double Median() const { return Quantile(0.5); }
    void Record(benchmark::State& state, const std::string& name, const std::string& unit = "_ms") const
    {
        state.counters[name + unit] = Median();
        state.counters[name + "_low" + unit] = Quantile(0.25);
        state.counters[name + "_high" + unit] = Quantile(0.75);
    }

private:
    // The value below which the given share of the values lies, between two neighbours linearly.
    double Quantile(double share) const
    {
        if (m_values.empty()) {
            return 0;
        }
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const double place = share * static_cast<double>(sorted.size() - 1);
        const auto below = static_cast<std::size_t>(place);
        const std::size_t above = std::min(below + 1, sorted.size() - 1);
        const double weight = place - static_cast<double>(below);
        return sorted[below] * (1 - weight) + sorted[above] * weight;
    }

    std::vector<double> m_values;
};

struct ProgramStart
{
    bool ok = false;
    QString failure;
    // From the start of the process to the line that tells the main view's first frame.
    double toFirstFrame = 0;
    // From the start of the process to the lines of the splash's first frame and of the main
    // window's first frame with content (its very first shows its colour alone).
    double toSplash = 0;
    double toWindow = 0;
    // The program's own figures: each start-up step, and the first frames counted from main().
    std::map<std::string, double> figures;
};

ProgramStart StartProgram(const QString& display = QString())
{
    ProgramStart result;
    QProcess program;
    QProcessEnvironment environment = ScreenEnvironment(display);
    environment.insert(u"VELLORA_HOME"_s, ProgramHome());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    static const QRegularExpression figure(
        uR"(^(step (.+)|mark (?:gui|worker \d+) (.+)|main view first frame|splash first frame|window first frame): (\d+) ms$)"_s);
    QElapsedTimer timer;
    timer.start();
    const QString other = qEnvironmentVariable("VELLORA_BENCH_PROGRAM");
    program.start(other.isEmpty() ? QStringLiteral(VELLORA_PROGRAM) : other, {u"--self-test"_s});
    bool seenFrame = false;
    while (!seenFrame && program.waitForReadyRead(60000)) {
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            const QRegularExpressionMatch match = figure.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            const double milliseconds = match.captured(4).toDouble();
            const double now = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (match.captured(1) == u"splash first frame"_s) {
                result.toSplash = now;
                result.figures["splashInProgram"] = milliseconds;
            } else if (match.captured(1) == u"window first frame"_s) {
                result.toWindow = now;
                result.figures["windowInProgram"] = milliseconds;
            } else if (!match.captured(3).isEmpty()) {
                std::string name = "at_" + match.captured(3).toStdString();
                std::replace(name.begin(), name.end(), ' ', '_');
                result.figures[name] = milliseconds;
            } else if (match.captured(2).isEmpty()) {
                result.toFirstFrame = now;
                result.figures["inProgram"] = milliseconds;
                seenFrame = true;
            } else {
                std::string name = match.captured(2).toStdString();
                std::replace(name.begin(), name.end(), ' ', '_');
                result.figures[name] = milliseconds;
            }
        }
    }
    program.waitForFinished(60000);
    if (!seenFrame) {
        result.failure = u"the program never showed its main view"_s;
    } else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        result.failure = u"the self-test failed: "_s + QString::fromUtf8(program.readAllStandardError());
    } else {
        result.ok = true;
    }
    return result;
}

// The real program with --self-test, offscreen, on the school year. The iteration time is the
// wall time to the first frame of the main view; the counters hold the program's own step times
// and the ratio to the bare load measured after each start.
void BM_ProgramStartToMainView(benchmark::State& state)
{
    // The first start migrates the copied database and fills the file cache, and the first load in
    // this process faults in its heap and code: neither is timed.
    if (ProgramStart warmUp = StartProgram(); !warmUp.ok) {
        state.SkipWithError(warmUp.failure.toStdString().c_str());
        return;
    }
    BareLoadMilliseconds();
    Figures mainView;
    Figures bareLoad;
    Figures coldBareLoad;
    Figures timesBareLoad;
    std::map<std::string, Figures> steps;
    for (auto _ : state) {
        ProgramStart start = StartProgram();
        if (!start.ok) {
            state.SkipWithError(start.failure.toStdString().c_str());
            return;
        }
        state.SetIterationTime(start.toFirstFrame / 1000.0);
        mainView.Add(start.toFirstFrame);
        for (const auto& [name, milliseconds] : start.figures) {
            steps[name].Add(milliseconds);
        }
        const double bare = BareLoadMilliseconds();
        bareLoad.Add(bare);
        timesBareLoad.Add(start.toFirstFrame / bare);
        if (const double cold = ColdBareLoadMilliseconds(); cold > 0) {
            coldBareLoad.Add(cold);
        }
    }
    for (const auto& [name, figures] : steps) {
        state.counters[name + "_ms"] = figures.Median();
    }
    mainView.Record(state, "mainView");
    bareLoad.Record(state, "bareLoad");
    coldBareLoad.Record(state, "coldBareLoad");
    state.counters["timesBareLoad"] = mainView.Median() / bareLoad.Median();
    timesBareLoad.Record(state, "timesBareLoadPaired", "");
    // The program's opening step against the same load in a process of its own.
    if (coldBareLoad.Median() > 0 && steps.count("opening_the_database") > 0) {
        state.counters["openingTimesColdBareLoad"] =
            steps["opening_the_database"].Median() / coldBareLoad.Median();
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ProgramStartToMainView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The same start in a real X window, where the window system and its graphics take their share:
// the iteration time is the wall time to the main view's first frame. Beside it the splash's and
// the main window's first frames, each from the start of the process, with their floors measured
// after each start on the same display: a bare window's first frame and the bare open-and-load.
void BM_ProgramStartInXWindow(benchmark::State& state)
{
    const XServer server;
    if (server.Display().isEmpty()) {
        state.SkipWithError("Xvfb cannot be started");
        return;
    }
    if (ProgramStart warmUp = StartProgram(server.Display()); !warmUp.ok) {
        state.SkipWithError(warmUp.failure.toStdString().c_str());
        return;
    }
    BareLoadMilliseconds();
    Figures splash;
    Figures window;
    Figures mainView;
    Figures bareWindow;
    Figures bareLoad;
    Figures coldBareLoad;
    Figures timesBareLoad;
    Figures splashTimesBareWindow;
    std::map<std::string, Figures> moments;
    for (auto _ : state) {
        const ProgramStart start = StartProgram(server.Display());
        if (!start.ok || start.toSplash == 0) {
            state.SkipWithError(start.ok ? "the program told no splash frame"
                                         : start.failure.toStdString().c_str());
            return;
        }
        state.SetIterationTime(start.toFirstFrame / 1000.0);
        splash.Add(start.toSplash);
        // The main window's line may come after the main view's, where the start is no longer read.
        if (start.toWindow > 0) {
            window.Add(start.toWindow);
        }
        mainView.Add(start.toFirstFrame);
        for (const auto& [name, milliseconds] : start.figures) {
            if (name.starts_with("at_")) {
                moments[name].Add(milliseconds);
            }
        }
        // A floor whose process failed tells 0 and is left out.
        if (const double bareWindowStart = BareWindowMilliseconds(server.Display()); bareWindowStart > 0) {
            bareWindow.Add(bareWindowStart);
            splashTimesBareWindow.Add(start.toSplash / bareWindowStart);
        }
        const double bare = BareLoadMilliseconds();
        bareLoad.Add(bare);
        timesBareLoad.Add(start.toFirstFrame / bare);
        if (const double cold = ColdBareLoadMilliseconds(); cold > 0) {
            coldBareLoad.Add(cold);
        }
    }
    for (const auto& [name, figures] : moments) {
        state.counters[name + "_ms"] = figures.Median();
    }
    splash.Record(state, "splash");
    window.Record(state, "window");
    mainView.Record(state, "mainView");
    bareWindow.Record(state, "bareWindow");
    state.counters["splashTimesBareWindow"] = splashTimesBareWindow.Median();
    bareLoad.Record(state, "bareLoad");
    coldBareLoad.Record(state, "coldBareLoad");
    state.counters["timesBareLoad"] = mainView.Median() / bareLoad.Median();
    timesBareLoad.Record(state, "timesBareLoadPaired", "");
    state.counters["timesColdBareLoad"] =
        coldBareLoad.Median() > 0 ? mainView.Median() / coldBareLoad.Median() : 0;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ProgramStartInXWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace
