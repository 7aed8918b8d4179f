#pragma once

#include "contracts/ilogger.h"

#include <memory>

namespace vellora {

class CrashReporter;

class LoggerSetup
{
public:
    static constexpr std::size_t QueueCapacity = 10000;

    // The process's logger: every event goes through a bounded queue of 10000 entries to the daily
    // file in the folder (when the queue is full, new events are dropped and the caller never
    // waits), and from Information up to the crash reporter (Error and Fatal as reports, the rest
    // as breadcrumbs). The reporter defaults to the started one.
    static std::shared_ptr<ILogger> InitLogger(const QString& folder, CrashReporter* crashReporter = nullptr);
};

} // namespace vellora
