#pragma once

#include "crashreporter.h"

#include <functional>

namespace vellora {

// Tags every crash report with the time the program had been running: "app_runtime" as
// "00h:00m:00s" from the first report of the run on.
class RuntimeCrashEventProcessor final : public ICrashEventProcessor
{
public:
    CrashEvent Process(CrashEvent event) override;

private:
    QMutex m_mutex;
    std::optional<DateTime> m_start;
};

// Starts the crash-report client of the process, before the application and its services exist.
class CrashReportInitializer
{
public:
    static void Init(const QString& endpoint);
    static void Init(const QString& endpoint, const std::function<void(CrashReportOptions&)>& configure);

    // Requests to the cloud drives carry addresses with account data; their breadcrumbs are dropped.
    static std::optional<Breadcrumb> FilterBreadcrumb(const Breadcrumb& breadcrumb);
    // The options before the configuration callback runs.
    static CrashReportOptions DefaultOptions(const QString& endpoint);
};

} // namespace vellora
