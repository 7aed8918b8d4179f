#include "asynclock.h"

#include "common/awaitsignal.h"

#include <QTimer>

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

AsyncLock::~AsyncLock() = default;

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
