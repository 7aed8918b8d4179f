#include "taborder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QQuickWindow>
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

// ListView.Contain: the view scrolls as little as shows the whole row.
constexpr int ContainMode = 4;

// The nearest row of a list view (or grid view) around the item, the item itself included, and
// that view; none outside a view's rows.
std::pair<QQuickItem*, QQuickItem*> RowAndViewOf(QQuickItem* item)
{
    for (QQuickItem* row = item; row != nullptr; row = row->parentItem()) {
        if (RowOf(row) < 0) {
            continue;
        }
        QQuickItem* content = row->parentItem();
        QQuickItem* view = content != nullptr ? content->parentItem() : nullptr;
        if (view != nullptr && view->inherits("QQuickItemView")) {
            return {row, view};
        }
    }
    return {};
}

// The stops of the keys within the item, in the order of the item tree that Tab follows.
void CollectStops(QQuickItem* item, QList<QQuickItem*>& stops)
{
    if (!item->isVisible() || !item->isEnabled()) {
        return;
    }
    if (item->activeFocusOnTab()) {
        stops << item;
    }
    for (QQuickItem* child : item->childItems()) {
        CollectStops(child, stops);
    }
}

// Gives the keys to the first (or last) stop of the view's next (or previous) row after `from`
// that has one, scrolled into view, which makes the rows on the way; false when no row beyond has
// one.
bool TabIntoRowBeyond(QQuickItem* view, int from, bool forward)
{
    const int count = view->property("count").toInt();
    for (int index = forward ? from + 1 : from - 1; index >= 0 && index < count; index += forward ? 1 : -1) {
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, ContainMode));
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        if (row == nullptr) {
            return false;
        }
        QList<QQuickItem*> stops;
        CollectStops(row, stops);
        if (!stops.isEmpty()) {
            (forward ? stops.first() : stops.last())
                ->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// Tab, or Shift+Tab, pressed in the window: taken and given to the next row when it leaves the
// row with the keys. Tab follows the item tree, and a list view makes only the rows near its view
// (none ahead with `cacheBuffer: 0`) and keeps the row with the keys where the teacher scrolled
// away from it: Tab from the last row made left the list although rows followed, and Tab from a
// kept row jumped to the rows in view.
bool TabAcrossRows(QQuickWindow& window, const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    bool forward = true;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier))) {
        forward = false;
    } else if (key.key() != Qt::Key_Tab) {
        return false;
    }
    // The item that answers Tab: the one with the keys, or the stop around it (a spin box's text).
    QQuickItem* stop = window.activeFocusItem();
    while (stop != nullptr && !stop->activeFocusOnTab()) {
        stop = stop->parentItem();
    }
    if (stop == nullptr) {
        return false;
    }
    QQuickItem* next = stop->nextItemInFocusChain(forward);
    // From the innermost list out: Tab within the row is the window's; past a list's last row it
    // goes on in the row of the list around, if any.
    for (auto [row, view] = RowAndViewOf(stop); row != nullptr; std::tie(row, view) = RowAndViewOf(view)) {
        if (next != nullptr && row->isAncestorOf(next)) {
            return false;
        }
        if (TabIntoRowBeyond(view, RowOf(row), forward)) {
            return true;
        }
    }
    return false;
}

// Takes the Tab presses of a window that leave a row (see TabAcrossRows); one for a window, a child
// of it by this name.
const auto TabWatchName = QStringLiteral("TabAcrossRows");
class TabWatch : public QObject
{
public:
    explicit TabWatch(QQuickWindow* window)
        : QObject(window)
    {
        setObjectName(TabWatchName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event's type first: the window's own destructor still sends it events, when it is
        // no longer a Qt Quick window.
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* window = qobject_cast<QQuickWindow*>(watched);
        return window != nullptr && TabAcrossRows(*window, *static_cast<QKeyEvent*>(event));
    }
};

// A list view frees the rows scrolled out of its view, and with it the control that had the keys,
// which then fell to the list: a teacher who scrolled away from it found the keys nowhere. It keeps
// its current row: the row that takes the keys becomes the current one of every list around it, the
// view left where it is (a current row is scrolled into view, which under a click on a row's edge
// moved the row away from the release). The window's Tab presses are watched from then on.
void KeepRowWithKeys(QQuickItem& item)
{
    for (auto [row, view] = RowAndViewOf(&item); row != nullptr; std::tie(row, view) = RowAndViewOf(view)) {
        const int index = RowOf(row);
        if (view->property("currentIndex").toInt() != index) {
            const QVariant x = view->property("contentX");
            const QVariant y = view->property("contentY");
            view->setProperty("currentIndex", index);
            view->setProperty("contentX", x);
            view->setProperty("contentY", y);
        }
        if (QQuickWindow* window = view->window();
            window != nullptr &&
            window->findChild<QObject*>(TabWatchName, Qt::FindDirectChildrenOnly) == nullptr) {
            new TabWatch(window);
        }
    }
}

// Watches which item takes the keys, before it has them.
class FocusWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* item = qobject_cast<QQuickItem*>(watched); item != nullptr) {
                KeepRowWithKeys(*item);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void WatchFocus()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FocusWatch(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFocus)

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
