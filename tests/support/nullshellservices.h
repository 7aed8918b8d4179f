#pragma once

#include "dialogservicestub.h"

#include "contracts/icallservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/iemailservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"

#include <cstdio>
#include <functional>

namespace vellora::test {

// Shell services for code that needs them but is not asked to show anything: benchmarks and
// gallery pages.

// Dialogs closed at once with their second button.
class NoDialogs final : public DialogServiceStub
{
public:
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 2; }
    QCoro::Task<int> ShowViewModel(ContentDialogViewModelBase&) override { co_return 2; }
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

// Message boxes answered Yes at once, their texts written to stderr: for the child processes that
// restore without a window, so that a refusal still shows in their output.
class YesMessageBoxes final : public IMessageBoxService
{
public:
    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString, QString, MessageBoxButtons) override
    {
        co_return MessagingResult::Yes;
    }
};

// A mail program and a phone that send and call nobody.
class NoLine final : public IEmailService, public ICallService
{
public:
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
    QCoro::Task<void> Call(QString, QString) override { co_return; }
};

// A launcher that opens nothing.
class NoLauncher final : public ILauncherService
{
public:
    QCoro::Task<bool> LaunchUriAsync(QUrl) override { co_return false; }
    QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper&) override { co_return false; }
    QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper&) override { co_return false; }
};

// Notices that nobody sees.
class NoToasts final : public IToastService
{
public:
    void Show(const QString&, const QString&, ToastDuration, std::function<void()>) override {}
};

// Runs the work at once.
class InlineDispatcher final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int) override { work(); }
    bool IsGuiThread() const override { return true; }
};

} // namespace vellora::test
