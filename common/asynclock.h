#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>
#include <utility>

namespace vellora {

// A lock with one slot for coroutines on one thread: waiting suspends the coroutine, never the
// thread, and waiters get the slot in the order they asked for it. A holder or waiter may outlive
// the lock (its owner went while a load ran): freeing the slot then does nothing, and a waiter
// ends with OperationCanceledError instead of waiting for ever.
class AsyncLock
{
    struct State;

public:
    class Holder
    {
    public:
        explicit Holder(std::weak_ptr<State> state)
            : m_state(std::move(state))
        {}
        Holder(Holder&& other) noexcept
            : m_state(std::move(other.m_state))
        {}
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        Holder& operator=(Holder&&) = delete;
        // Leaves the slot as it is.
        void Dismiss() { m_state.reset(); }
        ~Holder()
        {
            if (const std::shared_ptr<State> state = m_state.lock()) {
                Release(*state);
            }
        }

    private:
        std::weak_ptr<State> m_state;
    };

    AsyncLock();
    ~AsyncLock();

    // Completes when the slot is this caller's; the holder frees it. Throws OperationCanceledError
    // when the lock goes while the caller waits: its owner is gone too.
    QCoro::Task<Holder> Acquire();
    bool IsHeld() const { return m_state->held; }

private:
    // Shared with the holders and the waiters, which may outlive the lock.
    struct State
    {
        bool held = false;
        // The lock was destroyed: the waiters are woken to end.
        bool gone = false;
        // Each waiter waits for the signal of its own object.
        std::deque<std::shared_ptr<QObject>> waiters;
    };

    static void Release(State& state);

    std::shared_ptr<State> m_state;
};

} // namespace vellora
