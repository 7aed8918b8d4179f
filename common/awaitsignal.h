#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vellora {

namespace detail {

template <typename Signal>
struct SignalArguments;
template <typename R, typename T, typename... Args>
struct SignalArguments<R (T::*)(Args...)>
{
    using type = std::tuple<std::remove_cvref_t<Args>...>;
};
template <typename R, typename T, typename Arg>
struct SignalArguments<R (T::*)(Arg)>
{
    using type = std::remove_cvref_t<Arg>;
};

// Shared between the awaiter and the connection's slot, which Qt keeps alive in every queued call
// it has posted; the slot holds it weakly and does nothing once the wait is over.
template <typename Result>
struct SignalWait
{
    struct LaterDelete
    {
        void operator()(QTimer* timer) const { timer->deleteLater(); }
    };

    void Finish()
    {
        finished = true;
        QObject::disconnect(connection);
        QObject::disconnect(senderGone);
        if (timer) {
            timer->stop();
        }
    }

    std::coroutine_handle<> waiter;
    std::optional<Result> result;
    QMetaObject::Connection connection;
    QMetaObject::Connection senderGone;
    std::unique_ptr<QTimer, LaterDelete> timer;
    bool finished = false;
};

template <typename T, typename Signal, bool WithTimeout>
class SignalAwaiter
{
public:
    using Result = typename SignalArguments<Signal>::type;
    using State = SignalWait<Result>;

    SignalAwaiter(T* sender, Signal signal, std::chrono::milliseconds timeout)
        : m_sender(sender)
        , m_signal(signal)
        , m_timeout(timeout)
        , m_state(std::make_shared<State>())
    {}
    // Moved only before the wait begins (the compiler may move the awaitable into the frame).
    SignalAwaiter(SignalAwaiter&&) noexcept = default;
    SignalAwaiter& operator=(SignalAwaiter&&) = delete;
    // An emission still queued for this wait finds it over.
    ~SignalAwaiter()
    {
        if (m_state) {
            m_state->Finish();
        }
    }

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        m_state->waiter = waiter;
        const std::weak_ptr<State> weak = m_state;
        // Queued, as a resumption inside the emitting call would run the rest of the waiting
        // coroutine in the middle of the sender's work.
        m_state->connection = QObject::connect(
            m_sender.data(), m_signal, m_sender.data(),
            [weak](auto&&... arguments) {
                const std::shared_ptr<State> state = weak.lock();
                if (!state || state->finished) {
                    return;
                }
                state->Finish();
                state->result.emplace(std::forward<decltype(arguments)>(arguments)...);
                std::exchange(state->waiter, {}).resume();
            },
            Qt::QueuedConnection);
        // A sender that goes while the wait lasts will never emit: the wait ends with no value, as
        // one begun after it went, from the event loop rather than inside the sender's destructor.
        // A wait left for good would keep its coroutine and every caller awaiting it.
        m_state->senderGone = QObject::connect(m_sender.data(), &QObject::destroyed, [weak] {
            QCoreApplication* application = QCoreApplication::instance();
            if (!application) {
                return;
            }
            QMetaObject::invokeMethod(
                application,
                [weak] {
                    const std::shared_ptr<State> state = weak.lock();
                    if (!state || state->finished) {
                        return;
                    }
                    state->Finish();
                    std::exchange(state->waiter, {}).resume();
                },
                Qt::QueuedConnection);
        });
        if (WithTimeout && m_timeout.count() >= 0) {
            m_state->timer.reset(new QTimer);
            m_state->timer->setSingleShot(true);
            QObject::connect(m_state->timer.get(), &QTimer::timeout, m_state->timer.get(), [weak] {
                const std::shared_ptr<State> state = weak.lock();
                if (!state || state->finished) {
                    return;
                }
                state->Finish();
                std::exchange(state->waiter, {}).resume();
            });
            m_state->timer->start(m_timeout);
        }
    }

    auto await_resume()
    {
        if constexpr (WithTimeout) {
            return std::move(m_state->result);
        } else {
            return m_state->result ? std::move(*m_state->result) : Result{};
        }
    }

private:
    QPointer<T> m_sender;
    Signal m_signal;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<State> m_state;
};

} // namespace detail

// Awaits the next emission of a signal of `sender` and gives its argument (one), its arguments as a
// tuple (several) or an empty tuple (none); a default value when the sender is gone before the wait.
// The waiting coroutine resumes from the sender thread's event loop. Every emission after the first
// is ignored, also one queued before the coroutine resumed or was destroyed: a signal that fires
// twice in one pass of the event loop posts two calls, and the second must not reach a wait that is
// over (QCoro's own signal awaiter resumes, or writes into, the freed coroutine then).
template <typename T, typename Signal>
auto AwaitSignal(T* sender, Signal signal)
{
    return detail::SignalAwaiter<T, Signal, false>(sender, signal, std::chrono::milliseconds(-1));
}

// The same with a time limit: no value when the time ran out first (or the sender was gone).
template <typename T, typename Signal>
auto AwaitSignal(T* sender, Signal signal, std::chrono::milliseconds timeout)
{
    return detail::SignalAwaiter<T, Signal, true>(sender, signal, timeout);
}

} // namespace vellora
