/*
 * Turns a list or model of timed items, and a second one of all-day items, into the days, rows and
 * selection of a week view. Timed items are read into m_entries, and a position in that list is
 * the item index used by layout, selection, deletion and scrolling. UpdateItems lays the spans of
 * the entries out over the week and hands the rows to the item model. A moved week is only queued:
 * new items, a call that needs the layout, or the event loop builds it through TakePendingWeek,
 * whichever comes first. Between classBegin and componentComplete setters store their values but
 * lay nothing out.
 */
#include "calendarlayout.h"

#include "datetimehelper.h"
#include "keyboardselection.h"
#include "scrollarea.h"

#include "common/datetime.h"
#include "common/datetimeextensions.h"

#include <QAbstractItemModel>
#include <QJSValue>
#include <QLocale>
#include <QMetaProperty>
#include <QQmlListReference>

#include <algorithm>
#include <array>

namespace vellora {

namespace {

// The first day of the week of the culture, read once, when the first calendar is made.
Qt::DayOfWeek DefaultFirstDayOfWeek()
{
    static const Qt::DayOfWeek day = QLocale().firstDayOfWeek();
    return day;
}

// Values set from QML may arrive wrapped in a QJSValue; they are unwrapped here, because the type
// checks and comparisons below look at the type inside.
QVariant PlainValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

// Reads one member by name from an object or a map. A missing member, or an item that is neither,
// gives an invalid QVariant.
QVariant ReadMember(const QVariant& item, const char* name)
{
    if (QObject* object = item.value<QObject*>()) {
        return object->property(name);
    }
    if (item.canConvert<QVariantMap>()) {
        return item.toMap().value(QLatin1StringView(name));
    }
    return {};
}

} // namespace

// The members the calendar reads from a timed item. For an object they are looked up once for its
// class: a week gives a hundred items and more of one class, and a lookup by name for each of their
// four members took longer than reading them.
struct CalendarLayout::ItemMembers
{
    // ReadEntry unpacks the values by position, so this order must match its begin, end, text,
    // color.
    static constexpr std::array<const char*, 4> Names{"begin", "end", "text", "color"};
    const QMetaObject* Meta = nullptr;
    std::array<QMetaProperty, Names.size()> Properties;

    void Resolve(const QObject* object)
    {
        // Meta starts as null, so the first object is always looked up. After that a lookup
        // happens only when the class differs from that of the object before.
        if (object->metaObject() == Meta) {
            return;
        }
        Meta = object->metaObject();
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const int index = Meta->indexOfProperty(Names[i]);
            Properties[i] = index >= 0 ? Meta->property(index) : QMetaProperty();
        }
    }

    // The members in the order of Names.
    std::array<QVariant, Names.size()> Read(const QVariant& item)
    {
        std::array<QVariant, Names.size()> values;
        if (const QObject* object = item.value<QObject*>()) {
            Resolve(object);
            for (std::size_t i = 0; i < Names.size(); ++i) {
                // A property that the class does not declare may still be a dynamic one of the
                // object, which only the lookup by name finds. Such a property has no notify
                // signal, so ReadItems cannot watch it.
                values[i] = Properties[i].isValid() ? Properties[i].read(object) : object->property(Names[i]);
            }
        } else if (item.canConvert<QVariantMap>()) {
            const QVariantMap map = item.toMap();
            for (std::size_t i = 0; i < Names.size(); ++i) {
                values[i] = map.value(QLatin1StringView(Names[i]));
            }
        }
        return values;
    }
};

namespace {

// Accepts a QDate, taken as the start of that day, or a QDateTime. Other types, text included, are
// not parsed and give an invalid QDateTime, which ReadEntry records as a missing begin or end.
QDateTime ToDateTime(const QVariant& value)
{
    const QVariant plain = PlainValue(value);
    if (plain.metaType() == QMetaType::fromType<QDate>()) {
        return plain.toDate().startOfDay();
    }
    return plain.metaType() == QMetaType::fromType<QDateTime>() ? plain.toDateTime() : QDateTime();
}

// Gives null when the value holds no item model; callers use that to tell a model from a plain
// list.
QAbstractItemModel* ModelOf(const QVariant& value)
{
    return qobject_cast<QAbstractItemModel*>(PlainValue(value).value<QObject*>());
}

// The items of a list, or the rows of a model as maps of their role names to their values.
QVariantList ToList(const QVariant& value)
{
    if (const QAbstractItemModel* model = ModelOf(value)) {
        const QHash<int, QByteArray> roles = model->roleNames();
        QVariantList rows;
        rows.reserve(model->rowCount());
        for (int row = 0; row < model->rowCount(); ++row) {
            // Rows are read from column 0 in row order, so an item's index is also its model row;
            // deleteSelected relies on this when it removes a row.
            const QModelIndex index = model->index(row, 0);
            QVariantMap map;
            for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
                map.insert(QString::fromUtf8(role.value()), model->data(index, role.key()));
            }
            rows.push_back(map);
        }
        return rows;
    }
    const QVariant plain = PlainValue(value);
    // A QML list property of objects.
    if (plain.metaType() == QMetaType::fromType<QQmlListReference>()) {
        const auto list = plain.value<QQmlListReference>();
        QVariantList objects;
        objects.reserve(list.count());
        for (qsizetype i = 0; i < list.count(); ++i) {
            objects.push_back(QVariant::fromValue(list.at(i)));
        }
        return objects;
    }
    // A string is turned away by its type before the conversion test, so text is never taken for a
    // list of items.
    if (!plain.isValid() || plain.metaType() == QMetaType::fromType<QString>() ||
        !plain.canConvert<QVariantList>()) {
        return {};
    }
    return plain.value<QVariantList>();
}

} // namespace

CalendarLayout::CalendarLayout(QObject* parent)
    : QObject(parent)
    , m_currentWeek(DateTime::Now().ToQDateTime())
    , m_firstDayOfWeek(DefaultFirstDayOfWeek())
{
    // m_complete starts as true, so a layout made in C++ has its week from here on. For one made
    // in QML, classBegin follows and holds further layouts back until componentComplete.
    Rebuild();
}

void CalendarLayout::classBegin()
{
    m_complete = false;
}

void CalendarLayout::componentComplete()
{
    m_complete = true;
    Rebuild();
}

// Lays out everything at once and takes over any waiting week change. A step already queued may
// still run; LayOutPending then finds no flag set and does nothing.
void CalendarLayout::Rebuild()
{
    if (!m_complete) {
        return;
    }
    m_pendingWeek = false;
    CreateWeek();
    UpdateItems();
    UpdateFullDayItems();
}

// Builds the days of a waiting week and marks both kinds of items as due. The caller lays out its
// own kind and clears that flag; the other kind stays due until its own update or the queued step.
void CalendarLayout::TakePendingWeek()
{
    if (!m_pendingWeek) {
        return;
    }
    // The flags are settled before CreateWeek, because it emits signals and a handler may call
    // back into the layout; the waiting week is then not built a second time.
    m_pendingWeek = false;
    m_pendingItems = true;
    m_pendingFullDayItems = true;
    CreateWeek();
}

void CalendarLayout::LayOutPending()
{
    TakePendingWeek();
    // Items that were given after the week moved have cleared their flag in UpdateItems already,
    // so they are not laid out twice.
    if (std::exchange(m_pendingItems, false)) {
        UpdateItems();
    }
    if (std::exchange(m_pendingFullDayItems, false)) {
        UpdateFullDayItems();
    }
}

void CalendarLayout::setItems(const QVariant& items)
{
    // The value is stored first because ReadItems reads it from the member. There is no test for
    // an equal value: giving the same list again reads its items afresh.
    m_itemsValue = items;
    // A model reports its changes, as an observable collection would: every change lays it out again.
    Watch(m_itemsWatch, ModelOf(items), [this] {
        ReadItems();
        UpdateItems();
    });
    ReadItems();
    UpdateItems();
    emit itemsChanged();
}

void CalendarLayout::setFullDayItems(const QVariant& items)
{
    m_fullDayItemsValue = items;
    // All-day items have no cached entries, so UpdateFullDayItems reads the stored value again on
    // each change.
    Watch(m_fullDayItemsWatch, ModelOf(items), [this] { UpdateFullDayItems(); });
    UpdateFullDayItems();
    emit fullDayItemsChanged();
}

void CalendarLayout::setCurrentWeek(const QDateTime& week)
{
    if (week == m_currentWeek) {
        return;
    }
    m_currentWeek = week;
    QueueWeekIfMoved();
    emit currentWeekChanged();
}

void CalendarLayout::QueueWeekIfMoved()
{
    // Another time in the shown week changes nothing on screen. A new week is laid out when its
    // items follow, or on the next turn of the event loop when none do: laid out at once, the old
    // week's items would leave the new week empty and every item control would be made again.
    if (!m_complete || WeekStart() == m_shownWeekStart) {
        return;
    }
    m_pendingWeek = true;
    m_layOutPending.Queue();
}

void CalendarLayout::setDaysPerWeek(int days)
{
    // Zero and negative counts become 1, so a week has at least one day.
    days = std::max(1, days);
    if (days == m_daysPerWeek) {
        return;
    }
    m_daysPerWeek = days;
    // The start of the week does not depend on the number of days, so QueueWeekIfMoved would see
    // no change here; the week is rebuilt at once instead.
    Rebuild();
    emit daysPerWeekChanged();
}

void CalendarLayout::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    // A day view moves its first day with its day, in either order: the week is laid out once, as
    // for a new week.
    if (day == m_firstDayOfWeek) {
        return;
    }
    m_firstDayOfWeek = day;
    QueueWeekIfMoved();
    emit firstDayOfWeekChanged();
}

void CalendarLayout::setFirstDayOfWeekNumber(int day)
{
    // Qt counts Monday as 1 to Sunday as 7. Other numbers are ignored and leave the first day as
    // it was.
    if (day >= Qt::Monday && day <= Qt::Sunday) {
        setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(day));
    }
}

void CalendarLayout::setWeekendIsVisible(bool visible)
{
    if (visible == m_weekendIsVisible) {
        return;
    }
    // Nothing is laid out again: days and rows go on covering the weekend, and the flag takes
    // effect in updateScrollArea, which counts the visible days.
    m_weekendIsVisible = visible;
    emit weekendIsVisibleChanged();
}

void CalendarLayout::setCanBuildItems(bool can)
{
    if (can == m_canBuildItems) {
        return;
    }
    // Only the shown rows come and go. The entries stay, so indexes and the selection remain valid
    // while nothing is built.
    m_canBuildItems = can;
    UpdateItems();
    emit canBuildItemsChanged();
}

void CalendarLayout::setAllowDelete(bool allow)
{
    if (allow == m_allowDelete) {
        return;
    }
    m_allowDelete = allow;
    emit allowDeleteChanged();
}

void CalendarLayout::setAutoScrollToSelectedItem(bool autoScroll)
{
    if (autoScroll == m_autoScroll) {
        return;
    }
    m_autoScroll = autoScroll;
    emit autoScrollToSelectedItemChanged();
}

// Worked out from the current values on each call. While a week change waits, it is therefore
// ahead of m_shownWeekStart, the start the days were last built for.
QDate CalendarLayout::WeekStart() const
{
    return DateTimeHelper::GetBeginWeek(m_currentWeek.date(), DateTimeHelper::Weekday(m_firstDayOfWeek));
}

std::vector<int> CalendarLayout::GetDaysPerWeek(bool includeWeekend) const
{
    std::vector<int> days;
    const QLocale locale;
    const int first = DateTimeHelper::Weekday(m_firstDayOfWeek);
    for (int day = 0; day < m_daysPerWeek; ++day) {
        // The result holds offsets from the start of the week, not weekdays. With first 1 and
        // weekdays 6 and 0 as weekend, offsets 5 and 6 give (1+5)%7 = 6 and (1+6)%7 = 0 and are
        // left out, so 0 to 4 remain.
        if (includeWeekend || DateTimeHelper::GetDayState(locale, (first + day) % 7) != DayState::Weekend) {
            days.push_back(day);
        }
    }
    return days;
}

// Replaces the connections of one watch by those to the new model; null just ends the watching.
// The watch must be one of the two member vectors, because the destroyed handler keeps a reference
// to it and compares its address.
void CalendarLayout::Watch(std::vector<QMetaObject::Connection>& watch, QAbstractItemModel* model,
                           const std::function<void()>& changed)
{
    // Without this a model given twice would run the handler twice for each change, and a replaced
    // model would go on causing layouts.
    for (const auto& connection : watch) {
        disconnect(connection);
    }
    watch.clear();
    if (model == nullptr) {
        return;
    }
    const auto onChange = [changed] { changed(); };
    watch.push_back(connect(model, &QAbstractItemModel::rowsInserted, this, onChange));
    watch.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, onChange));
    watch.push_back(connect(model, &QAbstractItemModel::rowsMoved, this, onChange));
    watch.push_back(connect(model, &QAbstractItemModel::modelReset, this, onChange));
    watch.push_back(connect(model, &QAbstractItemModel::dataChanged, this, onChange));
    watch.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, onChange));
    // A model that goes away leaves no items behind.
    watch.push_back(connect(model, &QObject::destroyed, this, [this, &watch, changed] {
        for (const auto& connection : watch) {
            disconnect(connection);
        }
        watch.clear();
        // The stored value still points at the model being destroyed. It is cleared before the
        // handler runs, as the handler reads the items from it again.
        if (&watch == &m_itemsWatch) {
            m_itemsValue = QVariant();
        } else {
            m_fullDayItemsValue = QVariant();
        }
        changed();
    }));
}

void CalendarLayout::OnItemDestroyed(QObject* object)
{
    // An item deleted while still given is no longer shown, and never read again.
    for (Entry& entry : m_entries) {
        // Only the address is compared, since the object is already being destroyed. The entry is
        // blanked and not erased, so the indexes of the other entries, and with them the selected
        // index, keep their meaning.
        if (entry.Item.value<QObject*>() == object) {
            entry = Entry{};
        }
    }
    UpdateItems();
}

// Rebuilds the entries and the connections to their objects from the stored value. It lays nothing
// out; callers follow it with UpdateItems.
void CalendarLayout::ReadItems()
{
    for (const auto& connection : m_itemConnections) {
        disconnect(connection);
    }
    m_itemConnections.clear();
    m_entries.clear();
    const QVariantList list = ToList(m_itemsValue);
    m_entries.reserve(static_cast<std::size_t>(list.size()));
    // The notify signals are known only at run time as QMetaMethods, and connecting one needs the
    // receiving slot in the same form. OnItemChanged must therefore stay declared as a slot
    // without arguments, or the lookup by its signature fails.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("OnItemChanged()"));
    ItemMembers members;
    for (const QVariant& value : list) {
        Entry entry{PlainValue(value), {}, {}, {}, {}, {}, {}};
        ReadEntry(entry, members);
        // An item that changes its time or text is laid out again, as an added item would be.
        if (QObject* object = entry.Item.value<QObject*>()) {
            m_itemConnections.push_back(
                connect(object, &QObject::destroyed, this, [this, object] { OnItemDestroyed(object); }));
            // Members that share one change signal are watched through one connection: each would
            // lay the week out again for the same change.
            std::array<int, ItemMembers::Names.size()> watched{};
            std::size_t count = 0;
            // ReadEntry has just resolved the members for this object, so Properties belongs to
            // its class. That holds only while this loop follows the read.
            for (const QMetaProperty& property : members.Properties) {
                const int signal = property.isValid() ? property.notifySignalIndex() : -1;
                // The index is -1 for a missing property or one without a notify signal. If begin
                // and end both notify through signal 12, begin puts 12 into watched, and end finds
                // it there and adds no second connection.
                if (signal >= 0 &&
                    std::find(watched.begin(), watched.begin() + count, signal) == watched.begin() + count) {
                    watched[count++] = signal;
                    m_itemConnections.push_back(connect(object, property.notifySignal(), this, slot));
                }
            }
        }
        m_entries.push_back(std::move(entry));
    }
}

void CalendarLayout::ReadEntry(Entry& entry) const
{
    ItemMembers members;
    ReadEntry(entry, members);
}

// Fills the cached fields of the entry from its item. The members are passed in so that a run of
// items of one class shares a single lookup.
void CalendarLayout::ReadEntry(Entry& entry, ItemMembers& members) const
{
    const auto [begin, end, text, color] = members.Read(entry.Item);
    entry.Begin = ToDateTime(begin);
    entry.End = ToDateTime(end);
    entry.BeginText = DateTimeExtensions::ToTimeString(entry.Begin.time());
    entry.Text = text.toString();
    const QVariant plainColor = PlainValue(color);
    // A missing color, or a value that cannot be converted to one, becomes transparent.
    entry.Color = plainColor.canConvert<QColor>() ? plainColor.value<QColor>() : QColor(Qt::transparent);
    entry.Span.HasBegin = entry.Begin.isValid();
    entry.Span.HasEnd = entry.End.isValid();
    // The 0 merely fills the field when the time is missing; HasBegin and HasEnd tell it from a
    // real 0.
    entry.Span.Begin = entry.Span.HasBegin ? DateTimeHelper::WallClockMsecs(entry.Begin) : 0;
    entry.Span.End = entry.Span.HasEnd ? DateTimeHelper::WallClockMsecs(entry.End) : 0;
}

void CalendarLayout::OnItemChanged()
{
    // sender() is set only while a signal runs this slot, so the slot must not be called directly.
    // An object listed more than once has each of its entries refreshed, followed by a single
    // layout.
    QObject* changed = sender();
    for (Entry& entry : m_entries) {
        if (entry.Item.value<QObject*>() == changed) {
            ReadEntry(entry);
        }
    }
    UpdateItems();
}

void CalendarLayout::CreateWeek()
{
    const QLocale locale;
    QStringList hourLabels;
    for (int hour = 0; hour < 24; ++hour) {
        hourLabels.push_back(DateTimeExtensions::ToTimeString(QTime(hour, 0)));
    }
    // The labels change only with the language: the same ones keep their items.
    if (hourLabels != m_hourLabels) {
        m_hourLabels = hourLabels;
        emit hourLabelsChanged();
    }
    m_days.clear();
    const QDate start = WeekStart();
    // QueueWeekIfMoved compares against this date to see whether a new time or first day really
    // moves the week.
    m_shownWeekStart = start;
    const int first = DateTimeHelper::Weekday(m_firstDayOfWeek);
    for (int day = 0; day < m_daysPerWeek; ++day) {
        // Wraps past the end of the week: with first 5, day 3 is weekday (5+3)%7 = 1.
        const int weekday = (first + day) % 7;
        const QDate date = start.addDays(day);
        // The program's short day names, as every other page writes them ("Di", not Qt's "Di.").
        const QString label = DateTimeExtensions::DayOfWeekToString(static_cast<DayOfWeek>(weekday), true) +
                              u' ' + QString::number(date.day());
        m_days.push_back(QVariantMap{
            {QStringLiteral("date"), date},
            {QStringLiteral("label"), label},
            {QStringLiteral("dayNumber"), QString::number(date.day())},
            {QStringLiteral("state"), static_cast<int>(DateTimeHelper::GetDayState(locale, weekday))}});
    }
    // This is the change signal of the days property, so it comes after the list is complete.
    emit weekRebuilt();
}

void CalendarLayout::UpdateItems()
{
    if (!m_complete) {
        return;
    }
    // A week given just before its items is laid out with them, once.
    TakePendingWeek();
    // Must come after TakePendingWeek, which sets this flag; cleared earlier, it would make the
    // queued step lay the same items out again.
    m_pendingItems = false;
    std::vector<AppointmentSpan> spans;
    if (m_canBuildItems) {
        spans.reserve(m_entries.size());
        // One span is added per entry and in the same order, so the ItemIndex of a placed item is
        // also its position in m_entries. Leaving an entry out here would shift the indexes behind
        // it.
        for (const Entry& entry : m_entries) {
            spans.push_back(entry.Span);
        }
    }
    m_layout = AppointmentLayout::LayoutWeek(spans, WeekStart(), m_daysPerWeek);

    std::vector<CalendarItemModel::Row> rows;
    rows.reserve(m_layout.Placed.size());
    for (const PlacedAppointment& placed : m_layout.Placed) {
        const Entry& entry = m_entries[static_cast<std::size_t>(placed.ItemIndex)];
        const AppointmentGroup& group = m_layout.Days[static_cast<std::size_t>(placed.Day)]
                                            .Groups[static_cast<std::size_t>(placed.Group)];
        rows.push_back({placed, group.Begin, group.Length, entry.Item, entry.Begin, entry.End,
                        entry.BeginText, entry.Text, entry.Color});
    }
    // Only the rows for the model are put in item order. m_layout.Placed keeps the order of the
    // layout, which selectNext walks through.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.Placed.ItemIndex < b.Placed.ItemIndex; });
    m_model.SetRows(std::move(rows));
    // The rows have just been replaced, so the model is told the selected index again.
    MarkSelection();
}

void CalendarLayout::UpdateFullDayItems()
{
    if (!m_complete) {
        return;
    }
    TakePendingWeek();
    m_pendingFullDayItems = false;
    const QVariantList items = ToList(m_fullDayItemsValue);
    const QDate start = WeekStart();
    QList<QVariantList> perDay(m_daysPerWeek);
    for (const QVariant& value : items) {
        const QVariant item = PlainValue(value);
        // Only an item on the midnight of a shown day has a place; a time of day never matches.
        const QDateTime day = ToDateTime(ReadMember(item, "day"));
        if (!day.isValid() || day.time() != QTime(0, 0)) {
            continue;
        }
        // Counts days from the start of the week: with a start on the 3rd, an item on the 5th goes
        // to day 2, while one on the 2nd gives -1 and is left out.
        const qint64 index = start.daysTo(day.date());
        if (index >= 0 && index < m_daysPerWeek) {
            perDay[index].push_back(item);
        }
    }
    m_fullDays.clear();
    for (const QVariantList& day : perDay) {
        // push_back nests the list of the day as one element, where append would join the lists
        // together. Days without items stay as empty lists, so a position in m_fullDays is a day
        // index.
        m_fullDays.push_back(day);
    }
    emit fullDaysChanged();
}

void CalendarLayout::MarkSelection()
{
    m_model.SetSelectedItemIndex(m_selectedIndex);
}

// Gives the first entry equal to the item, or -1. For equal items listed twice the earlier one is
// found.
int CalendarLayout::indexOf(const QVariant& item) const
{
    const QVariant plain = PlainValue(item);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Item == plain) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CalendarLayout::StoreSelectedItem(const QVariant& item)
{
    // QVariant may compare values of different numeric types as equal, such as 1 and 1.0, so the
    // type must match too before the change is skipped.
    if (item == m_selectedItem && item.metaType() == m_selectedItem.metaType()) {
        return;
    }
    m_selectedItem = item;
    emit selectedItemChanged();
}

void CalendarLayout::StoreSelectedIndex(int index)
{
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

// Reports the entry at this index and makes it the selected item. An index outside the entries is
// reported as -1 with an empty item, which also clears the stored item.
void CalendarLayout::RaiseSelectionChanged(int index)
{
    const bool inRange = index >= 0 && index < static_cast<int>(m_entries.size());
    const QVariant item = inRange ? m_entries[static_cast<std::size_t>(index)].Item : QVariant();
    emit selectionChanged(item, inRange ? index : -1);
    StoreSelectedItem(item);
}

void CalendarLayout::setSelectedIndex(int index)
{
    if (index == m_selectedIndex) {
        return;
    }
    // The index is stored before the other signals go out, so a handler that sets the same index
    // again returns at the first test. It is stored as given, even past the end of the entries.
    StoreSelectedIndex(index);
    MarkSelection();
    if (m_autoScroll && index >= 0) {
        emit scrollIntoViewRequested(index);
    }
    RaiseSelectionChanged(index);
}

void CalendarLayout::setSelectedItem(const QVariant& value)
{
    const QVariant item = PlainValue(value);
    // Clearing the item alone keeps the selection, as a host that unbinds it expects.
    if (item.isNull() || !item.isValid()) {
        // The index and the mark in the model stay untouched, and selectionChanged is not emitted.
        StoreSelectedItem(QVariant());
        return;
    }
    if (item == m_selectedItem) {
        return;
    }
    // An item that is not in the list is still stored as the selected item, with index -1 and
    // without a scroll request.
    const int index = indexOf(item);
    StoreSelectedItem(item);
    StoreSelectedIndex(index);
    MarkSelection();
    if (m_autoScroll && index >= 0) {
        emit scrollIntoViewRequested(index);
    }
    // Emitted here and not through RaiseSelectionChanged, which would replace an item missing from
    // the list by an empty one.
    emit selectionChanged(item, index);
}

void CalendarLayout::selectNext(int step)
{
    // A key can arrive while a week change still waits; the step must go through the items of the
    // new week, not those of the old one.
    LayOutPending();
    std::vector<int> order;
    order.reserve(m_layout.Placed.size());
    for (const PlacedAppointment& placed : m_layout.Placed) {
        order.push_back(placed.ItemIndex);
    }
    const int next = KeyboardSelection::Next(order, m_selectedIndex, step);
    if (next < 0) {
        return;
    }
    // Automatic scrolling is off during the selection, so the request below is the only one. That
    // request is made whatever the setting, and also when the step lands on the item already
    // selected, where setSelectedIndex returns early.
    const bool autoScroll = std::exchange(m_autoScroll, false);
    setSelectedIndex(next);
    m_autoScroll = autoScroll;
    emit scrollIntoViewRequested(next);
}

void CalendarLayout::deleteSelected()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_entries.size()) || !m_allowDelete) {
        return;
    }
    if (QAbstractItemModel* model = ModelOf(m_itemsValue)) {
        // The host's own collection loses the item; its change notification lays the rest out again.
        if (!model->removeRows(m_selectedIndex, 1)) {
            return;
        }
    } else {
        // A plain list is not changed in place: a new list without the selected entry is given to
        // setItems, which reads it, lays it out and emits itemsChanged.
        QVariantList remaining;
        remaining.reserve(static_cast<qsizetype>(m_entries.size()) - 1);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (static_cast<int>(i) != m_selectedIndex) {
                remaining.push_back(m_entries[i].Item);
            }
        }
        setItems(remaining);
    }
    // The index now points at the item that followed; item, mark and event say the same.
    const int index = m_selectedIndex < static_cast<int>(m_entries.size()) ? m_selectedIndex : -1;
    // With five entries and index 2 deleted, index 2 stays and now means the former entry 3; with
    // index 4 deleted, four entries remain and the selection becomes -1.
    StoreSelectedIndex(index);
    MarkSelection();
    // Needed even when the index has not changed, because another item now stands at it.
    RaiseSelectionChanged(index);
}

void CalendarLayout::selectByPointer(int itemIndex)
{
    const int before = m_selectedIndex;
    // The setting is switched off only for the call below and then put back, so that a click does
    // not move the view under the pointer.
    const bool autoScroll = std::exchange(m_autoScroll, itemIndex >= 0 ? false : m_autoScroll);
    setSelectedIndex(itemIndex);
    m_autoScroll = autoScroll;
    // setSelectedIndex returned early without an event in this case, so the repeated selection is
    // reported here.
    if (itemIndex == before) {
        RaiseSelectionChanged(before);
    }
}

QVariant CalendarLayout::scrollIntoViewOffset(int index, QSizeF gridSize, QRectF visible)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        return {};
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(index)];
    if (!AppointmentLayout::IsShown(entry.Span)) {
        return {};
    }
    // This only queues the week, and does nothing if the time is the same.
    setCurrentWeek(entry.Begin);
    // The item is to be seen now: its week is laid out before the offset is taken.
    LayOutPending();
    const qint64 day = WeekStart().daysTo(entry.Begin.date());
    // The begin as a fraction of the day: an item that starts six hours into its day gives 0.25.
    const double begin = static_cast<double>(AppointmentLayout::GetDayInterval(entry.Span).Begin) /
                         static_cast<double>(DateTimeHelper::MsecsPerDay);
    const auto offset =
        ScrollArea::ScrollIntoView(static_cast<int>(day), begin, m_daysPerWeek, gridSize, visible);
    return offset ? QVariant(*offset) : QVariant();
}

// Gathers the input for ScrollArea::Update and turns its result into a map. Nothing is stored or
// scrolled here; the caller applies the size and the offset.
QVariant CalendarLayout::updateScrollArea(int beginOfTheDay, int endOfTheDay, bool forced, QSizeF viewport,
                                          double zoomFactor, QPointF currentOffset,
                                          const QVariant& lastSetOffset) const
{
    const std::vector<int> visible = GetDaysPerWeek(m_weekendIsVisible);
    ScrollArea::Input input;
    input.BeginOfTheDay = beginOfTheDay;
    input.EndOfTheDay = endOfTheDay;
    input.DaysPerWeek = m_daysPerWeek;
    input.VisibleDayCount = static_cast<int>(visible.size());
    // An offset from the start of the week. With weekend days hidden at offsets 0 and 6, five days
    // are visible and the first is 1.
    input.FirstVisibleDay = visible.empty() ? 0 : visible.front();
    input.Forced = forced;
    input.Viewport = viewport;
    input.ZoomFactor = zoomFactor;
    input.CurrentOffset = currentOffset;
    // A value that is not a point, such as undefined, leaves LastSetOffset at its default.
    if (lastSetOffset.canConvert<QPointF>()) {
        input.LastSetOffset = lastSetOffset.toPointF();
    }
    const auto result = ScrollArea::Update(input);
    if (!result) {
        return QVariantMap();
    }
    QVariantMap map{{QStringLiteral("width"), result->GridSize.width()},
                    {QStringLiteral("height"), result->GridSize.height()}};
    // x and y are present only when there is an offset to apply, so their absence means that the
    // view keeps its position.
    if (result->Offset) {
        map.insert(QStringLiteral("x"), result->Offset->x());
        map.insert(QStringLiteral("y"), result->Offset->y());
    }
    return map;
}

// The converter keeps its state from one call to the next, so the calls of one gesture belong
// together and endGesture must come before the next gesture starts.
QPointF CalendarLayout::dampOffset(QPointF offset, double threshold)
{
    return m_damping.Convert(offset, threshold);
}

void CalendarLayout::endGesture()
{
    m_damping.Reset();
}

void CalendarLayout::queueStep()
{
    m_stepDue.Queue();
}

} // namespace vellora
