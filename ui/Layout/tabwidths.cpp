/*
 * Divides a bar's row among its tabs by their implicit widths and sets the result on them. SetBar
 * hooks the bar's signals: a new count goes through WatchTabs, which renews the connections to the
 * tabs, while a change of spacing, available width or a tab's implicit width goes straight to Lay.
 * Lay reads the tabs afresh, publishes neededWidth, leaves the arithmetic to the stateless Share
 * and writes the widths behind the m_laying guard.
 */
#include "tabwidths.h"

#include <algorithm>
#include <numeric>

namespace vellora {

QList<qreal> TabWidths::Share(const QList<qreal>& needs, qreal available, qreal spacing)
{
    const qsizetype count = needs.size();
    if (count == 0) {
        return {};
    }
    // Spacing wider than the bar would make the row negative; it is held at zero.
    const qreal row = std::max<qreal>(0, available - spacing * static_cast<qreal>(count - 1));
    const qreal equal = row / static_cast<qreal>(count);
    if (std::all_of(needs.cbegin(), needs.cend(), [equal](qreal need) { return need <= equal; })) {
        return QList<qreal>(count, equal);
    }
    const qreal needed = std::accumulate(needs.cbegin(), needs.cend(), qreal(0));
    QList<qreal> widths(count);
    // Needs of 20, 20 and 140 in a row of 240 do not all fit the equal 80, but they sum to 180, so
    // each tab gets 20 more: 40, 40 and 160.
    if (needed <= row) {
        const qreal extra = (row - needed) / static_cast<qreal>(count);
        for (qsizetype i = 0; i < count; ++i) {
            widths[i] = needs[i] + extra;
        }
        return widths;
    }
    // The shortest titles first: each that fits its fair share of what is left takes its need.
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&needs](qsizetype a, qsizetype b) { return needs[a] < needs[b]; });
    qreal left = row;
    qsizetype open = count;
    // Needs of 50, 60 and 200 in a row of 240 meet shares of 80, 95 and 130 and get 50, 60 and
    // 130. The share never shrinks on the way, as a tab takes at most its share.
    for (const qsizetype i : order) {
        const qreal share = left / static_cast<qreal>(open);
        widths[i] = std::min(needs[i], share);
        left -= widths[i];
        --open;
    }
    return widths;
}

void TabWidths::SetBar(QQuickItem* bar)
{
    if (bar == m_bar) {
        return;
    }
    if (m_bar != nullptr) {
        disconnect(m_bar, nullptr, this, nullptr);
    }
    m_bar = bar;
    if (m_bar != nullptr) {
        // The container's and the control's own signals, named: their classes are Qt's private ones.
        connect(m_bar, SIGNAL(countChanged()), this, SLOT(WatchTabs()));
        connect(m_bar, SIGNAL(spacingChanged()), this, SLOT(Lay()));
        connect(m_bar, SIGNAL(availableWidthChanged()), this, SLOT(Lay()));
    }
    WatchTabs();
    Q_EMIT barChanged();
}

QList<QQuickItem*> TabWidths::Tabs() const
{
    QList<QQuickItem*> tabs;
    if (m_bar == nullptr) {
        return tabs;
    }
    const int count = m_bar->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* tab = nullptr;
        QMetaObject::invokeMethod(m_bar, "itemAt", Q_RETURN_ARG(QQuickItem*, tab), Q_ARG(int, i));
        if (tab != nullptr) {
            tabs << tab;
        }
    }
    return tabs;
}

void TabWidths::WatchTabs()
{
    // A tab that stayed in the bar would otherwise be connected twice.
    for (const QMetaObject::Connection& watch : std::as_const(m_watches)) {
        disconnect(watch);
    }
    m_watches.clear();
    for (QQuickItem* tab : Tabs()) {
        m_watches << connect(tab, &QQuickItem::implicitWidthChanged, this, &TabWidths::Lay);
    }
    Lay();
}

void TabWidths::Lay()
{
    if (m_bar == nullptr || m_laying) {
        return;
    }
    const QList<QQuickItem*> tabs = Tabs();
    QList<qreal> needs;
    needs.reserve(tabs.size());
    for (const QQuickItem* tab : tabs) {
        needs << tab->implicitWidth();
    }
    const qreal spacing = m_bar->property("spacing").toReal();
    const qreal needed = std::accumulate(needs.cbegin(), needs.cend(), qreal(0)) +
                         spacing * static_cast<qreal>(std::max<qsizetype>(0, needs.size() - 1));
    // qFuzzyCompare compares relatively and is of no use against zero, hence the one added to both
    // sides.
    if (!qFuzzyCompare(needed + 1, m_neededWidth + 1)) {
        m_neededWidth = needed;
        Q_EMIT neededWidthChanged();
    }
    const QList<qreal> widths = Share(needs, m_bar->property("availableWidth").toReal(), spacing);
    // Setting a width can change what the bar reports, and its signals come straight back to Lay;
    // the flag ends that recursion.
    m_laying = true;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        tabs[i]->setWidth(widths[i]);
    }
    m_laying = false;
}

} // namespace vellora
