/*
 * Turns a message box request into a content dialog and the pressed button's number back into an
 * answer. Both public calls meet in the overload with buttons, which picks the thread;
 * ShowOnGuiThread then awaits the dialog that fits the buttons, and ToMessagingResult translates
 * the number. The service keeps no state between boxes, only references to the dialogs and the
 * dispatcher, which must outlive it and its pending calls.
 */
#include "messageboxservice.h"

#include "contracts/idispatcherservice.h"
#include "localization/resources.h"
#include "viewmodels/common/icontentdialogservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// "OK" is the same in every language.
const QString Ok = u"OK"_s;

} // namespace

MessageBoxService::MessageBoxService(IContentDialogService& dialogs, IDispatcherService& dispatcher)
    : m_dialogs(dialogs)
    , m_dispatcher(dispatcher)
{}

QCoro::Task<void> MessageBoxService::ShowAsync(QString message, QString title)
{
    co_await ShowAsync(std::move(message), std::move(title), MessageBoxButtons::Ok);
}

QCoro::Task<MessagingResult> MessageBoxService::ShowAsync(QString message, QString title,
                                                          MessageBoxButtons buttons)
{
    if (m_dispatcher.IsGuiThread()) {
        co_return co_await ShowOnGuiThread(std::move(message), std::move(title), buttons);
    }
    co_return co_await m_dispatcher.Invoke<MessagingResult>(
        [this, message = std::move(message), title = std::move(title), buttons]() {
            // The captures are const here, so the strings are copied; the coroutine holds its own
            // parameters and can stay suspended after the lambda is gone.
            return ShowOnGuiThread(message, title, buttons);
        });
}

QCoro::Task<MessagingResult> MessageBoxService::ShowOnGuiThread(QString message, QString title,
                                                                MessageBoxButtons buttons)
{
    int pressed = 0;
    switch (buttons) {
    case MessageBoxButtons::Ok:
        co_await m_dialogs.ShowInformationDialog(std::move(title), std::move(message), Ok);
        // The information dialog's await yields no button number, so its end counts as the primary
        // button.
        pressed = 1;
        break;
    case MessageBoxButtons::OkCancel:
        pressed = co_await m_dialogs.ShowConfirmationDialog(std::move(title), std::move(message), Ok,
                                                            Resources::Cancel());
        break;
    case MessageBoxButtons::YesNo:
        pressed = co_await m_dialogs.ShowConfirmationDialog(std::move(title), std::move(message),
                                                            Resources::Yes(), Resources::No());
        break;
    // An unknown button set shows no dialog and answers None at once.
    default:
        co_return MessagingResult::None;
    }
    co_return ToMessagingResult(pressed, buttons);
}

// The same number means different answers by button set: 2 is Cancel for OkCancel but No for
// YesNo, and 0 is None for both. With Ok alone the number is ignored.
MessagingResult MessageBoxService::ToMessagingResult(int pressed, MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return MessagingResult::OK;
    case MessageBoxButtons::OkCancel:
        return pressed == 1   ? MessagingResult::OK
               : pressed == 2 ? MessagingResult::Cancel
                              : MessagingResult::None;
    case MessageBoxButtons::YesNo:
        return pressed == 1   ? MessagingResult::Yes
               : pressed == 2 ? MessagingResult::No
                              : MessagingResult::None;
    }
    return MessagingResult::None;
}

} // namespace vellora
