#pragma once

#include "common/messageof.h"
#include "common/messagetemplate.h"

#include <QString>
#include <QStringView>

#include <exception>

namespace vellora {

enum class LogLevel
{
    Verbose = 0,
    Debug = 1,
    Information = 2,
    Warning = 3,
    Error = 4,
    Fatal = 5
};

// The process's structured logger. Messages are templates with named placeholders in braces
// ("Opened {FileName}"), filled with the values in order; secrets are never handed to it.
// Thread-safe; writing never blocks on disk.
class ILogger
{
public:
    virtual ~ILogger() = default;

    // The one entry point: level, template, its rendering, and the error text (empty when none).
    virtual void Write(LogLevel level, QStringView messageTemplate, const QString& renderedMessage,
                       const QString& exceptionText) = 0;
    // Returns once every line written before is on disk: the program is about to end abruptly.
    virtual void Flush() {}

    template <typename... Args>
    void Log(LogLevel level, QStringView messageTemplate, const Args&... args)
    {
        Write(level, messageTemplate, MessageTemplate::Render(messageTemplate, {ToLogValue(args)...}),
              QString());
    }
    template <typename... Args>
    void Log(LogLevel level, const std::exception& error, QStringView messageTemplate, const Args&... args)
    {
        Write(level, messageTemplate, MessageTemplate::Render(messageTemplate, {ToLogValue(args)...}),
              TypedMessageOf(error));
    }

    template <typename... Args>
    void Verbose(QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Verbose, messageTemplate, args...);
    }
    template <typename... Args>
    void Debug(QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Debug, messageTemplate, args...);
    }
    template <typename... Args>
    void Information(QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Information, messageTemplate, args...);
    }
    template <typename... Args>
    void Warning(QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Warning, messageTemplate, args...);
    }
    template <typename... Args>
    void Error(QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Error, messageTemplate, args...);
    }
    template <typename... Args>
    void Error(const std::exception& error, QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Error, error, messageTemplate, args...);
    }
    template <typename... Args>
    void Fatal(const std::exception& error, QStringView messageTemplate, const Args&... args)
    {
        Log(LogLevel::Fatal, error, messageTemplate, args...);
    }
};

} // namespace vellora
