#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace vellora {

// What a command may run: a callable taking the parameter or nothing.
template <typename F>
concept CommandAction = std::is_invocable_v < std::decay_t<F>
&, QVariant > || std::is_invocable_v<std::decay_t<F>&>;

// The action behind a button or menu entry. A button binds `enabled` to `canExecute` and calls
// `execute`; while an asynchronous action runs the command is not executable, so a second click
// does nothing. A failed run leaves its message in `errorMessage` and emits `failed`; the next run
// clears it.
class Command : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canExecute READ canExecute NOTIFY canExecuteChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_DISABLE_COPY_MOVE(Command)

public:
    using Action = std::function<QCoro::Task<void>(QVariant)>;
    using Predicate = std::function<bool()>;

    // The action may take the parameter or nothing, and may return a task or nothing.
    template <CommandAction F>
    explicit Command(F&& action, Predicate canExecute = {}, QObject* parent = nullptr)
        : Command(Adapt(std::forward<F>(action)), std::move(canExecute), parent)
    {}
    Command(Action action, Predicate canExecute, QObject* parent);

    bool canExecute() const;
    bool running() const { return m_running; }
    QString errorMessage() const { return m_errorMessage; }

    // Starts a run and returns at once; the run goes on by itself.
    Q_INVOKABLE void execute(const QVariant& parameter = {});
    // Runs the action to its end: true when it ran and succeeded, false when the command could not
    // execute or the action failed (its message is then in errorMessage).
    QCoro::Task<bool> ExecuteAsync(QVariant parameter = {});

    // The inputs of the can-execute test changed: bound buttons read it again.
    Q_INVOKABLE void raiseCanExecuteChanged();

Q_SIGNALS:
    void canExecuteChanged();
    void runningChanged();
    void errorMessageChanged();
    void failed(const QString& message);

private:
    template <typename F>
    static Action Adapt(F&& action)
    {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, QVariant>) {
            using Result = std::invoke_result_t<Fn&, QVariant>;
            if constexpr (std::is_same_v<Result, QCoro::Task<void>>) {
                return Action(std::forward<F>(action));
            } else {
                return [fn = Fn(std::forward<F>(action))](QVariant parameter) mutable -> QCoro::Task<void> {
                    fn(std::move(parameter));
                    co_return;
                };
            }
        } else {
            using Result = std::invoke_result_t<Fn&>;
            if constexpr (std::is_same_v<Result, QCoro::Task<void>>) {
                return [fn = Fn(std::forward<F>(action))](QVariant) mutable { return fn(); };
            } else {
                return [fn = Fn(std::forward<F>(action))](QVariant) mutable -> QCoro::Task<void> {
                    fn();
                    co_return;
                };
            }
        }
    }

    void SetRunning(bool running);
    void SetErrorMessage(const QString& message);

    Action m_action;
    Predicate m_canExecute;
    bool m_running = false;
    QString m_errorMessage;
};

} // namespace vellora
