#pragma once

#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "dialogservicestub.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vellora::test {

// Dialogs answered at once by the test's script, which may act on the dialog's content first.
class ScriptedDialogs final : public DialogServiceStub
{
public:
    using DialogServiceStub::ShowAsync;
    std::function<int(const DialogRequest&)> answer = [](const DialogRequest&) { return 2; };
    std::vector<DialogRequest> shown;

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        shown.push_back(request);
        co_return answer(request);
    }
};

// Message boxes that record "<title>: <message>" and answer with the set result.
class RecordingMessageBoxes final : public IMessageBoxService
{
public:
    QStringList shown;
    MessagingResult answer = MessagingResult::No;

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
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
