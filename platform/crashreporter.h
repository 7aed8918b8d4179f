#pragma once

#include "common/datetime.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QJsonObject;
class QNetworkAccessManager;

namespace vellora {

// A step the program took before a report, kept to show what led to it.
struct Breadcrumb
{
    DateTime Timestamp;
    QString Type;
    QString Category;
    QString Message;
    QString Level;
    std::optional<QMap<QString, QString>> Data;

    // As a report holds it: the same in an event's report and in a fatal signal's.
    QJsonObject ToJson() const;
};

// One crash report.
struct CrashEvent
{
    QString EventId;
    DateTime Timestamp;
    QString Level;
    QString Message;
    QString Exception;
    QMap<QString, QString> Tags;
    std::vector<Breadcrumb> Breadcrumbs;

    QByteArray ToJson() const;
};

class ICrashEventProcessor
{
public:
    virtual ~ICrashEventProcessor() = default;
    virtual CrashEvent Process(CrashEvent event) = 0;
};

struct CrashReportOptions
{
    // Where reports are sent; empty: reports stay on disk and nothing is sent.
    QString Dsn;
    // Diagnostic output of the reporter itself.
    bool Debug = false;
    // Reports of fatal errors, and reports waiting to be sent.
    QString ReportFolder;
    std::vector<std::shared_ptr<ICrashEventProcessor>> EventProcessors;
    // Returns nothing to drop a breadcrumb.
    std::function<std::optional<Breadcrumb>(const Breadcrumb&)> BeforeBreadcrumb;
    int MaxBreadcrumbs = 100;
};

// Our own small crash-reporting client. A fatal error (an exception that ends the program, a
// fatal signal) always leaves a report file in the report folder; reports are sent to the
// endpoint only when one is configured, and a report that was sent is deleted.
class CrashReporter : public QObject
{
    Q_OBJECT
public:
    explicit CrashReporter(CrashReportOptions options);
    ~CrashReporter() override;

    // The one client of the process, once started; none before.
    static CrashReporter* Instance();
    static void Start(CrashReportOptions options);

    const CrashReportOptions& Options() const { return m_options; }

    void AddBreadcrumb(const Breadcrumb& breadcrumb);
    // Runs the processors and attaches the breadcrumbs.
    CrashEvent Prepare(CrashEvent event);
    // A non-fatal report: kept for sending when an endpoint is configured, else dropped (the log
    // holds it). Returns the report file, or nothing.
    std::optional<QString> CaptureEvent(CrashEvent event);
    // A fatal report: always written. Returns the report file.
    QString WriteReport(CrashEvent event);
    // Sends every waiting report and deletes those the endpoint accepted; returns their number.
    QCoro::Task<int> SendPendingReportsAsync(QNetworkAccessManager* network);
    // The report files waiting in the report folder, oldest name first.
    QStringList PendingReports() const;
    // At a start: the reports an earlier run left, sent once the event loop runs when an endpoint
    // is configured; they stay in the folder otherwise.
    QStringList OfferPendingReports();

    // Installs the handlers that write a report when the program dies of an uncaught exception or
    // a fatal signal. A fatal signal's report also holds the faulting thread's stack (addresses with
    // their module, offset and build id), the faulting address and the last breadcrumbs.
    void InstallFatalHandlers();

private:
    void ScheduleSend();

    CrashReportOptions m_options;
    mutable QMutex m_mutex;
    std::deque<Breadcrumb> m_breadcrumbs;
    QNetworkAccessManager* m_network = nullptr;
    bool m_sending = false;
    // Whether breadcrumbs also go to the fatal-signal handler's report (the installing client).
    bool m_keepsSignalBreadcrumbs = false;
};

} // namespace vellora
