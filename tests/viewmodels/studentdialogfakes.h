/*
 * Stands in for the dialog, message box and toast services that view models call, so that a test
 * runs without a window. Each double finishes its coroutine without suspending and keeps what it
 * was asked in a list the test compares afterwards. The test steers the outcome beforehand through
 * the answer members. Dialog kinds without a script return a fixed or default-constructed result
 * and leave no record.
 */
#pragma once

#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "viewmodels/icontentdialogservice.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vellora::test {

// Dialogs answered at once by the test's script, which may act on the dialog's content first.
class ScriptedDialogs final : public IContentDialogService
{
public:
    // Gets the request just recorded, and its return value becomes the dialog's result. Until a
    // test sets a script, each request is answered with 2.
    std::function<int(const DialogRequest&)> answer = [](const DialogRequest&) { return 2; };
    std::vector<DialogRequest> shown;

    QCoro::Task<int> ShowAsync(DialogRequest request) override
    {
        // Recorded before the script runs, so a script that reads the list finds its own request
        // as the last entry.
        shown.push_back(request);
        co_return answer(request);
    }
    QCoro::Task<int> ShowAsync(IContentDialogViewModel&) override { co_return 0; }
    void Confirm() override {}
    void CloseTopDialog(bool) override {}
    int OpenDialogCount() const override { return 0; }
    QCoro::Task<int> ShowConfirmationDialog(QString, QString, QString, QString) override { co_return 2; }
    QCoro::Task<void> ShowInformationDialog(QString, QString, QString) override { co_return; }
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString, QString, QString, QString, bool,
                                                     QString) override
    {
        co_return InputTextResult{};
    }
    QCoro::Task<DateResult> ShowDateDialog(QString, QString, QString, QString, QDate) override
    {
        co_return DateResult{};
    }
    QCoro::Task<TimeResult> ShowTimeDialog(QString, QString, QString, QTime, QTime) override
    {
        co_return TimeResult{};
    }
    QCoro::Task<DayOfWeekResult> ShowDayOfWeekDialog(QString, QString, QString, QString, int) override
    {
        co_return DayOfWeekResult{};
    }
    QCoro::Task<void> ShowProgressDialog(QString) override { co_return; }
    QCoro::Task<int> ShowSelectionDialog(QString, QString, QStringList) override { co_return -1; }
};

// Message boxes that record "<title>: <message>" and answer with the set result.
class RecordingMessageBoxes final : public IMessageBoxService
{
public:
    QStringList shown;
    MessagingResult answer = MessagingResult::No;

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        // The parameters come message first, but the record puts the title first: message "Bad
        // file" with title "Error" is kept as "Error: Bad file".
        shown << title + QStringLiteral(": ") + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown << title + QStringLiteral(": ") + message;
        co_return answer;
    }
};

class RecordingToasts final : public IToastService
{
public:
    QStringList shown;
    void Show(const QString&, const QString& message, ToastDuration, std::function<void()>) override
    {
        shown << message;
    }
};

} // namespace vellora::test
