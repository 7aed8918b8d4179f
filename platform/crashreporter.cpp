/*
 * Records crashes as JSON files in the report folder and posts them to an endpoint when one is
 * configured. Start creates the one reporter of the process and installs the fatal handlers.
 * AddBreadcrumb keeps a bounded trail, Prepare copies it into an event and runs the processors,
 * and WriteReport puts the result on disk. Sending reads those files back, so reports of an
 * earlier run go out the same way as new ones. The breadcrumbs are shared between callers and
 * guarded by m_mutex.
 */
#include "crashreporter.h"

#include "common/messageof.h"
#include "contracts/ilogger.h"
#include "fatalsignalreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUuid>

#include <QCoro/QCoroNetworkReply>

#include <csignal>
#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Held only while the pointer is read or set. Instance hands it out unlocked, which relies on
// Start not replacing an existing reporter.
QMutex g_instanceMutex;
std::unique_ptr<CrashReporter> g_instance;

// The handler that was active before OnTerminate, which calls it last.
std::terminate_handler g_previousTerminate = nullptr;

QString TimestampText(const DateTime& value)
{
    return value.ToString(u"yyyy-MM-ddTHH:mm:ss.fffZ");
}

void OnTerminate()
{
    // Restores the default action, so that the abort at the end does not enter an installed
    // SIGABRT handler after this report.
    std::signal(SIGABRT, SIG_DFL);
    if (CrashReporter* reporter = CrashReporter::Instance()) {
        CrashEvent event;
        event.Level = u"fatal"_s;
        event.Message = u"An error occured"_s;
        // Terminate can also be called with no exception in flight; Exception then stays empty and
        // ToJson leaves it out.
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                event.Exception = TypedMessageOf(error);
            } catch (...) {
                event.Exception = u"unknown exception"_s;
            }
        }
        // No exception may leave a terminate handler, so a failed report is given up and the
        // process still ends.
        try {
            reporter->WriteReport(reporter->Prepare(std::move(event)));
        } catch (...) {
        }
    }
    if (g_previousTerminate != nullptr) {
        g_previousTerminate();
    }
    // Reached when there was no previous handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

} // namespace

QJsonObject Breadcrumb::ToJson() const
{
    QJsonObject item;
    item.insert(u"timestamp"_s, TimestampText(Timestamp));
    item.insert(u"type"_s, Type);
    item.insert(u"category"_s, Category);
    item.insert(u"message"_s, Message);
    item.insert(u"level"_s, Level);
    if (Data) {
        QJsonObject data;
        for (auto it = Data->cbegin(); it != Data->cend(); ++it) {
            data.insert(it.key(), it.value());
        }
        item.insert(u"data"_s, data);
    }
    return item;
}

QByteArray CrashEvent::ToJson() const
{
    QJsonObject root;
    root.insert(u"event_id"_s, EventId);
    root.insert(u"timestamp"_s, TimestampText(Timestamp));
    root.insert(u"level"_s, Level);
    root.insert(u"message"_s, Message);
    if (!Exception.isEmpty()) {
        root.insert(u"exception"_s, Exception);
    }
    QJsonObject tags;
    for (auto it = Tags.cbegin(); it != Tags.cend(); ++it) {
        tags.insert(it.key(), it.value());
    }
    root.insert(u"tags"_s, tags);
    QJsonArray crumbs;
    for (const Breadcrumb& crumb : Breadcrumbs) {
        crumbs.append(crumb.ToJson());
    }
    root.insert(u"breadcrumbs"_s, crumbs);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

CrashReporter::CrashReporter(CrashReportOptions options)
    : m_options(std::move(options))
{}

CrashReporter::~CrashReporter() = default;

CrashReporter* CrashReporter::Instance()
{
    QMutexLocker lock(&g_instanceMutex);
    return g_instance.get();
}

void CrashReporter::Start(CrashReportOptions options)
{
    QMutexLocker lock(&g_instanceMutex);
    // A second Start changes nothing, and its options are ignored.
    if (g_instance) {
        return;
    }
    g_instance = std::make_unique<CrashReporter>(std::move(options));
    // Released first because OnTerminate takes this non-recursive mutex through Instance: a
    // termination during the installation would deadlock.
    lock.unlock();
    g_instance->InstallFatalHandlers();
}

void CrashReporter::AddBreadcrumb(const Breadcrumb& breadcrumb)
{
    std::optional<Breadcrumb> kept = breadcrumb;
    if (m_options.BeforeBreadcrumb) {
        // The hook may change or drop the breadcrumb. It runs before m_mutex is taken, so it can
        // call Prepare without a deadlock.
        kept = m_options.BeforeBreadcrumb(breadcrumb);
    }
    if (!kept) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    // Has to precede the move below, which empties the breadcrumb.
    if (m_keepsSignalBreadcrumbs) {
        FatalSignalReport::KeepBreadcrumb(*kept);
    }
    m_breadcrumbs.push_back(std::move(*kept));
    // The oldest go first: with a limit of 100, the 101st breadcrumb pushes out the first. A limit
    // of 0 keeps none.
    while (static_cast<int>(m_breadcrumbs.size()) > m_options.MaxBreadcrumbs) {
        m_breadcrumbs.pop_front();
    }
}

CrashEvent CrashReporter::Prepare(CrashEvent event)
{
    if (event.EventId.isEmpty()) {
        event.EventId = QUuid::createUuid().toString(QUuid::Id128);
    }
    // A default-constructed timestamp counts as not set.
    if (event.Timestamp == DateTime()) {
        event.Timestamp = DateTime::UtcNow();
    }
    {
        QMutexLocker lock(&m_mutex);
        // Replaces any breadcrumbs the caller had put into the event. The lock ends with this
        // block, so the processors run without it.
        event.Breadcrumbs.assign(m_breadcrumbs.begin(), m_breadcrumbs.end());
    }
    for (const auto& processor : m_options.EventProcessors) {
        // Processors run in list order, each on the result of the one before, and can also change
        // the breadcrumbs.
        event = processor->Process(std::move(event));
    }
    return event;
}

// Expects an event that went through Prepare: the id forms the file name, and without one, reports
// would share "crash-.json".
QString CrashReporter::WriteReport(CrashEvent event)
{
    QDir().mkpath(m_options.ReportFolder);
    const QString path = QDir(m_options.ReportFolder).filePath(u"crash-"_s + event.EventId + u".json"_s);
    // The report appears under its final name only once it is complete, so a sending run does not
    // pick up half a file.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(event.ToJson());
        file.commit();
    }
    return path;
}

std::optional<QString> CrashReporter::CaptureEvent(CrashEvent event)
{
    if (m_options.Dsn.isEmpty()) {
        return std::nullopt;
    }
    const QString path = WriteReport(Prepare(std::move(event)));
    ScheduleSend();
    return path;
}

void CrashReporter::ScheduleSend()
{
    // Without an application object no event loop can run the queued call; the report waits in the
    // folder.
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // Sent from the reporter's own thread, the application's, where its network lives; a
    // reporter that is gone by then sends nothing.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_network == nullptr) {
                m_network = new QNetworkAccessManager(this);
            }
            // The task is not awaited: a QCoro task starts at once and goes on after its handle is
            // gone.
            SendPendingReportsAsync(m_network);
        },
        Qt::QueuedConnection);
}

QStringList CrashReporter::PendingReports() const
{
    const QDir folder(m_options.ReportFolder);
    QStringList paths;
    for (const QString& name : folder.entryList({u"crash-*.json"_s}, QDir::Files, QDir::Name)) {
        paths << folder.filePath(name);
    }
    return paths;
}

QStringList CrashReporter::OfferPendingReports()
{
    const QStringList pending = PendingReports();
    if (!pending.isEmpty() && !m_options.Dsn.isEmpty()) {
        ScheduleSend();
    }
    return pending;
}

QCoro::Task<int> CrashReporter::SendPendingReportsAsync(QNetworkAccessManager* network)
{
    // One sending run at a time, so that no report goes out twice.
    if (m_options.Dsn.isEmpty() || m_sending) {
        co_return 0;
    }
    // Set before the first co_await, so a call made while this one is suspended returns 0. The
    // flag is a plain bool, so calls belong on one thread.
    m_sending = true;
    const QDir folder(m_options.ReportFolder);
    // Listed once: a report written during this run stays on disk for a later one.
    const QStringList names = folder.entryList({u"crash-*.json"_s}, QDir::Files, QDir::Name);
    int sent = 0;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray body = file.readAll();
        file.close();
        QNetworkRequest request{QUrl(m_options.Dsn)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply* reply = network->post(request, body);
        co_await reply;
        // Without an HTTP response the attribute is missing and gives 0, which fails the range
        // check below.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Deletion waits for the event loop, and nothing below suspends before the last use of
        // reply.
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
            // Removed only after a 2xx answer; otherwise the file stays for another try.
            QFile::remove(folder.filePath(name));
            ++sent;
        } else if (m_options.Debug) {
            std::fprintf(stderr, "crash report %s not sent: %s\n", qPrintable(name),
                         qPrintable(reply->errorString()));
        }
    }
    m_sending = false;
    co_return sent;
}

void CrashReporter::InstallFatalHandlers()
{
    // To be run once per process: a second call would store OnTerminate as its own predecessor,
    // and it would then call itself.
    g_previousTerminate = std::set_terminate(&OnTerminate);
    // Under the lock, so that each breadcrumb reaches the signal report once: those kept so far
    // with the installation, each later one as it comes.
    QMutexLocker lock(&m_mutex);
    FatalSignalReport::Install(m_options.ReportFolder, m_options.MaxBreadcrumbs, m_breadcrumbs);
    m_keepsSignalBreadcrumbs = true;
}

} // namespace vellora
