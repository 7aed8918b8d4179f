/*
 * Sends log events to a daily file through a spdlog queue with one worker thread, and passes the
 * more serious ones to the crash reporter. Write serves the reporter first, on the caller's
 * thread, and then leaves the file to the worker unless the queue is full. Flush waits a bounded
 * time for the worker, while destroying the logger waits until the worker has ended.
 */
#include "loggersetup.h"

#include "crashreporter.h"
#include "dailylogfilesink.h"

#include "common/datetime.h"

#include <QStringList>

#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level)
{
    switch (level) {
    case LogLevel::Verbose:
        return spdlog::level::trace;
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Information:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Fatal:
        break;
    }
    return spdlog::level::critical;
}

QString CrashLevel(LogLevel level)
{
    // Indexed by the level's number, so the entries must follow the order of LogLevel, with
    // Verbose at 0 and Fatal at 5. A new level needs an entry here and a case in ToSpdlog.
    static const QString names[] = {u"debug"_s, u"debug"_s, u"info"_s, u"warning"_s, u"error"_s, u"fatal"_s};
    return names[static_cast<int>(level)];
}

class SpdLogger final : public ILogger
{
public:
    SpdLogger(const QString& folder, CrashReporter* crashReporter)
        : m_pool(std::make_shared<spdlog::details::thread_pool>(LoggerSetup::QueueCapacity, 1))
        , m_crashReporter(crashReporter)
    {
        auto sink = std::make_shared<DailyLogFileSink>(folder);
        // The pool's own policy only matters when the check below races with another writer: it
        // then drops the oldest entry rather than block the caller.
        m_logger = std::make_shared<spdlog::async_logger>("vellora", sink, m_pool,
                                                          spdlog::async_overflow_policy::overrun_oldest);
        // spdlog's default level is info, which would drop Verbose and Debug lines before they
        // reach the queue.
        m_logger->set_level(spdlog::level::trace);
    }

    ~SpdLogger() override
    {
        // The pool writes what is queued before its worker ends.
        m_logger.reset();
        // The pool's destructor joins the worker thread. Entries still queued hold their own
        // reference to the logger, so resetting it first loses none of them.
        m_pool.reset();
    }

    void Write(LogLevel level, QStringView, const QString& renderedMessage,
               const QString& exceptionText) override
    {
        // This part comes before the queue check, so a line dropped from the file still reaches
        // the reporter. An error is captured before its own breadcrumb is added.
        if (m_crashReporter != nullptr && level >= LogLevel::Information) {
            if (level >= LogLevel::Error) {
                CrashEvent event;
                event.Level = CrashLevel(level);
                event.Message = renderedMessage;
                event.Exception = exceptionText;
                m_crashReporter->CaptureEvent(std::move(event));
            }
            Breadcrumb crumb;
            crumb.Timestamp = DateTime::UtcNow();
            crumb.Type = u"default"_s;
            crumb.Category = u"log"_s;
            crumb.Level = CrashLevel(level);
            crumb.Message = renderedMessage;
            m_crashReporter->AddBreadcrumb(crumb);
        }
        if (m_pool->queue_size() >= LoggerSetup::QueueCapacity) {
            return;
        }
        // The exception's lines follow the message, each ended by a line break: message "m" with
        // exception "a\nb" gives "m\na\nb\n".
        QString payload = renderedMessage;
        payload += u'\n';
        if (!exceptionText.isEmpty()) {
            for (const QString& line : exceptionText.split(u'\n')) {
                payload += line;
                payload += u'\n';
            }
        }
        const QByteArray bytes = payload.toUtf8();
        // A tick is 100 nanoseconds, so one second, 10,000,000 ticks, becomes 1,000,000,000.
        const std::int64_t nanoseconds = (DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks) * 100;
        const auto time = spdlog::log_clock::time_point(
            std::chrono::duration_cast<spdlog::log_clock::duration>(std::chrono::nanoseconds(nanoseconds)));
        // This overload takes finished text, so braces in a message are not read as format
        // placeholders. spdlog copies the text into the queue entry, so `bytes` may end with this
        // call.
        m_logger->log(time, spdlog::source_loc{}, ToSpdlog(level),
                      spdlog::string_view_t(bytes.constData(), static_cast<size_t>(bytes.size())));
    }

    void Flush() override
    {
        // One worker takes the queue in order: once the flush request has been taken, every line
        // before it has been written.
        m_logger->flush();
        // The limit keeps a stalled disk from holding the caller here for good; lines may then
        // still be queued on return.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_pool->queue_size() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    std::shared_ptr<spdlog::details::thread_pool> m_pool;
    std::shared_ptr<spdlog::async_logger> m_logger;
    // Not owned and may be null; a reporter given here must outlive the logger.
    CrashReporter* m_crashReporter;
};

} // namespace

std::shared_ptr<ILogger> LoggerSetup::InitLogger(const QString& folder, CrashReporter* crashReporter)
{
    return std::make_shared<SpdLogger>(folder,
                                       crashReporter != nullptr ? crashReporter : CrashReporter::Instance());
}

} // namespace vellora
