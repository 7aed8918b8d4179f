#pragma once

#include <QPromise>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace vellora {

// Lets one asynchronous holder through at a time and the others in the order they came. The holder
// keeps the gate across its awaits; waiting suspends the waiter and never blocks the thread.
// Used on one thread only.
class AsyncGate
{
public:
    AsyncGate() = default;
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    // Completes when the caller holds the gate.
    QCoro::Task<void> Enter();
    // Hands the gate to the next waiter, or opens it.
    void Leave();
    bool IsHeld() const { return m_held; }

    // Leaves the entered gate when it goes out of scope, also when the holder fails.
    class Held
    {
    public:
        explicit Held(AsyncGate& gate)
            : m_gate(gate)
        {}
        ~Held() { m_gate.Leave(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        AsyncGate& m_gate;
    };

private:
    bool m_held = false;
    std::deque<std::shared_ptr<QPromise<void>>> m_waiters;
};

} // namespace vellora
