#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace vellora {

// Enter and Return press a focused button as Space does. Qt's buttons answer Space only, and a
// button's own handlers (a menu read when it is pressed, a toggle's new state) expect the whole
// press, release and click that Space gives, so the key is handed to the button as a Space.
// The Space resets the key event that Qt shares among the button's key handlers, which then reports
// the Enter unhandled: the handler that called press() marks it taken, or it goes on to the dialog
// around, which takes it for its primary button (Enter on "Set time" added the appointment at once).
class ButtonKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ButtonKeys(QObject* parent = nullptr);

    // Sends the button a Space press and release; nothing for a null or disabled button.
    Q_INVOKABLE static void press(QQuickItem* button);
};

} // namespace vellora
