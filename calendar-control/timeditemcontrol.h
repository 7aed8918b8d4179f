#pragma once

#include "calendaritemcontrol.h"

#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

namespace vellora {

class CalendarItemSlot;

// The control of one timed item (AppointmentControl): made by the calendar in the item's slot, it
// shows the slot's item and state. Its members follow the slot in C++, typed, so that the bindings of
// a look on them compile ahead of time: a page turn gives each of a week's hundred items and more its
// next occurrence, and members declared in QML were stored and read through the script engine.
// The base is named in full for the QML type registrar, which does not resolve it in the namespace.
class TimedItemControl : public vellora::CalendarItemControl
{
    Q_OBJECT
    QML_ELEMENT
    // The calendar's slot of this item (its parent item), null outside a calendar.
    Q_PROPERTY(vellora::CalendarItemSlot* slot READ Slot NOTIFY slotChanged FINAL)
    // The item as the calendar was given it, and the same as an object (a view model), null for an
    // item given as a plain value.
    Q_PROPERTY(QVariant modelData READ ModelData NOTIFY modelDataChanged FINAL)
    Q_PROPERTY(QObject* modelObject READ ModelObject NOTIFY modelDataChanged FINAL)
    Q_PROPERTY(int itemIndex READ ItemIndex NOTIFY itemIndexChanged FINAL)
    Q_PROPERTY(bool selected READ Selected NOTIFY selectedChanged FINAL)
    Q_PROPERTY(QString beginText READ BeginText NOTIFY beginTextChanged FINAL)
    Q_PROPERTY(QString text READ Text NOTIFY textChanged FINAL)
    // Transparent without a slot, which lets the accent colour show.
    Q_PROPERTY(QColor color READ Color NOTIFY colorChanged FINAL)
    // The calendar's theme: a theme object of its own would be made for each of the week's items.
    Q_PROPERTY(QObject* theme READ Theme NOTIFY themeChanged FINAL)

public:
    explicit TimedItemControl(QQuickItem* parent = nullptr);

    CalendarItemSlot* Slot() const { return m_slot; }
    QVariant ModelData() const;
    QObject* ModelObject() const;
    int ItemIndex() const;
    bool Selected() const;
    QString BeginText() const;
    QString Text() const;
    QColor Color() const;
    QObject* Theme() const;

signals:
    void slotChanged();
    void modelDataChanged();
    void itemIndexChanged();
    void selectedChanged();
    void beginTextChanged();
    void textChanged();
    void colorChanged();
    void themeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void FollowSlot(CalendarItemSlot* slot);

    QPointer<CalendarItemSlot> m_slot;
    QList<QMetaObject::Connection> m_slotConnections;
};

} // namespace vellora
