/*
 * Keeps one content item inset by the padding and sized to the room left, and reports changes of
 * that room. A new content item, a new padding and a resize all go through PlaceContent, before
 * the signals are sent, so handlers see the content already in place.
 */
#include "calendaritemcontrol.h"

#include <algorithm>

namespace vellora {

CalendarItemControl::CalendarItemControl(QQuickItem* parent)
    : QQuickItem(parent)
{}

void CalendarItemControl::setContentItem(QQuickItem* item)
{
    if (item == m_contentItem) {
        return;
    }
    // An item that has since been given another parent is left there. The old item is only
    // detached, not deleted.
    if (m_contentItem != nullptr && m_contentItem->parentItem() == this) {
        m_contentItem->setParentItem(nullptr);
    }
    m_contentItem = item;
    if (item != nullptr) {
        item->setParentItem(this);
        PlaceContent();
    }
    emit contentItemChanged();
}

void CalendarItemControl::setPadding(qreal padding)
{
    if (padding == m_padding) {
        return;
    }
    // Taken before the change so that only real differences are signalled: at width 10, going from
    // padding 6 to 8 leaves 0 both times.
    const qreal width = availableWidth();
    const qreal height = availableHeight();
    m_padding = padding;
    PlaceContent();
    emit paddingChanged();
    if (availableWidth() != width) {
        emit availableWidthChanged();
    }
    if (availableHeight() != height) {
        emit availableHeightChanged();
    }
}

qreal CalendarItemControl::availableWidth() const
{
    return std::max<qreal>(0, width() - 2 * m_padding);
}

qreal CalendarItemControl::availableHeight() const
{
    return std::max<qreal>(0, height() - 2 * m_padding);
}

void CalendarItemControl::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) {
        return;
    }
    PlaceContent();
    // The item already has its new size here, so the old room is worked out from oldGeometry.
    if (availableWidth() != std::max<qreal>(0, oldGeometry.width() - 2 * m_padding)) {
        emit availableWidthChanged();
    }
    if (availableHeight() != std::max<qreal>(0, oldGeometry.height() - 2 * m_padding)) {
        emit availableHeightChanged();
    }
}

void CalendarItemControl::PlaceContent()
{
    if (m_contentItem == nullptr) {
        return;
    }
    m_contentItem->setPosition(QPointF(m_padding, m_padding));
    m_contentItem->setSize(QSizeF(availableWidth(), availableHeight()));
}

} // namespace vellora
