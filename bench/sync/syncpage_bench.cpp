// The real program on the school year, its sync page open, uploads the sync file to OneDrive, the
// drive a fake Microsoft server on 127.0.0.1 in a thread of its own; the upload started from the
// page shows the progress dialog. Reported: how often the dialog's progress text changed (goal: at
// most 30 times in any second) and the GUI thread's CPU time in the turns of its event loop that
// changed the text, the bindings and layout that follow it included, as a share of the upload's
// time (goal: under 5 %). Those turns may handle other events too: the share is an upper bound.

#include "fakehttpserver.h"
#include "machineload.h"
#include "programbench.h"

#include "app/serviceprovider.h"
#include "contracts/isyncstate.h"
#include "contracts/ivellorasettingsservice.h"
#include "viewmodels/common/command.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;
using vellora::bench::GuiThreadCpuMilliseconds;

namespace {

// A OneDrive account on a fake Microsoft server: signed in by the stored refresh token, an empty
// sync folder, uploads in sessions of pieces (the school year's file is above the single-request
// limit) or in one request. The server runs in a thread of its own, so its work is not counted as
// the program's.
class FakeOneDrive
{
public:
    FakeOneDrive()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_server = new test::FakeHttpServer;
                m_base = m_server->BaseUrl();
                m_server->handler = [this](const test::FakeHttpRequest& request) { return Answer(request); };
            },
            Qt::BlockingQueuedConnection);
    }
    ~FakeOneDrive()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    FakeOneDrive(const FakeOneDrive&) = delete;
    FakeOneDrive& operator=(const FakeOneDrive&) = delete;

    QString BaseUrl() const { return m_base; }
    qsizetype Uploads()
    {
        QMutexLocker lock(&m_mutex);
        return m_uploads;
    }
    qint64 LastUploadBytes()
    {
        QMutexLocker lock(&m_mutex);
        return m_lastBytes;
    }

private:
    test::FakeHttpResponse Answer(const test::FakeHttpRequest& request)
    {
        const QByteArray path = request.Path();
        const QByteArray line = request.Method + ' ' + path;
        if (line == "POST /common/oauth2/v2.0/token") {
            return test::FakeHttpResponse::Json(
                R"({"access_token":"at","refresh_token":"rt","expires_in":3600})");
        }
        if (line == "GET /v1.0/me") {
            return test::FakeHttpResponse::Json(
                R"({"displayName":"Teacher","userPrincipalName":"t@example.org"})");
        }
        if (line == "GET /v1.0/me/drive") {
            return test::FakeHttpResponse::Json(
                R"({"quota":{"remaining":100000000000,"total":200000000000}})");
        }
        if (line == "GET /v1.0/me/drive/root:/Vellora/Sync") {
            return test::FakeHttpResponse::Json(R"({"id":"F"})");
        }
        if (request.Method == "GET" && path.startsWith("/v1.0/me/drive/items/F/children")) {
            return test::FakeHttpResponse::Json(R"({"value":[]})");
        }
        if (request.Method == "POST" && path.endsWith(":/createUploadSession")) {
            return test::FakeHttpResponse::Json(R"({"uploadUrl":")" + m_base.toUtf8() + R"(/session"})");
        }
        QMutexLocker lock(&m_mutex);
        if (line == "PUT /session") {
            // "bytes first-last/total": the last piece ends the upload.
            const QByteArray range = request.Header("content-range");
            const QList<QByteArray> parts = range.mid(6).split('/');
            const qint64 last = parts.value(0).split('-').value(1).toLongLong();
            const qint64 total = parts.value(1).toLongLong();
            if (last + 1 < total) {
                return test::FakeHttpResponse::Json(R"({"nextExpectedRanges":[]})", 202);
            }
            ++m_uploads;
            m_lastBytes = total;
            return test::FakeHttpResponse::Json(R"({"id":"S"})", 201);
        }
        if (request.Method == "PUT" && path.endsWith(":/content")) {
            ++m_uploads;
            m_lastBytes = request.Body.size();
            return test::FakeHttpResponse::Json(R"({"id":"S"})", 201);
        }
        return test::FakeHttpResponse::WithStatus(404);
    }

    QThread m_thread;
    QObject m_context;
    test::FakeHttpServer* m_server = nullptr;
    QString m_base;
    QMutex m_mutex;
    qsizetype m_uploads = 0;
    qint64 m_lastBytes = 0;
};

// The program over the school year, signed in to the fake OneDrive with a sync password.
void SignIn(IVelloraSettingsService& settings, const QString& baseUrl)
{
    settings.SetSyncPassword(u"sync-secret"_s);
    settings.SetCloudProvider(0);
    settings.SetRefreshToken(u"rt"_s);
    settings.SetMicrosoftIdentityHost(baseUrl);
    settings.SetMicrosoftGraphHost(baseUrl);
    // Nothing online is newer: the start offers no download.
    settings.SetLastSyncDate(DateTime::UtcNow());
}

struct Run
{
    double wallMs = 0;
    double guiCpuMs = 0;
    double progressCpuMs = 0;
    double longestStepMs = 0;
};

// Runs the event loop until done, one turn at a time; a turn in which the progress text changed
// counts whole as time spent on progress.
template <typename Done>
Run Measure(const std::function<void()>& start, Done done, bool& progressChanged)
{
    Run run;
    QElapsedTimer wall;
    const double cpuAtStart = GuiThreadCpuMilliseconds();
    wall.start();
    start();
    QElapsedTimer step;
    while (!done()) {
        progressChanged = false;
        const double cpu = GuiThreadCpuMilliseconds();
        step.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        run.longestStepMs = std::max(run.longestStepMs, double(step.nsecsElapsed()) / 1e6);
        if (progressChanged) {
            run.progressCpuMs += GuiThreadCpuMilliseconds() - cpu;
        }
    }
    run.wallMs = double(wall.nsecsElapsed()) / 1e6;
    run.guiCpuMs = GuiThreadCpuMilliseconds() - cpuAtStart;
    return run;
}

// The most changes that fell into any one second.
int MostInASecond(const std::vector<double>& times)
{
    int most = 0;
    std::size_t first = 0;
    for (std::size_t last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= 1000.0) {
            ++first;
        }
        most = std::max(most, int(last - first + 1));
    }
    return most;
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_UploadWithSyncPageOpen(benchmark::State& state)
{
    FakeOneDrive drive;
    bench::SchoolYearProgram program(
        [&drive](IVelloraSettingsService& settings) { SignIn(settings, drive.BaseUrl()); });
    if (!program.Started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    ServiceProvider& provider = program.Provider();
    ISyncState& syncState = provider.GetRequiredService<ISyncState>();
    auto page = provider.GetService<SyncSettingsViewModel>();

    std::vector<double> changes;
    bool changed = false;
    QElapsedTimer sinceStart;
    QObject::connect(page.get(), &SyncSettingsViewModel::progressChanged, page.get(), [&] {
        if (!page->Progress().isEmpty()) {
            changes.push_back(double(sinceStart.nsecsElapsed()) / 1e6);
            changed = true;
        }
    });

    program.Show(u"Views.SyncView"_s);
    std::vector<double> progressShares, busyShares, progressCpu, longest, mostPerSecond, counts;
    qsizetype uploads = 0;
    for (auto _ : state) {
        changes.clear();
        sinceStart.start();
        bool started = false;
        bool dialogShown = false;
        const Run run =
            Measure([&] { page->UploadCommand()->execute(); },
                    [&] {
                        started = started || syncState.IsSyncInProgress();
                        dialogShown = dialogShown || program.OpenDialogs() > 0;
                        return started && !page->UploadCommand()->running() && program.OpenDialogs() == 0;
                    },
                    changed);
        bench::SchoolYearProgram::Settle();
        if (!dialogShown || changes.empty()) {
            state.SkipWithError("the progress dialog did not show the upload's progress");
            return;
        }
        if (drive.Uploads() != ++uploads) {
            state.SkipWithError("the upload did not reach the drive");
            return;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        progressShares.push_back(run.progressCpuMs / run.wallMs);
        busyShares.push_back(run.guiCpuMs / run.wallMs);
        progressCpu.push_back(run.progressCpuMs);
        longest.push_back(run.longestStepMs);
        counts.push_back(double(changes.size()));
        mostPerSecond.push_back(MostInASecond(changes));
    }
    state.counters["file_bytes"] = double(drive.LastUploadBytes());
    state.counters["text_changes"] = Median(counts);
    state.counters["text_changes_most_in_1s"] = *std::max_element(mostPerSecond.begin(), mostPerSecond.end());
    state.counters["progress_cpu_ms"] = Median(progressCpu);
    state.counters["gui_pct_for_progress"] = Median(progressShares) * 100;
    state.counters["gui_busy_pct"] = Median(busyShares) * 100;
    state.counters["longest_gui_step_ms"] = Median(longest);
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_UploadWithSyncPageOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace
