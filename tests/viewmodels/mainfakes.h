/*
 * Stands in for the program's cache, toasts, logger and outward services, keeping everything in
 * memory. Calls leave their trace in public lists and counters that a test reads afterwards, and
 * public flags and values set beforehand choose the answers or make a call fail. FakeOutside
 * implements seven interfaces in one object, so its single list also shows the order of calls
 * across services. Failures are thrown inside coroutines and therefore reach the caller when it
 * awaits the task.
 */
#pragma once

#include "common/error.h"
#include "common/stringextensions.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/iassetsservice.h"
#include "contracts/icachingservice.h"
#include "contracts/iemailservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istoreappservice.h"
#include "contracts/itoastservice.h"
#include "localization/icultureservice.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Await (which passes a task's error on) and readable texts in failures.
#include "core/storetestsupport.h"

namespace vellora::test {

// The text cache in memory; one store survives several "starts" of the code under test.
class FakeCache final : public ICachingService
{
public:
    // A key stored without a sub-folder begins with a slash: InsertText("a", ...) lands under
    // "/a".
    QHash<QString, QString> entries; // "<sub-folder>/<key>"
    bool failReads = false;
    // Awaited by every read before it answers, as a read of the disk waits for its worker.
    std::function<QCoro::Task<void>()> beforeRead;
    int reads = 0;

    QCoro::Task<QString> GetText(QString subFolder, QString key) override
    {
        // Counted before the wait and before a failure, so a read that is still held up or that
        // throws is included.
        ++reads;
        if (beforeRead) {
            co_await beforeRead();
        }
        // Tested after the wait, so a test can hold a read in beforeRead and decide meanwhile that
        // it fails.
        if (failReads) {
            throw Error(QStringLiteral("The cache cannot be read"));
        }
        // An unknown key gives a null QString, not an error.
        co_return entries.value(subFolder + u'/' + key);
    }
    QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) override
    {
        entries.insert(subFolder + u'/' + key, text);
        co_return;
    }
    QString GetCacheFolder() const override { return QString(); }
    // Forwards to the two-argument form, so beforeRead, failReads and the counter apply here too,
    // and a read counts once.
    QCoro::Task<QString> GetText(QString key) override { return GetText(QString(), std::move(key)); }
    QCoro::Task<void> InsertText(QString key, QString text) override
    {
        return InsertText(QString(), std::move(key), std::move(text));
    }
    QCoro::Task<void> InsertObject(QString key, QString text) override
    {
        // Shares the key space of InsertText; the later write under a key replaces the earlier
        // one.
        return InsertText(QString(), std::move(key), std::move(text));
    }
    QCoro::Task<void> Invalidate(QString key) override
    {
        entries.remove(u'/' + key);
        co_return;
    }
    QCoro::Task<void> InvalidateAllStartingWith(QString prefix) override
    {
        // Reaches only entries without a sub-folder: the prefix "gr" removes "/grades" but leaves
        // "img/grades".
        entries.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(u'/' + prefix); });
        co_return;
    }
    // Does nothing, so entries stay as they are.
    QCoro::Task<void> EmptyFolderRecursive(QString) override { co_return; }
    QCoro::Task<std::uint64_t> GetSize() override
    {
        std::uint64_t size = 0;
        for (const QString& text : std::as_const(entries)) {
            // Size in UTF-8 bytes, not characters: "ü" counts as two. Keys are not included.
            size += std::uint64_t(text.toUtf8().size());
        }
        co_return size;
    }
    QCoro::Task<void> Clear() override
    {
        ++clears;
        entries.clear();
        co_return;
    }
    // Number of Clear calls, which tells a cleared cache from one that was empty all along.
    int clears = 0;
};

// Every toast as "<title> | <text>".
class FakeToasts final : public IToastService
{
public:
    QStringList shown;

    void Show(const QString& title, const QString& message, ToastDuration duration,
              std::function<void()> = {}) override
    {
        // The callback parameter is dropped, so a test cannot trigger a click on a toast through
        // this fake.
        shown << title + QStringLiteral(" | ") + message;
        durations << duration;
    }
    // Runs parallel to shown: the entry at an index belongs to the toast at the same index.
    QList<ToastDuration> durations;
};

// Every rendered line with its level.
class FakeLogger final : public ILogger
{
public:
    QStringList lines;

    void Write(LogLevel level, QStringView, const QString& renderedMessage, const QString&) override
    {
        // The level is written as its enum number, so a message "x" at the level with value 3
        // becomes "3 x". The two unnamed parameters are not kept.
        lines << QString::number(static_cast<int>(level)) + u' ' + renderedMessage;
    }
};

// Records every call of the outward services of the dialogs as one line each.
class FakeOutside final : public ILauncherService,
                          public IEmailService,
                          public IStoreAppService,
                          public IMessageBoxService,
                          public ICultureService,
                          public IApplicationInfoService,
                          public IAssetsService
{
public:
    // One list for all services. A line is added before the call fails or answers, so failed
    // attempts are in it as well.
    QStringList calls;
    bool failMail = false;
    bool german = false;
    bool beta = false;
    QString version = QStringLiteral("26.1.0.0");
    QString appName = QStringLiteral("Vellora");
    QHash<QString, QString> assets;

    QCoro::Task<bool> LaunchUriAsync(QUrl uri) override
    {
        // Answers with launches and ignores launchFails, which concerns files alone.
        calls << QStringLiteral("Launch ") + uri.toString();
        co_return launches;
    }
    // Whether something on this computer opens what is launched.
    bool launches = true;
    // A file opened: as the desktop's launcher, true when a program took it, or the error it raises.
    QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper& file) override
    {
        calls << QStringLiteral("LaunchFile ") + file.Path();
        // Two different ways to fail: launchFails raises an error, while launches set to false
        // reports that no program took the file.
        if (launchFails) {
            throw Error(QStringLiteral("No application opens it."));
        }
        co_return launches;
    }
    bool launchFails = false;
    // Answers false and leaves no line in calls.
    QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper&) override { co_return false; }

    QCoro::Task<void> Send(QString address, QString subject) override
    {
        calls << QStringLiteral("Mail ") + address + QStringLiteral(" | ") + subject;
        if (failMail) {
            throw Error(QStringLiteral("No mail program"));
        }
        co_return;
    }
    // This and the next two overloads succeed without a line in calls and ignore failMail; only
    // the form with address and subject is recorded.
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }

    QCoro::Task<void> LaunchReviewPage() override
    {
        calls << QStringLiteral("Review");
        co_return;
    }
    bool IsAvailable() const override { return storeListed; }
    bool storeListed = false;

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        // The title comes first in the line although it is the second argument. The overload with
        // buttons writes the same form, so calls does not tell the two apart.
        calls << QStringLiteral("Box ") + title + QStringLiteral(" | ") + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        calls << QStringLiteral("Box ") + title + QStringLiteral(" | ") + message;
        co_return boxAnswer;
    }
    // What a message box with buttons answers.
    MessagingResult boxAnswer = MessagingResult::OK;

    // Only records the code. What IsGerman answers is set through german.
    void SetLanguage(const QString& code) override { calls << QStringLiteral("Language ") + code; }
    bool IsGerman() const override { return german; }

    QString GetApplicationVersion() override { return version; }
    QString GetAppName() override { return appName; }
    bool IsBeta() const override { return beta; }
    void SetIsBeta(bool value) override { beta = value; }
    // Returns an empty std::function; calling it would throw, so a caller has to test it first.
    std::function<double()> GetMainViewWidth() const override { return {}; }
    void SetGetMainViewWidth(std::function<double()>) override {}

    QUrl GetUri(const QString& relativePath) const override
    {
        return QUrl(QStringLiteral("qrc:/") + relativePath);
    }
    QCoro::Task<QString> ReadTextFromFileAsync(QString relativePath) const override
    {
        // Tests for the key, not for the text: an asset registered as empty is read as an empty
        // text, while an unregistered one throws.
        if (!assets.contains(relativePath)) {
            throw Error(QStringLiteral("Not found: ") + relativePath);
        }
        co_return assets.value(relativePath);
    }
    // The non-empty lines, as the program's assets give them.
    QCoro::Task<QStringList> ReadLinesFromFileAsync(QString relativePath) const override
    {
        if (!assets.contains(relativePath)) {
            throw Error(QStringLiteral("Not found: ") + relativePath);
        }
        co_return StringExtensions::ToLines(assets.value(relativePath));
    }
};

} // namespace vellora::test
