/*
 * Queues work on the application object's event loop, and wraps a QTimer whose timeout reaches a
 * stored callback through the Tick signal.
 */
#include "dispatcherservice.h"

#include <QCoreApplication>
#include <QThread>

namespace vellora {

void DispatcherService::BeginInvoke(std::function<void()> work, int)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

bool DispatcherService::IsGuiThread() const
{
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

DispatcherTimer::DispatcherTimer(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &DispatcherTimer::Tick);
    connect(this, &DispatcherTimer::Tick, this, [this] {
        if (m_tick) {
            m_tick();
        }
    });
}

// Replaces the earlier callback and restarts a timer that is already running, so only the latest
// callback is called.
void DispatcherTimer::Start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(interval);
}

} // namespace vellora
