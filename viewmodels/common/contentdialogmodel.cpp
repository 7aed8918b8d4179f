/*
 * Turns button presses, Enter and Escape on an open dialog into one stored result and hands it to
 * the coroutine waiting for it. A press runs the button's command through RunThenFinish, and
 * Finish then records the result, signals the view and resumes the waiter. Destroying an
 * unfinished dialog resumes the waiter too, until LeaveWaitersFromNowOn has been called. Watch
 * folds the commands' states into one busy flag and one error message, and ButtonEnabled reads
 * that flag to decide what may be pressed. The resumed waiter may delete the dialog, so a call to
 * Finish must be the last use of the object.
 */
#include "viewmodels/common/contentdialogmodel.h"

#include "common/error.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"

#include <qcoro/qcorotask.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Runs the command of a pressed button and closes the dialog when it succeeded.
QCoro::Task<void> RunThenFinish(QPointer<ContentDialogModel> dialog, QPointer<Command> command, int button,
                                bool finish)
{
    const bool succeeded = co_await command->ExecuteAsync();
    // The guarded pointers live in the coroutine's frame, so a dialog deleted while the command
    // ran reads as null here. One finished meanwhile is skipped because Finish throws on a second
    // call.
    if (dialog && succeeded && finish && !dialog->IsFinished()) {
        dialog->Finish(button);
    }
}

} // namespace

ContentDialogModel::ContentDialogModel(QString title, QString description, QUrl contentSource,
                                       QObject* dataContext, const Buttons& buttons, bool keepOpenOnPrimary,
                                       bool preventCancel, QString templateName, QObject* parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_description(std::move(description))
    , m_contentSource(std::move(contentSource))
    , m_dataContext(dataContext)
    , m_primaryText(buttons.PrimaryText)
    , m_secondaryText(buttons.SecondaryText)
    , m_tertiaryText(buttons.TertiaryText)
    , m_commands{buttons.PrimaryCommand, buttons.SecondaryCommand, buttons.TertiaryCommand}
    , m_keepOpenOnPrimary(keepOpenOnPrimary)
    , m_preventCancel(preventCancel)
    , m_template(std::move(templateName))
{
    for (const QPointer<Command>& command : m_commands) {
        Watch(command);
    }
}

void ContentDialogModel::Watch(Command* command)
{
    if (command == nullptr) {
        return;
    }
    connect(command, &Command::canExecuteChanged, this, &ContentDialogModel::buttonsChanged);
    connect(command, &Command::runningChanged, this, [this] {
        // Recomputed over the three commands because they can overlap: when a stopping secondary
        // ends before the primary does, the dialog stays busy.
        bool busy = false;
        for (const QPointer<Command>& each : m_commands) {
            busy = busy || (each != nullptr && each->running());
        }
        if (busy != m_busy) {
            m_busy = busy;
            Q_EMIT buttonsChanged();
        }
    });
    connect(command, &Command::errorMessageChanged, this, [this, command] {
        if (m_errorMessage != command->errorMessage()) {
            m_errorMessage = command->errorMessage();
            Q_EMIT errorMessageChanged();
        }
    });
}

void ContentDialogModel::SetEnabled(bool enabled)
{
    AssignAndNotify(m_enabled, enabled, this, &ContentDialogModel::enabledChanged);
}

void ContentDialogModel::SetSelectedIndex(int index)
{
    AssignAndNotify(m_selectedIndex, index, this, &ContentDialogModel::valuesChanged);
}

void ContentDialogModel::SetDateAtMidnight(const QDateTime& date)
{
    // The local day counts: 22:00 UTC on 4 May is midnight on 5 May at UTC+2, so the fifth is
    // stored.
    const QDate day = date.toLocalTime().date();
    AssignAndNotify(m_date, day, this, &ContentDialogModel::valuesChanged);
}

Command* ContentDialogModel::CommandOf(int button) const
{
    return button >= 1 && button <= 3 ? m_commands[button - 1].data() : nullptr;
}

QString ContentDialogModel::TextOf(int button) const
{
    switch (button) {
    case 1:
        return m_primaryText;
    case 2:
        return m_secondaryText;
    case 3:
        return m_tertiaryText;
    default:
        return QString();
    }
}

bool ContentDialogModel::StopsPrimary(int button) const
{
    const Command* primary = CommandOf(1);
    return m_secondaryStopsPrimary && button == 2 && primary != nullptr && primary->running();
}

bool ContentDialogModel::ButtonEnabled(int button) const
{
    // The running primary has made the dialog busy, which would disable this button further down.
    // Here the button must have a command, since without one a press would have no means of
    // stopping the primary.
    if (StopsPrimary(button) && !IsFinished()) {
        const Command* command = CommandOf(button);
        return !TextOf(button).isEmpty() && command != nullptr && command->canExecute();
    }
    if (TextOf(button).isEmpty() || m_busy || IsFinished()) {
        return false;
    }
    const Command* command = CommandOf(button);
    return command == nullptr || command->canExecute();
}

bool ContentDialogModel::PrimaryEnabled() const
{
    return ButtonEnabled(1);
}

bool ContentDialogModel::SecondaryEnabled() const
{
    return ButtonEnabled(2);
}

bool ContentDialogModel::TertiaryEnabled() const
{
    return ButtonEnabled(3);
}

void ContentDialogModel::press(int button)
{
    if (!m_enabled || !ButtonEnabled(button)) {
        return;
    }
    // Settled before the command starts, because StopsPrimary turns false once the primary has
    // ended. A press that stops the primary leaves the dialog open.
    const bool finish = !(button == 1 && m_keepOpenOnPrimary) && !StopsPrimary(button);
    Command* command = CommandOf(button);
    if (command == nullptr) {
        if (finish) {
            Finish(button);
        }
        return;
    }
    RunThenFinish(this, command, button, finish);
}

void ContentDialogModel::accept()
{
    press(1);
}

void ContentDialogModel::cancel()
{
    // While the primary can be stopped, Escape runs the secondary's command instead of closing,
    // even where cancelling is prevented.
    if (m_enabled && StopsPrimary(2)) {
        press(2);
        return;
    }
    if (!m_enabled || m_preventCancel || m_busy || IsFinished()) {
        return;
    }
    Finish(2);
}

namespace {
std::atomic<bool> waitersLeft = false;
} // namespace

void ContentDialogModel::LeaveWaitersFromNowOn()
{
    waitersLeft = true;
}

ContentDialogModel::~ContentDialogModel()
{
    // Left suspended, the waiter and every caller awaiting it would stay in memory, unfinished, until
    // the process ends; resumed, each caller sees a dialog closed without an answer and returns.
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}); waiter && !waitersLeft) {
        // Set before resuming so that the waiter can tell this from an answer. The members still
        // exist in the destructor's body, and m_result is still 0.
        m_gone = true;
        waiter.resume();
    }
}

void ContentDialogModel::Finish(int result)
{
    if (IsFinished()) {
        throw InvalidOperationError(u"The dialog has already been closed."_s);
    }
    // Stored before the signals go out, so their handlers already see a finished dialog with its
    // buttons disabled.
    m_result = result;
    m_finished = true;
    Q_EMIT buttonsChanged();
    Q_EMIT finished(result);
    // Emptied before resuming: the waiter may delete the dialog, whose destructor must not resume
    // the same coroutine again.
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {})) {
        waiter.resume();
    }
}

} // namespace vellora
