#include "keyskept.h"

#include <QVariant>

namespace vellora {

namespace {

const char* const VisualFocus = "visualFocus";
const char* const FocusReason = "focusReason";

// How a control has the keys, as the reason they come back with. A click's or a popup's reason
// would tell the control it was clicked (a spin box then leaves its number unselected), while the
// keys come back through the program.
Qt::FocusReason ReasonOf(const QQuickItem& item)
{
    if (!item.property(VisualFocus).toBool()) {
        return Qt::OtherFocusReason;
    }
    const QVariant reason = item.property(FocusReason);
    return reason.isValid() ? static_cast<Qt::FocusReason>(reason.toInt()) : Qt::TabFocusReason;
}

// Whether the item lies in a popup (a menu, a box's list), which the window's overlay holds.
bool InPopup(const QQuickItem& item)
{
    for (const QQuickItem* around = &item; around != nullptr; around = around->parentItem()) {
        if (around->inherits("QQuickOverlay")) {
            return true;
        }
    }
    return false;
}

} // namespace

KeysKept::KeysKept(QObject* parent)
    : QObject(parent)
{}

void KeysKept::keep(QQuickItem* item)
{
    const QQuickItem* before = m_item;
    // A menu's entry goes with its menu, mostly before what it opened gives the keys back: the
    // keys go back where they were before the menu took them.
    if (item == nullptr || item == before || InPopup(*item) ||
        (before != nullptr && !before->isEnabled() && item->isAncestorOf(before))) {
        return;
    }
    stopWaiting();
    QObject::disconnect(m_itemGone);
    m_item = item;
    m_reason = ReasonOf(*item);
    // The QML layer binds to the item (whether it takes input again): it reads null once it is gone.
    m_itemGone = QObject::connect(item, &QObject::destroyed, this, &KeysKept::itemChanged);
    emit itemChanged();
}

bool KeysKept::giveBack()
{
    QQuickItem* item = m_item;
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
        return false;
    }
    item->forceActiveFocus(m_reason);
    // Enabled again with its page, the control may have taken the keys back by itself, without the
    // reason that shows its focus ring; forcing the keys on an item that has them changes no reason.
    const QVariant reason = item->property(FocusReason);
    if (reason.isValid() && reason.toInt() != m_reason) {
        item->setProperty(FocusReason, QVariant::fromValue(m_reason));
    }
    return true;
}

bool KeysKept::giveBackWhenAble()
{
    stopWaiting();
    if (giveBack()) {
        return true;
    }
    if (QQuickItem* item = m_item) {
        m_waiting = true;
        const auto retry = [this] {
            if (m_waiting && giveBack()) {
                stopWaiting();
            }
        };
        // Once the enabling is done, not at the control's own change: the page enables its items
        // from the control up, and each focus scope around the control hands the keys down again
        // with no reason of their own, which took the focus ring away from keys just given back.
        m_waitEnabled =
            QObject::connect(item, &QQuickItem::enabledChanged, this, retry, Qt::QueuedConnection);
    }
    return false;
}

void KeysKept::stopWaiting()
{
    // A retry already queued finds the wait over.
    m_waiting = false;
    QObject::disconnect(m_waitEnabled);
}

} // namespace vellora
