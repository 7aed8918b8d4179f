// The real program's start on a school year: from the moment the process is started to the first
// frame of its main view with the home page, next to the bare open-and-load of the same database.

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

struct ProgramStart
{
    bool ok = false;
    QString failure;
    // From the start of the process to the line that tells the main view's first frame.
    double toFirstFrame = 0;
    // The program's own figures: each start-up step, and the first frame counted from main().
    std::map<std::string, double> figures;
};

ProgramStart StartProgram()
{
    ProgramStart result;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELLORA_HOME"_s, ProgramHome());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    static const QRegularExpression figure(uR"(^(step (.+)|main view first frame): (\d+) ms$)"_s);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(VELLORA_PROGRAM), {u"--self-test"_s});
    bool seenFrame = false;
    while (!seenFrame && program.waitForReadyRead(60000)) {
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            const QRegularExpressionMatch match = figure.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            const double milliseconds = match.captured(3).toDouble();
            if (match.captured(2).isEmpty()) {
                result.toFirstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
// and the ratio to the bare load measured in the same run.
void BM_ProgramStartToMainView(benchmark::State& state)
{
    // The first start migrates the copied database and fills the file cache: not timed.
    if (ProgramStart warmUp = StartProgram(); !warmUp.ok) {
        state.SkipWithError(warmUp.failure.toStdString().c_str());
        return;
    }
    std::vector<double> bare;
    std::vector<double> coldBare;
    for (int i = 0; i < 5; ++i) {
        bare.push_back(BareLoadMilliseconds());
        coldBare.push_back(ColdBareLoadMilliseconds());
    }
    std::sort(bare.begin(), bare.end());
    std::sort(coldBare.begin(), coldBare.end());
    const double bareLoad = bare[bare.size() / 2];
    const double coldBareLoad = coldBare[coldBare.size() / 2];

    std::map<std::string, double> sums;
    double total = 0;
    for (auto _ : state) {
        ProgramStart start = StartProgram();
        if (!start.ok) {
            state.SkipWithError(start.failure.toStdString().c_str());
            return;
        }
        state.SetIterationTime(start.toFirstFrame / 1000.0);
        total += start.toFirstFrame;
        for (const auto& [name, milliseconds] : start.figures) {
            sums[name] += milliseconds;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    for (const auto& [name, sum] : sums) {
        state.counters[name + "_ms"] = sum / runs;
    }
    state.counters["bareLoad_ms"] = bareLoad;
    state.counters["timesBareLoad"] = total / runs / bareLoad;
    // The program's opening step against the same load in a process of its own.
    state.counters["coldBareLoad_ms"] = coldBareLoad;
    if (coldBareLoad > 0 && sums.count("opening_the_database") > 0) {
        state.counters["openingTimesColdBareLoad"] = sums["opening_the_database"] / runs / coldBareLoad;
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ProgramStartToMainView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
