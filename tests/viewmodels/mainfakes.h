#pragma once

#include "common/error.h"
#include "contracts/icachingservice.h"
#include "contracts/ilogger.h"
#include "contracts/itoastservice.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Await (which passes a task's error on) and readable texts in failures.
#include "core/storetestsupport.h"

namespace vellora::test {

// The text cache in memory; one store survives several "starts" of the code under test.
class FakeCache final : public ICachingService
{
public:
    QHash<QString, QString> entries; // "<sub-folder>/<key>"
    bool failReads = false;

    QCoro::Task<QString> GetText(QString subFolder, QString key) override
    {
        if (failReads) {
            throw Error(QStringLiteral("The cache cannot be read"));
        }
        co_return entries.value(subFolder + u'/' + key);
    }
    QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) override
    {
        entries.insert(subFolder + u'/' + key, text);
        co_return;
    }
};

// Every toast as "<title> | <text>".
class FakeToasts final : public IToastService
{
public:
    QStringList shown;

    void Show(const QString& title, const QString& message, ToastDuration duration,
              std::function<void()> = {}) override
    {
        shown << title + QStringLiteral(" | ") + message;
        durations << duration;
    }
    QList<ToastDuration> durations;
};

// Every rendered line with its level.
class FakeLogger final : public ILogger
{
public:
    QStringList lines;

    void Write(LogLevel level, QStringView, const QString& renderedMessage, const QString&) override
    {
        lines << QString::number(static_cast<int>(level)) + u' ' + renderedMessage;
    }
};

} // namespace vellora::test
