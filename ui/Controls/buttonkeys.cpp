/*
 * Delivers a synthetic Space press and then its release straight to one button, without going
 * through the event queue.
 */
#include "buttonkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace vellora {

ButtonKeys::ButtonKeys(QObject* parent)
    : QObject(parent)
{}

void ButtonKeys::press(QQuickItem* button)
{
    if (button == nullptr || !button->isEnabled()) {
        return;
    }
    // Stack events suit sendEvent, which delivers before it returns and takes no ownership.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &up);
}

} // namespace vellora
