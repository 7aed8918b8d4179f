/*
 * Keeps one process-wide flag for the kind of the latest press: an event filter on the application
 * object writes it and lastPressByKeys() reads it. A startup hook installs the filter when the
 * application object is constructed, so the tracking needs no KeyboardUse object.
 */
#include "keyboarduse.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

namespace vellora {

namespace {

std::atomic<bool> pressedByKeys{false};

// Notes the kind of every press before it is delivered; it takes no event.
class PressWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            pressedByKeys.store(true, std::memory_order_relaxed);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            pressedByKeys.store(false, std::memory_order_relaxed);
            break;
        // Releases, moves and wheel turns leave the flag as the last press set it.
        default:
            break;
        }
        // The base filter returns false, so the event goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }
};

void WatchPresses()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new PressWatch(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPresses)

KeyboardUse::KeyboardUse(QObject* parent)
    : QObject(parent)
{}

bool KeyboardUse::lastPressByKeys()
{
    return pressedByKeys.load(std::memory_order_relaxed);
}

} // namespace vellora
