#include "qtlogforwarding.h"

#include "contracts/ilogger.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

struct Forwarding
{
    QMutex mutex;
    std::shared_ptr<ILogger> logger;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Forwarding& State()
{
    static Forwarding state;
    return state;
}

// Set while this thread hands a message to the logger: a message the logger's own work raises
// goes only to the handler before, never round again.
thread_local bool t_forwarding = false;

LogLevel LevelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Information;
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtCriticalMsg:
        return LogLevel::Error;
    case QtFatalMsg:
        break;
    }
    return LogLevel::Fatal;
}

} // namespace

QtLogForwarding::QtLogForwarding(std::shared_ptr<ILogger> logger)
{
    Forwarding& state = State();
    QMutexLocker lock(&state.mutex);
    if (state.installed) {
        qFatal("Only one QtLogForwarding may be active at a time");
    }
    state.logger = std::move(logger);
    state.installed = true;
    state.previous = qInstallMessageHandler(&QtLogForwarding::Handle);
}

QtLogForwarding::~QtLogForwarding()
{
    Forwarding& state = State();
    QtMessageHandler previous = nullptr;
    std::shared_ptr<ILogger> logger;
    {
        QMutexLocker lock(&state.mutex);
        previous = state.previous;
        logger = std::move(state.logger);
        state.installed = false;
    }
    // A handler installed after this one (a test's recorder) keeps its place.
    const QtMessageHandler current = qInstallMessageHandler(previous);
    if (current != &QtLogForwarding::Handle) {
        qInstallMessageHandler(current);
    }
}

QString QtLogForwarding::LineOf(const char* category, const QString& message)
{
    // Values that must never reach a file: a message quoting a URL or a form may carry them.
    static const QRegularExpression secret(
        uR"(\b((?:access_|refresh_|id_)?token|code|password|passwd|client_secret|secret|api_?key|key)=([^&\s"']+))"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    text.replace(secret, u"\\1=***"_s);
    return u"["_s + QString::fromUtf8(category != nullptr && *category != '\0' ? category : "default") +
           u"] "_s + text;
}

void QtLogForwarding::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Forwarding& state = State();
    std::shared_ptr<ILogger> logger;
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&state.mutex);
        logger = state.logger;
        previous = state.previous;
    }
    if (logger != nullptr && !t_forwarding) {
        t_forwarding = true;
        logger->Write(LevelOf(type), u"[{Category}] {Message}", LineOf(context.category, message), QString());
        if (type == QtFatalMsg) {
            // Qt ends the process once the handlers have returned.
            logger->Flush();
        }
        t_forwarding = false;
    }
    if (previous != nullptr) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace vellora
