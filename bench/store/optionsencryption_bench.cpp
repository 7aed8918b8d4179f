// Ticking "Encrypt database locally" on the school-year database: the time until the progress
// dialog closes and the longest stall of the GUI thread meanwhile (on the wall clock, which a busy
// machine stretches, and as the CPU time of the longest single step), beside the bare conversion of
// the store on a copy of the same file in the same run.

#include "encryptionroundtrip.h"
#include "fakesettings.h"
#include "machineload.h"
#include "schoolyear.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "platform/encryptionservice.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include "common/awaitsignal.h"
#include "dialogservicestub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

[[noreturn]] void Abort(const QString& message)
{
    std::fprintf(stderr, "options encryption: %s\n", qPrintable(message));
    std::abort();
}

// The progress dialog as the window has it: open until the top dialog is closed.
class ProgressDialogs final : public QObject, public test::DialogServiceStub
{
    Q_OBJECT

public:
    bool open = false;
    bool closed = false;

    using DialogServiceStub::ShowAsync;
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 2; }

    QCoro::Task<void> ShowProgressDialog(QString) override
    {
        open = true;
        co_await AwaitSignal(this, &ProgressDialogs::Closed);
        open = false;
    }
    void CloseTopDialog(bool) override
    {
        closed = true;
        Q_EMIT Closed();
    }

Q_SIGNALS:
    void Closed();
};

// A store on a fresh copy of the school year, opened and loaded.
struct OpenStore
{
    OpenStore()
    {
        if (!QFile::copy(bench::PersonalSchoolYearPath(), QDir(folder.path()).filePath(u"db"_s))) {
            Abort(u"cannot copy the school year"_s);
        }
        settings.m_DatabaseHasBeenDeleted = true;
        settings.m_DataModelVersion = 18;
        StoreEnvironment environment;
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        environment.encryption = &encryption;
        store = std::make_unique<DataService>(settings, environment);
        QCoro::waitFor(store->InitConnection({}));
    }
    ~OpenStore() { QCoro::waitFor(store->CloseConnection()); }

    QTemporaryDir folder;
    test::FakeSettings settings;
    EncryptionService encryption;
    std::unique_ptr<DataService> store;
};

// The CPU time this thread has used: unlike the wall clock, it does not grow while the thread waits
// for a core on a busy machine.
qint64 ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Stalls
{
    // The longest time the loop did not turn, on the wall clock.
    qint64 longestMs = 0;
    // The most CPU time one turn of the loop used: the GUI thread's own work in one step.
    qint64 longestCpuUs = 0;
};

// Runs the event loop until done() holds, measuring how long it did not turn.
Stalls RunMeasuringStalls(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    Stalls stalls;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = clock.elapsed();
        stalls.longestMs = std::max(stalls.longestMs, now - last);
        last = now;
    });
    tick.start();
    while (!done()) {
        const qint64 before = ThreadCpuMicroseconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        stalls.longestCpuUs = std::max(stalls.longestCpuUs, ThreadCpuMicroseconds() - before);
    }
    stalls.longestMs = std::max(stalls.longestMs, clock.elapsed() - last);
    return stalls;
}

void BM_TickEncryptDatabase(benchmark::State& state)
{
    double total = 0;
    double stall = 0;
    double stallCpu = 0;
    double bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ticked = std::make_unique<OpenStore>();
        EventCreatorService creator;
        CommandService commands(*ticked->store, creator);
        Messenger messenger;
        ProgressDialogs dialogs;
        DataService* store = ticked->store.get();
        OptionsSettingsServices services{ticked->settings, commands, messenger,
                                         [] { return QList<Holiday>(); }};
        services.dialogs = &dialogs;
        services.encryption = &ticked->encryption;
        services.isEncrypted = [store] { return store->IsEncrypted(); };
        services.encryptDatabase = [store] { return store->EncryptDatabase(); };
        services.decryptDatabase = [store] { return store->DecryptDatabase(); };
        OptionsSettingsViewModel options(std::move(services), u"de"_s);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        options.SetIsDbEncrypted(true);
        const Stalls stalls = RunMeasuringStalls([&] { return dialogs.closed && !dialogs.open; });
        total += double(clock.elapsed());
        stall = std::max(stall, double(stalls.longestMs));
        stallCpu = std::max(stallCpu, double(stalls.longestCpuUs) / 1000.0);
        if (!store->IsEncrypted()) {
            Abort(u"the database was not encrypted"_s);
        }

        state.PauseTiming();
        ticked.reset();
        OpenStore plain;
        QElapsedTimer bareClock;
        bareClock.start();
        QCoro::waitFor(plain.store->EncryptDatabase());
        bare += double(bareClock.elapsed());
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["dialog_ms"] = total / runs;
    state.counters["bare_encrypt_ms"] = bare / runs;
    state.counters["ratio"] = total / bare;
    state.counters["longest_stall_ms"] = stall;
    state.counters["longest_step_cpu_ms"] = stallCpu;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_TickEncryptDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

#include "optionsencryption_bench.moc"
