#include "idlecollector.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace vellora {

namespace {

// Without a frame for this long the page is drawn and the teacher reads it. Short enough that the
// collector has run before the next click, as a person takes longer to find it.
constexpr int StillForMs = 100;

} // namespace

IdleCollector::IdleCollector(QQmlEngine& engine, QQuickWindow& window, QObject* parent)
    : QObject(parent)
    , m_engine(&engine)
{
    m_still.setSingleShot(true);
    m_still.setInterval(StillForMs);
    connect(&m_still, &QTimer::timeout, this, &IdleCollector::Collect);
    // Swapped on the render thread: a queued call to this thread, where each frame of the page
    // puts the collection off again.
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (m_armed) {
            m_still.start();
        }
    });
    // A click that changes what the page shows without a navigation (a tab) leaves garbage too.
    window.installEventFilter(this);
}

bool IdleCollector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd) {
        Arm();
    }
    return QObject::eventFilter(watched, event);
}

void IdleCollector::Arm()
{
    m_armed = true;
    m_still.start();
}

void IdleCollector::Collect()
{
    m_armed = false;
    if (m_engine != nullptr) {
        m_engine->collectGarbage();
    }
}

} // namespace vellora
