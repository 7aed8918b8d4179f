#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace vellora {

// A lock with one slot for coroutines on one thread: waiting suspends the coroutine, never the
// thread, and waiters get the slot in the order they asked for it.
class AsyncLock
{
public:
    class Holder
    {
    public:
        explicit Holder(AsyncLock* lock)
            : m_lock(lock)
        {}
        Holder(Holder&& other) noexcept
            : m_lock(std::exchange(other.m_lock, nullptr))
        {}
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        Holder& operator=(Holder&&) = delete;
        // The lock went with its owner: nothing is left to free.
        void Dismiss() { m_lock = nullptr; }
        ~Holder()
        {
            if (m_lock != nullptr) {
                m_lock->Release();
            }
        }

    private:
        AsyncLock* m_lock;
    };

    AsyncLock();
    ~AsyncLock();

    // Completes when the slot is this caller's; the holder frees it.
    QCoro::Task<Holder> Acquire();
    bool IsHeld() const { return m_held; }

private:
    void Release();

    bool m_held = false;
    // Each waiter waits for the signal of its own object.
    std::deque<std::shared_ptr<QObject>> m_waiters;
};

} // namespace vellora
