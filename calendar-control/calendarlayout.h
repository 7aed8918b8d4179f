#pragma once

#include "appointmentlayout.h"
#include "calendaritemmodel.h"
#include "xoffsetthresholdconverter.h"

#include "common/queuedstep.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration>

#include <functional>
#include <vector>

namespace vellora {

// The state and the arithmetic behind the week calendar: which days are shown, where each timed item
// lies, which item is selected, how large the scrolled week is. CalendarControl.qml lays it out.
//
// Items are a list of QObjects (or maps) with the properties "begin" and "end" (date-times), and
// optionally "text" and "color" for the default look, or a model with roles of these names; all-day
// items carry their "day". The items are read once when they are given or their model changes:
// selection, deletion and scrolling all work on that one list, so keys never lose their place.
class CalendarLayout : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariant fullDayItems READ fullDayItems WRITE setFullDayItems NOTIFY fullDayItemsChanged)
    Q_PROPERTY(QDateTime currentWeek READ currentWeek WRITE setCurrentWeek NOTIFY currentWeekChanged)
    Q_PROPERTY(int daysPerWeek READ daysPerWeek WRITE setDaysPerWeek NOTIFY daysPerWeekChanged)
    Q_PROPERTY(
        Qt::DayOfWeek firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek NOTIFY firstDayOfWeekChanged)
    Q_PROPERTY(
        bool weekendIsVisible READ weekendIsVisible WRITE setWeekendIsVisible NOTIFY weekendIsVisibleChanged)
    Q_PROPERTY(bool canBuildItems READ canBuildItems WRITE setCanBuildItems NOTIFY canBuildItemsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariant selectedItem READ selectedItem WRITE setSelectedItem NOTIFY selectedItemChanged)
    Q_PROPERTY(bool allowDelete READ allowDelete WRITE setAllowDelete NOTIFY allowDeleteChanged)
    Q_PROPERTY(bool autoScrollToSelectedItem READ autoScrollToSelectedItem WRITE setAutoScrollToSelectedItem
                   NOTIFY autoScrollToSelectedItemChanged)
    Q_PROPERTY(QVariantList days READ days NOTIFY weekRebuilt)
    Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY hourLabelsChanged)
    Q_PROPERTY(QVariantList fullDays READ fullDays NOTIFY fullDaysChanged)
    Q_PROPERTY(vellora::CalendarItemModel* timedItems READ timedItems CONSTANT)

public:
    explicit CalendarLayout(QObject* parent = nullptr);

    // Made in QML, the calendar builds its week once all its first properties are set, whatever order
    // they come in.
    void classBegin() override;
    void componentComplete() override;

    QVariant items() const { return m_itemsValue; }
    void setItems(const QVariant& items);
    QVariant fullDayItems() const { return m_fullDayItemsValue; }
    void setFullDayItems(const QVariant& items);
    QDateTime currentWeek() const { return m_currentWeek; }
    void setCurrentWeek(const QDateTime& week);
    int daysPerWeek() const { return m_daysPerWeek; }
    void setDaysPerWeek(int days);
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    int firstDayOfWeekNumber() const { return static_cast<int>(m_firstDayOfWeek); }
    void setFirstDayOfWeekNumber(int day);
    bool weekendIsVisible() const { return m_weekendIsVisible; }
    void setWeekendIsVisible(bool visible);
    bool canBuildItems() const { return m_canBuildItems; }
    void setCanBuildItems(bool can);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QVariant selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const QVariant& item);
    bool allowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool allow);
    bool autoScrollToSelectedItem() const { return m_autoScroll; }
    void setAutoScrollToSelectedItem(bool autoScroll);

    QVariantList days() const { return m_days; }
    QStringList hourLabels() const { return m_hourLabels; }
    QVariantList fullDays() const { return m_fullDays; }
    CalendarItemModel* timedItems() { return &m_model; }

    QDate WeekStart() const;
    const WeekLayout& Layout() const { return m_layout; }
    // The day indexes left when weekend days are hidden (half days stay).
    std::vector<int> GetDaysPerWeek(bool includeWeekend) const;

    // Arrow keys: one step through the shown items in reading order, wrapping around.
    Q_INVOKABLE void selectNext(int step);
    // The Delete key: removes the selected item when deleting is allowed.
    Q_INVOKABLE void deleteSelected();
    // A click on an item (or on empty space with -1): selects without scrolling; a click on the
    // selected item reports the selection again.
    Q_INVOKABLE void selectByPointer(int itemIndex);
    Q_INVOKABLE int indexOf(const QVariant& item) const;
    // Shows the week of the item and returns the offset that brings it to the top left, or
    // undefined when its begin is already in view or it cannot be shown.
    Q_INVOKABLE QVariant scrollIntoViewOffset(int index, QSizeF gridSize, QRectF visible);
    // The size of the scrolled week and the offset to apply, if any: {width, height[, x, y]}; empty for
    // a negative viewport.
    Q_INVOKABLE QVariant updateScrollArea(int beginOfTheDay, int endOfTheDay, bool forced, QSizeF viewport,
                                          double zoomFactor, QPointF currentOffset,
                                          const QVariant& lastSetOffset) const;
    // Damps sideways drift during one gesture of the main area; see XOffsetThresholdConverter.
    Q_INVOKABLE QPointF dampOffset(QPointF offset, double threshold);
    Q_INVOKABLE void endGesture();
    // Says stepDue once, in a turn of the event loop of its own; asked again while it waits, still
    // once. The call goes with the layout, and a calendar that a list has taken away (its context
    // torn down) runs no handler of it; a Qt.callLater still ran the calendar's function there.
    Q_INVOKABLE void queueStep();

signals:
    void itemsChanged();
    void fullDayItemsChanged();
    void currentWeekChanged();
    void daysPerWeekChanged();
    void firstDayOfWeekChanged();
    void weekendIsVisibleChanged();
    void canBuildItemsChanged();
    void selectedIndexChanged();
    void selectedItemChanged();
    void allowDeleteChanged();
    void autoScrollToSelectedItemChanged();
    void weekRebuilt();
    void hourLabelsChanged();
    void fullDaysChanged();
    // Raised for every selection made, also when a click selects the selected item again.
    void selectionChanged(const QVariant& selectedItem, int selectedIndex);
    // The view should bring this item into sight (scrollIntoViewOffset).
    void scrollIntoViewRequested(int index);
    void stepDue();

private slots:
    void OnItemChanged();

private:
    struct Entry
    {
        QVariant Item;
        AppointmentSpan Span;
        QDateTime Begin;
        QDateTime End;
        QString BeginText;
        QString Text;
        QColor Color;
    };

    void Watch(std::vector<QMetaObject::Connection>& watch, QAbstractItemModel* model,
               const std::function<void()>& changed);
    void OnItemDestroyed(QObject* object);
    void Rebuild();
    // Builds the days of a week change that waited for its items; its items are then due.
    // Lays out the week on its own start once it has moved (from a change of the shown time or of
    // the first day of the week).
    void QueueWeekIfMoved();
    void TakePendingWeek();
    // Lays out whatever a waiting week change left.
    void LayOutPending();
    void ReadItems();
    struct ItemMembers;
    void ReadEntry(Entry& entry) const;
    void ReadEntry(Entry& entry, ItemMembers& members) const;
    void CreateWeek();
    void UpdateItems();
    void UpdateFullDayItems();
    void MarkSelection();
    void RaiseSelectionChanged(int index);
    void StoreSelectedItem(const QVariant& item);
    void StoreSelectedIndex(int index);

    bool m_complete = true;
    // A week change waiting for its items (see setCurrentWeek), and what it leaves to lay out.
    bool m_pendingWeek = false;
    bool m_pendingItems = false;
    bool m_pendingFullDayItems = false;
    QueuedStep<CalendarLayout> m_layOutPending{this, &CalendarLayout::LayOutPending};
    QueuedStep<CalendarLayout> m_stepDue{this, &CalendarLayout::stepDue};
    QVariant m_itemsValue;
    QVariant m_fullDayItemsValue;
    std::vector<Entry> m_entries;
    std::vector<QMetaObject::Connection> m_itemConnections;
    std::vector<QMetaObject::Connection> m_itemsWatch;
    std::vector<QMetaObject::Connection> m_fullDayItemsWatch;
    QDateTime m_currentWeek;
    QDate m_shownWeekStart;
    int m_daysPerWeek = 7;
    Qt::DayOfWeek m_firstDayOfWeek;
    bool m_weekendIsVisible = true;
    bool m_canBuildItems = true;
    int m_selectedIndex = -1;
    QVariant m_selectedItem;
    bool m_allowDelete = false;
    bool m_autoScroll = false;
    QVariantList m_days;
    QStringList m_hourLabels;
    QVariantList m_fullDays;
    WeekLayout m_layout;
    CalendarItemModel m_model;
    XOffsetThresholdConverter m_damping;
};

} // namespace vellora
