// One upload and one download of the school-year sync file through each cloud drive client, the
// drive a fake server on 127.0.0.1 that keeps the file in memory, and WebDAV against Apache httpd
// with mod_dav on 127.0.0.1 (the server the WebDAV tests use, started here when VELLORA_WEBDAV_DIR
// names none). Goal: each round trip under 0.5 s and no stall of the GUI thread over 16 ms; uploads
// stream, so the peak memory stays near the file's size held once by the fake server.

#include "fakehttpserver.h"
#include "fakesettings.h"
#include "machineload.h"
#include "schoolyear.h"
#include "syncfiletool.h"
#include "waitfor.h"

#include "core/cloud/googledriveservicev2.h"
#include "core/cloud/googledriveservicev3.h"
#include "core/cloud/microsoftonedriveservice.h"
#include "core/cloud/webdavservice.h"
#include "platform/filestorageservice.h"
#include "platform/givenpathfilewrapper.h"
#include "platform/webauthenticationservice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

const QString& SyncFilePath()
{
    static const QString path = [] {
        const QString target = bench::RunFolder().filePath(u"vellora-sync-20240315.vlsync"_s);
        QCoro::waitFor(bench::WriteSyncFile(bench::RunSchoolYear(), u"secret"_s, target));
        return target;
    }();
    return path;
}

// The one stored file of the fake drive, whatever the request's path names.
test::FakeHttpResponse Store(QByteArray& stored, const test::FakeHttpRequest& request, const QString&)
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

// The same for the drive of API 2: its listing names "items", and a download first reads the file's
// description for the address of its content.
test::FakeHttpResponse StoreV2(QByteArray& stored, const test::FakeHttpRequest& request, const QString& base)
{
    if (request.Method == "PUT" || request.Method == "POST") {
        stored = request.Body;
        return test::FakeHttpResponse::Json(R"({"id":"sync"})");
    }
    if (request.Target.contains("files/?q=")) {
        return test::FakeHttpResponse::Json(
            R"({"items":[{"id":"sync","title":"vellora-sync-20240315.vlsync","modifiedDate":)"
            R"("2024-03-15T08:00:00Z","fileSize":")" +
            QByteArray::number(stored.size()) + R"("}]})");
    }
    if (request.Path().endsWith("/files/sync")) {
        return test::FakeHttpResponse::Json(R"({"id":"sync","downloadUrl":")" + base.toUtf8() +
                                            R"(/content/sync"})");
    }
    return test::FakeHttpResponse{200, stored, "application/octet-stream"};
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Times each round trip (the upload, then the download) and watches the GUI thread meanwhile: a
// timer due every millisecond that comes late shows how long the thread was held.
template <typename Upload, typename Download>
void TimeRoundTrips(benchmark::State& state, Upload upload, Download download)
{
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
        upload();
        download();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ticker.stop();
    }
    state.counters["file_bytes"] = double(QFileInfo(SyncFilePath()).size());
    state.counters["gui_stall_ms"] = longestStall;
    state.counters["peak_rss_kb"] = double(PeakKilobytes());
    bench::RecordMachineLoad(state);
}

template <typename Drive, auto Answer>
void RoundTrip(benchmark::State& state)
{
    test::FakeHttpServer server;
    QByteArray stored;
    server.handler = [&stored, base = server.BaseUrl()](const test::FakeHttpRequest& request) {
        return Answer(stored, request, base);
    };
    test::FakeSettings settings;
    settings.m_GoogleApisHost = server.BaseUrl();
    settings.m_MicrosoftGraphHost = server.BaseUrl();
    WebAuthenticationService web;
    FileStorageService storage;
    Drive drive(storage, settings, web);
    drive.SetAccessToken(u"token"_s);
    GivenPathFileWrapper file(SyncFilePath());
    TimeRoundTrips(
        state,
        [&] { test::WaitFor(drive.UploadFile(u"vellora-sync-20240315.vlsync"_s, file, u"folder"_s, {})); },
        [&] {
            test::WaitFor(
                drive.DownloadFile(StorageFolderKind::Temporary, u"sync"_s, u"bench-download"_s, {}));
        });
}

void BM_OneDriveRoundTrip(benchmark::State& state)
{
    RoundTrip<MicrosoftOneDriveService, Store>(state);
}
BENCHMARK(BM_OneDriveRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_GoogleDriveV3RoundTrip(benchmark::State& state)
{
    RoundTrip<GoogleDriveServicev3, Store>(state);
}
BENCHMARK(BM_GoogleDriveV3RoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_GoogleDriveV2RoundTrip(benchmark::State& state)
{
    RoundTrip<GoogleDriveServicev2, StoreV2>(state);
}
BENCHMARK(BM_GoogleDriveV2RoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The Apache server of the WebDAV tests: the one VELLORA_WEBDAV_DIR names, or one started here in a
// folder of its own and stopped again when the benchmark ends.
class WebDavServer
{
public:
    WebDavServer()
    {
        m_folder = qEnvironmentVariable("VELLORA_WEBDAV_DIR");
        if (m_folder.isEmpty()) {
            // Not a private temporary folder: the server drops to a user of its own that must reach it.
            m_folder = QDir::tempPath() + u"/vellora-bench-webdav-"_s +
                       QString::number(QCoreApplication::applicationPid());
            m_started = QProcess::execute(Script(), {u"start"_s, m_folder}) == 0;
        }
        QFile url(m_folder + u"/http_url"_s);
        if (url.open(QIODevice::ReadOnly)) {
            m_url = QString::fromUtf8(url.readAll()).trimmed();
        }
    }
    ~WebDavServer()
    {
        if (m_started) {
            QProcess::execute(Script(), {u"stop"_s, m_folder});
            QDir(m_folder).removeRecursively();
        }
    }
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    // The served DAV folder's address; empty when no server runs.
    QString Url() const { return m_url; }

private:
    static QString Script() { return QStringLiteral(VELLORA_SOURCE_DIR "/scripts/webdav-server.sh"); }

    QString m_folder;
    QString m_url;
    bool m_started = false;
};

void BM_WebDavRoundTrip(benchmark::State& state)
{
    const WebDavServer server;
    if (server.Url().isEmpty()) {
        state.SkipWithError("no WebDAV server: Apache httpd with mod_dav could not be started");
        return;
    }
    FileStorageService storage;
    WebDavService service(storage);
    const WebDavLoginResult login =
        test::WaitFor(service.PerformWebDavLogin(server.Url(), u"teacher"_s, u"dav-test"_s, false));
    if (!login.IsSuccess) {
        state.SkipWithError("the WebDAV login failed");
        return;
    }
    const QString folder = test::WaitFor(service.CreateFolder(u"bench/Vellora/Sync"_s));
    GivenPathFileWrapper file(SyncFilePath());
    const QString name = QFileInfo(SyncFilePath()).fileName();
    // The file's address on the server as a listing gives it, from a first upload.
    test::WaitFor(service.UploadFile(name, file, folder));
    const std::optional<CloudFile> listed =
        test::WaitFor(service.GetNewestFile(u"bench/Vellora/Sync"_s, u".vlsync"_s, u"vellora-sync-"_s));
    if (!listed) {
        state.SkipWithError("the uploaded file is not listed");
        return;
    }
    TimeRoundTrips(
        state, [&] { test::WaitFor(service.UploadFile(name, file, folder)); },
        [&] {
            test::WaitFor(service.DownloadFile(StorageFolderKind::Temporary, u"bench/Vellora/Sync"_s,
                                               listed->Id, u"bench-download"_s, listed->Size, {}));
        });
}
BENCHMARK(BM_WebDavRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
