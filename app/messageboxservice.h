#pragma once

#include "contracts/imessageboxservice.h"

namespace vellora {

class IContentDialogService;
class IDispatcherService;

// Message boxes as in-window dialogs. A box asked for from a worker thread is shown on the GUI
// thread.
class MessageBoxService final : public IMessageBoxService
{
public:
    MessageBoxService(IContentDialogService& dialogs, IDispatcherService& dispatcher);

    QCoro::Task<void> ShowAsync(QString message, QString title) override;
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title,
                                           MessageBoxButtons buttons) override;

    // The answer for the pressed dialog button (1 primary, 2 secondary).
    static MessagingResult ToMessagingResult(int pressed, MessageBoxButtons buttons);

private:
    QCoro::Task<MessagingResult> ShowOnGuiThread(QString message, QString title, MessageBoxButtons buttons);

    IContentDialogService& m_dialogs;
    IDispatcherService& m_dispatcher;
};

} // namespace vellora
