// One upload and one download of the school-year sync file through each cloud drive client, the
// drive a fake server on 127.0.0.1 that keeps the file in memory. Goal: each round trip under
// 0.5 s and no stall of the GUI thread over 16 ms; uploads stream, so the peak memory stays near
// the file's size held once by the fake server.

#include "fakehttpserver.h"
#include "fakesettings.h"
#include "machineload.h"
#include "schoolyear.h"
#include "syncfiletool.h"
#include "waitfor.h"

#include "core/cloud/googledriveservicev3.h"
#include "core/cloud/microsoftonedriveservice.h"
#include "platform/filestorageservice.h"
#include "platform/givenpathfilewrapper.h"
#include "platform/webauthenticationservice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

const QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString& SyncFilePath()
{
    static const QString path = [] {
        const QString database = Folder().filePath(u"schoolyear.db"_s);
        bench::PrepareSchoolYear(database);
        const QString target = Folder().filePath(u"vellora-sync-20240315.vlsync"_s);
        QCoro::waitFor(bench::WriteSyncFile(database, u"secret"_s, target));
        return target;
    }();
    return path;
}

// The one stored file of the fake drive, whatever the request's path names.
test::FakeHttpResponse Store(QByteArray& stored, const test::FakeHttpRequest& request)
{
    if (request.Method == "PUT" || request.Method == "PATCH" || request.Method == "POST") {
        stored = request.Body;
        return test::FakeHttpResponse::Json(R"({"id":"sync"})");
    }
    if (request.Target.contains("files/?q=")) {
        return test::FakeHttpResponse::Json(
            R"({"files":[{"id":"sync","name":"vellora-sync-20240315.vlsync"}]})");
    }
    return test::FakeHttpResponse{200, stored, "application/octet-stream"};
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <typename Drive>
void RoundTrip(benchmark::State& state)
{
    const QString source = SyncFilePath();
    test::FakeHttpServer server;
    QByteArray stored;
    server.handler = [&stored](const test::FakeHttpRequest& request) { return Store(stored, request); };
    test::FakeSettings settings;
    settings.m_GoogleApisHost = server.BaseUrl();
    settings.m_MicrosoftGraphHost = server.BaseUrl();
    WebAuthenticationService web;
    FileStorageService storage;
    Drive drive(storage, settings, web);
    drive.SetAccessToken(u"token"_s);
    GivenPathFileWrapper file(source);

    double longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longestStall = std::max(longestStall, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    for (auto _ : state) {
        sinceTick.start();
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        test::WaitFor(drive.UploadFile(u"vellora-sync-20240315.vlsync"_s, file, u"folder"_s, {}));
        test::WaitFor(drive.DownloadFile(StorageFolderKind::Temporary, u"sync"_s, u"bench-download"_s, {}));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ticker.stop();
    }
    state.counters["file_bytes"] = double(QFileInfo(source).size());
    state.counters["gui_stall_ms"] = longestStall;
    state.counters["peak_rss_kb"] = double(PeakKilobytes());
    bench::RecordMachineLoad(state);
}

void BM_OneDriveRoundTrip(benchmark::State& state)
{
    RoundTrip<MicrosoftOneDriveService>(state);
}
BENCHMARK(BM_OneDriveRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_GoogleDriveV3RoundTrip(benchmark::State& state)
{
    RoundTrip<GoogleDriveServicev3>(state);
}
BENCHMARK(BM_GoogleDriveV3RoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
