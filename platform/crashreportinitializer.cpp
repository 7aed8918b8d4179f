/*
 * Builds the crash reporter's options and starts it with them. Both Init overloads begin from
 * DefaultOptions; the one with a callback lets the caller change the result before the start, so
 * it can also replace the processor and the filter set there. Once attached, the processor adds
 * the run time to an event, and the filter either drops a breadcrumb or passes it on unchanged.
 */
#include "crashreportinitializer.h"

#include "common/timespanextensions.h"
#include "knownfolders.h"

using namespace Qt::StringLiterals;

namespace vellora {

CrashEvent RuntimeCrashEventProcessor::Process(CrashEvent event)
{
    // Elapsed time from the UTC clock: the local clock jumps when daylight saving starts or ends.
    const DateTime now = DateTime::UtcNow();
    DateTime start;
    {
        // The lock covers the check and the assignment together, so two events arriving at once
        // cannot each set a start.
        QMutexLocker lock(&m_mutex);
        if (!m_start) {
            // The first event sets the start and so reports a run time of zero.
            m_start = now;
        }
        start = *m_start;
    }
    event.Tags.insert(u"app_runtime"_s, TimeSpanExtensions::ToShortTimeString(now - start));
    return event;
}

std::optional<Breadcrumb> CrashReportInitializer::FilterBreadcrumb(const Breadcrumb& breadcrumb)
{
    if (breadcrumb.Type == u"http"_s && breadcrumb.Data) {
        const auto url = breadcrumb.Data->constFind(u"url"_s);
        if (url != breadcrumb.Data->cend() && (url->contains(u"graph"_s) || url->contains(u"drive"_s))) {
            return std::nullopt;
        }
    }
    return breadcrumb;
}

CrashReportOptions CrashReportInitializer::DefaultOptions(const QString& endpoint)
{
    CrashReportOptions options;
    options.Dsn = endpoint;
    options.Debug = false;
    options.ReportFolder = KnownFolders::TemporaryPath() + u"/crash-reports"_s;
    options.EventProcessors.push_back(std::make_shared<RuntimeCrashEventProcessor>());
    options.BeforeBreadcrumb = &CrashReportInitializer::FilterBreadcrumb;
    return options;
}

void CrashReportInitializer::Init(const QString& endpoint)
{
    CrashReporter::Start(DefaultOptions(endpoint));
}

void CrashReportInitializer::Init(const QString& endpoint,
                                  const std::function<void(CrashReportOptions&)>& configure)
{
    CrashReportOptions options = DefaultOptions(endpoint);
    if (configure) {
        configure(options);
    }
    CrashReporter::Start(std::move(options));
}

} // namespace vellora
