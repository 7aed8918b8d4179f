/*
 * Mirrors the slot that is the control's visual parent. A parent change leads to FollowSlot, which
 * swaps the signal connections and announces every property; after that the slot's own change
 * signals are passed on. The getters hold no copies but read the slot at each call, with a neutral
 * value when there is none.
 */
#include "timeditemcontrol.h"

#include "calendaritemslot.h"

namespace vellora {

TimedItemControl::TimedItemControl(QQuickItem* parent)
    : CalendarItemControl(parent)
{}

QVariant TimedItemControl::ModelData() const
{
    return m_slot != nullptr ? m_slot->ModelData() : QVariant();
}

QObject* TimedItemControl::ModelObject() const
{
    // Gives null too when the variant holds something other than an object pointer.
    return m_slot != nullptr ? m_slot->ModelData().value<QObject*>() : nullptr;
}

int TimedItemControl::ItemIndex() const
{
    return m_slot != nullptr ? m_slot->ItemIndex() : -1;
}

bool TimedItemControl::Selected() const
{
    return m_slot != nullptr && m_slot->Selected();
}

QString TimedItemControl::BeginText() const
{
    return m_slot != nullptr ? m_slot->BeginText() : QString();
}

QString TimedItemControl::Text() const
{
    return m_slot != nullptr ? m_slot->Text() : QString();
}

QColor TimedItemControl::Color() const
{
    return m_slot != nullptr ? m_slot->Color() : QColor(Qt::transparent);
}

QObject* TimedItemControl::Theme() const
{
    return m_slot != nullptr ? m_slot->Theme() : nullptr;
}

void TimedItemControl::itemChange(ItemChange change, const ItemChangeData& value)
{
    CalendarItemControl::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        // A parent of another type, or none, casts to null and so detaches the control from its
        // former slot.
        FollowSlot(qobject_cast<CalendarItemSlot*>(value.item));
    }
}

void TimedItemControl::FollowSlot(CalendarItemSlot* slot)
{
    if (slot == m_slot) {
        return;
    }
    // Without this a former slot would go on signalling changes for a control that no longer shows
    // it.
    for (const QMetaObject::Connection& connection : std::as_const(m_slotConnections)) {
        disconnect(connection);
    }
    m_slotConnections.clear();
    m_slot = slot;
    if (slot != nullptr) {
        m_slotConnections = {
            connect(slot, &CalendarItemSlot::modelDataChanged, this, &TimedItemControl::modelDataChanged),
            connect(slot, &CalendarItemSlot::itemIndexChanged, this, &TimedItemControl::itemIndexChanged),
            connect(slot, &CalendarItemSlot::selectedChanged, this, &TimedItemControl::selectedChanged),
            connect(slot, &CalendarItemSlot::beginTextChanged, this, &TimedItemControl::beginTextChanged),
            connect(slot, &CalendarItemSlot::textChanged, this, &TimedItemControl::textChanged),
            connect(slot, &CalendarItemSlot::colorChanged, this, &TimedItemControl::colorChanged),
            connect(slot, &CalendarItemSlot::themeChanged, this, &TimedItemControl::themeChanged),
        };
    }
    // Emitted only once m_slot is replaced, so that bindings evaluated by these signals read the
    // new slot, or the neutral values after a detach.
    emit slotChanged();
    emit modelDataChanged();
    emit itemIndexChanged();
    emit selectedChanged();
    emit beginTextChanged();
    emit textChanged();
    emit colorChanged();
    emit themeChanged();
}

} // namespace vellora
