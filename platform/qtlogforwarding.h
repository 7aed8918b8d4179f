#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace vellora {

class ILogger;

// While it lives, every message of Qt's logging (qDebug, qInfo, qWarning, qCritical, qFatal, of
// any category: the store's, the backup's, the sync file's, Qt's and QML's own) also goes to the
// program's logger, and so into the daily file and the breadcrumbs a crash report carries. The
// line names the category. The handler that was installed before still gets every message, so
// what it prints or records (a test's QML-warning recorder) stays as it was. One at a time.
class QtLogForwarding
{
public:
    explicit QtLogForwarding(std::shared_ptr<ILogger> logger);
    ~QtLogForwarding();
    QtLogForwarding(const QtLogForwarding&) = delete;
    QtLogForwarding& operator=(const QtLogForwarding&) = delete;

    // The line the log gets: "[category] message", with the values of secret parameters a message
    // may quote ("password=…", "access_token=…") blanked out.
    static QString LineOf(const char* category, const QString& message);

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

} // namespace vellora
