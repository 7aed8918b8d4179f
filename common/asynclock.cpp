#include "asynclock.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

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

AsyncLock::AsyncLock() = default;
AsyncLock::~AsyncLock() = default;

QCoro::Task<AsyncLock::Holder> AsyncLock::Acquire()
{
    if (!m_held) {
        m_held = true;
        co_return Holder(this);
    }
    auto wakeup = std::make_shared<Wakeup>();
    m_waiters.push_back(wakeup);
    co_await qCoro(wakeup.get(), &Wakeup::woken);
    // Release handed the slot over without freeing it.
    co_return Holder(this);
}

void AsyncLock::Release()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    const std::shared_ptr<QObject> next = m_waiters.front();
    m_waiters.pop_front();
    // The next waiter resumes from the event loop, not inside the releasing caller.
    QTimer::singleShot(0, next.get(), [next] { Q_EMIT static_cast<Wakeup*>(next.get())->woken(); });
}

} // namespace vellora

#include "asynclock.moc"
