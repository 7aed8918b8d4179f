#include "viewmodels/common/command.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/commandfailurereporter.h"

#include "common/error.h"
#include "common/messageof.h"

#include <QMetaMethod>
#include <QPointer>

namespace vellora {

namespace {

ICommandFailureReporter*& Reporter()
{
    static ICommandFailureReporter* reporter = nullptr;
    return reporter;
}

} // namespace

void SetCommandFailureReporter(ICommandFailureReporter* reporter)
{
    Reporter() = reporter;
}

ICommandFailureReporter* CommandFailureReporter()
{
    return Reporter();
}

Command::Command(Action action, Predicate canExecute, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_canExecute(std::move(canExecute))
{}

bool Command::canExecute() const
{
    return !m_running && (!m_canExecute || m_canExecute());
}

void Command::execute(const QVariant& parameter)
{
    // The task finishes by itself; ExecuteAsync keeps every error inside.
    ExecuteAsync(parameter);
}

QCoro::Task<bool> Command::ExecuteAsync(QVariant parameter)
{
    if (!canExecute()) {
        co_return false;
    }
    QPointer<Command> self(this);
    // A lambda action keeps its captures in the function object, not in its coroutine frame: the
    // copy lives here until the run ends, even if the command is destroyed meanwhile.
    const Action action = m_action;
    SetErrorMessage(QString());
    SetRunning(true);
    bool succeeded = false;
    QString failure;
    try {
        co_await action(std::move(parameter));
        succeeded = true;
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!self) {
        co_return false;
    }
    SetRunning(false);
    if (!succeeded) {
        // A failure that its owner shows (a dialog's error line) or handles is not told twice.
        const bool handled = isSignalConnected(QMetaMethod::fromSignal(&Command::failed)) ||
                             isSignalConnected(QMetaMethod::fromSignal(&Command::errorMessageChanged));
        SetErrorMessage(failure);
        Q_EMIT failed(failure);
        if (!handled && Reporter() != nullptr) {
            Reporter()->CommandFailed(failure);
        }
        co_return false;
    }
    co_return true;
}

void Command::raiseCanExecuteChanged()
{
    Q_EMIT canExecuteChanged();
}

void Command::SetRunning(bool running)
{
    if (!AssignAndNotify(m_running, running, this, &Command::runningChanged)) {
        return;
    }
    Q_EMIT canExecuteChanged();
}

void Command::SetErrorMessage(const QString& message)
{
    AssignAndNotify(m_errorMessage, message, this, &Command::errorMessageChanged);
}

} // namespace vellora
