#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace vellora {

// Where the keys were before something over them took them (a dialog, the floating pane, a page
// opened over another), to give them back there once it goes, with the focus ring when Tab had
// brought them. A control that has gone, hides or takes no input by then gets none.
class KeysKept : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ Item NOTIFY itemChanged FINAL)

public:
    explicit KeysKept(QObject* parent = nullptr);

    QQuickItem* Item() const { return m_item; }

    // Keeps the item that has the keys now. Nothing keeps no item, nor does an item in a popup. A control is
    // disabled while its command runs, and a page while something opens over it: the keys fall from the
    // control to the list or page around it, and the control keeps its place. The control taking the keys
    // again (given back, or by itself when it is enabled again) keeps how it first had them.
    Q_INVOKABLE void keep(QQuickItem* item);
    // Gives the keys back to the kept item; whether they went back.
    Q_INVOKABLE bool giveBack();
    // Gives the keys back now, or, while the kept control takes no input (its command still runs,
    // its page is disabled), as soon as it does again; whether they went back now. Keeping another item
    // or `stopWaiting` ends the wait.
    Q_INVOKABLE bool giveBackWhenAble();
    // Gives nothing back later: something took the keys over the control again.
    Q_INVOKABLE void stopWaiting();

signals:
    void itemChanged();

private:
    QPointer<QQuickItem> m_item;
    // The reason the keys come back with: that of Tab, Shift+Tab or a shortcut when the control
    // wore the focus ring, otherwise none in particular.
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
    QMetaObject::Connection m_itemGone;
    QMetaObject::Connection m_waitEnabled;
    bool m_waiting = false;
};

} // namespace vellora
