#include "asyncgate.h"

#include <qcoro/qcorofuture.h>

namespace vellora {

QCoro::Task<void> AsyncGate::Enter()
{
    if (!m_held) {
        m_held = true;
        co_return;
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> turn = promise->future();
    m_waiters.push_back(std::move(promise));
    // Resumed from the event loop after the holder has left, never inside its Leave.
    co_await turn;
}

void AsyncGate::Leave()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    // The gate passes straight to the first waiter: nobody who comes later can slip in between.
    std::shared_ptr<QPromise<void>> next = std::move(m_waiters.front());
    m_waiters.pop_front();
    next->finish();
}

} // namespace vellora
