#include "taborder.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace vellora {

namespace {

// The row number of an item that is a row, or -1.
int RowOf(QQuickItem* item)
{
    const auto* order = qobject_cast<TabOrder*>(qmlAttachedPropertiesObject<TabOrder>(item, false));
    return order != nullptr ? order->Row() : -1;
}

} // namespace

TabOrder::TabOrder(QObject* parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem*>(parent))
{
    if (m_item != nullptr) {
        // A list view parents a row's item to its content only after the row's bindings ran.
        QObject::connect(m_item, &QQuickItem::parentChanged, this, &TabOrder::Restack);
    }
}

TabOrder* TabOrder::qmlAttachedProperties(QObject* object)
{
    return new TabOrder(object);
}

void TabOrder::SetRow(int row)
{
    if (row == m_row) {
        return;
    }
    m_row = row;
    Restack();
    emit rowChanged();
}

void TabOrder::Restack()
{
    QQuickItem* item = m_item;
    QQuickItem* parent = item != nullptr ? item->parentItem() : nullptr;
    if (parent == nullptr || m_row < 0) {
        return;
    }
    // The whole parent is put in order, not only this row beside its neighbours: the rows after an
    // inserted one change their numbers one by one, and the last change sees every number final.
    QList<std::pair<int, QQuickItem*>> rows;
    for (QQuickItem* child : parent->childItems()) {
        if (const int row = RowOf(child); row >= 0) {
            rows.append({row, child});
        }
    }
    const auto byRow = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (std::is_sorted(rows.cbegin(), rows.cend(), byRow)) {
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), byRow);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        rows[i].second->stackAfter(rows[i - 1].second);
    }
}

} // namespace vellora
