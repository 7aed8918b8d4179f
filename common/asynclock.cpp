#include "asynclock.h"

#include "common/awaitsignal.h"
#include "common/guithreadcall.h"

#include <QTimer>

#include <utility>

namespace vellora {

namespace {

// A one-shot wake-up that a waiting coroutine awaits.
class Wakeup : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void woken();
};

} // namespace

AsyncLock::AsyncLock()
    : m_state(std::make_shared<State>())
{}

AsyncLock::~AsyncLock()
{
    // A waiter left waiting would keep its coroutine, and the frames awaiting it, for ever.
    m_state->gone = true;
    const std::deque<std::shared_ptr<QObject>> waiters = std::exchange(m_state->waiters, {});
    for (const std::shared_ptr<QObject>& waiter : waiters) {
        // The wait resumes from the event loop (the signal is awaited through a queued connection).
        Q_EMIT static_cast<Wakeup*>(waiter.get())->woken();
    }
}

QCoro::Task<AsyncLock::Holder> AsyncLock::Acquire()
{
    // Not the lock itself: it may be gone when a waiter is woken.
    const std::shared_ptr<State> state = m_state;
    if (!state->held) {
        state->held = true;
        co_return Holder(state);
    }
    auto wakeup = std::make_shared<Wakeup>();
    state->waiters.push_back(wakeup);
    co_await AwaitSignal(wakeup.get(), &Wakeup::woken);
    if (state->gone) {
        throw OperationCanceledError(QStringLiteral("The lock was destroyed while a caller waited for it."));
    }
    // Release handed the slot over without freeing it.
    co_return Holder(state);
}

void AsyncLock::Release(State& state)
{
    if (state.waiters.empty()) {
        state.held = false;
        return;
    }
    const std::shared_ptr<QObject> next = state.waiters.front();
    state.waiters.pop_front();
    // The next waiter resumes from the event loop, not inside the releasing caller.
    QTimer::singleShot(0, next.get(), [next] { Q_EMIT static_cast<Wakeup*>(next.get())->woken(); });
}

} // namespace vellora

#include "asynclock.moc"
