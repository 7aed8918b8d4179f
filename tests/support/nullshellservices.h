#pragma once

#include "viewmodels/icontentdialogservice.h"

#include "contracts/idispatcherservice.h"
#include "contracts/imessageboxservice.h"

#include <functional>

namespace vellora::test {

// Shell services for code that needs them but is not asked to show anything: benchmarks and
// gallery pages.

// Dialogs closed at once with their second button.
class NoDialogs final : public IContentDialogService
{
public:
    QCoro::Task<int> ShowAsync(DialogRequest) override { co_return 2; }
    QCoro::Task<int> ShowAsync(IContentDialogViewModel&) override { co_return 2; }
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

// Message boxes closed at once without a button.
class NoMessageBoxes final : public IMessageBoxService
{
public:
    QCoro::Task<void> ShowAsync(QString, QString) override { co_return; }
    QCoro::Task<MessagingResult> ShowAsync(QString, QString, MessageBoxButtons) override
    {
        co_return MessagingResult::None;
    }
};

// Runs the work at once.
class InlineDispatcher final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int) override { work(); }
    bool IsGuiThread() const override { return true; }
};

} // namespace vellora::test
