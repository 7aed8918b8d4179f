/*
 * Turns a week's timed items into rows, overlap groups and columns for each day, as fractions that
 * fit whatever pixel size the view has. LayoutWeek leaves out what isn't shown, puts the rest into
 * days, sorts each day by begin and hands it to LayoutDay, which chooses columns first and then
 * cuts the day into groups. Both steps read the items once from front to back, so they give wrong
 * columns and groups if the sort is missing. Nothing is kept between calls.
 */
#include "appointmentlayout.h"

#include "datetimehelper.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace vellora {

namespace {

constexpr std::int64_t Day = DateTimeHelper::MsecsPerDay;

struct DayItem
{
    // Index into the caller's whole span, with the left-out items counted, so a placed item can be
    // matched to its source.
    int ItemIndex;
    AppointmentLayout::DayInterval Interval;
    int Column = 0;
};

double Fraction(std::int64_t msecs)
{
    return static_cast<double>(msecs) / static_cast<double>(Day);
}

// First fit: each item takes the leftmost column whose items have all ended when it begins. Items come
// sorted by begin, so a column is free exactly when its last item has ended; two heaps find the
// leftmost free column in O(log n).
void ChooseColumns(std::vector<DayItem>& items)
{
    using Busy = std::pair<std::int64_t, int>; // end of a column's last item, column
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    int columns = 0;
    for (DayItem& item : items) {
        // An end equal to the begin counts as ended, so 9:00-10:00 and 10:00-11:00 share a column.
        // A freed column stays free for later items until one takes it, because none of them
        // begins earlier.
        while (!busy.empty() && busy.top().first <= item.Interval.Begin) {
            free.push(busy.top().second);
            busy.pop();
        }
        // With 9:00-11:00, 9:30-10:00 and 10:00-10:30 the columns are 0, 1 and 1: at 10:00 column
        // 0 is still busy and column 1 has just come free.
        if (free.empty()) {
            item.Column = columns++;
        } else {
            item.Column = free.top();
            free.pop();
        }
        busy.emplace(item.Interval.End, item.Column);
    }
}

// Rows of one column of a group, relative to the group; the last row fills it up.
std::vector<LayoutRow> ColumnRows(const std::vector<const DayItem*>& column, std::int64_t groupBegin,
                                  std::int64_t groupLength)
{
    std::vector<LayoutRow> rows;
    // The group length is above zero because a shown item always covers some time, so the division
    // holds.
    const auto relative = [groupLength](std::int64_t msecs) {
        return static_cast<double>(msecs) / static_cast<double>(groupLength);
    };
    std::int64_t previous = 0;
    for (const DayItem* item : column) {
        const std::int64_t begin = item->Interval.Begin - groupBegin;
        // For those three items, column 1 of the 9:00-11:00 group becomes four rows of 0.25:
        // empty, item, item, empty.
        if (begin > previous) {
            rows.push_back({relative(begin - previous), -1});
        }
        rows.push_back({relative(item->Interval.End - item->Interval.Begin), item->ItemIndex});
        previous = item->Interval.End - groupBegin;
    }
    if (previous < groupLength) {
        rows.push_back({relative(groupLength - previous), -1});
    }
    return rows;
}

// Fills one day's layout and appends its items to the list shared by the whole week. Rows and
// groups are built in step, each filled row naming its group by index.
void LayoutDay(std::vector<DayItem>& items, int day, DayLayout& layout,
               std::vector<PlacedAppointment>& placed)
{
    ChooseColumns(items);
    std::int64_t previousEnd = 0;
    std::size_t i = 0;
    while (i < items.size()) {
        const std::int64_t groupBegin = items[i].Interval.Begin;
        // A group runs on while the next item overlaps it, starts right at its end, or had to take a
        // column other than the first.
        std::int64_t groupEnd = items[i].Interval.End;
        int columnCount = items[i].Column + 1;
        std::size_t next = i + 1;
        for (; next < items.size(); ++next) {
            const DayItem& item = items[next];
            if (item.Column == 0 && item.Interval.Begin > groupEnd) {
                break;
            }
            // A long item can outlast later ones: after 9:00-12:00, an item at 9:30-10:00 must not
            // pull the group's end back to 10:00.
            groupEnd = std::max(groupEnd, item.Interval.End);
            columnCount = std::max(columnCount, item.Column + 1);
        }
        // Only a first group that begins at midnight gets no empty row before it; later groups
        // begin after the previous end.
        if (groupBegin > previousEnd) {
            layout.Rows.push_back({Fraction(groupBegin - previousEnd), -1});
        }
        // Read before the group is stored below, so the size is the index the group will get.
        const int groupIndex = static_cast<int>(layout.Groups.size());
        layout.Rows.push_back({Fraction(groupEnd - groupBegin), groupIndex});

        // The columns point into items, which must not grow or be reordered while they are in use.
        std::vector<std::vector<const DayItem*>> columns(static_cast<std::size_t>(columnCount));
        for (std::size_t k = i; k < next; ++k) {
            columns[static_cast<std::size_t>(items[k].Column)].push_back(&items[k]);
        }
        AppointmentGroup group{Fraction(groupBegin), Fraction(groupEnd - groupBegin), columnCount, {}};
        group.Columns.reserve(columns.size());
        for (int column = 0; column < columnCount; ++column) {
            const auto& members = columns[static_cast<std::size_t>(column)];
            group.Columns.push_back(members.empty() ? std::vector<LayoutRow>{}
                                                    : ColumnRows(members, groupBegin, groupEnd - groupBegin));
            for (const DayItem* item : members) {
                // Top and height are fractions of the day here, while the same item's row in its
                // column is a fraction of the group.
                placed.push_back(
                    {item->ItemIndex, day, groupIndex, column, columnCount, Fraction(item->Interval.Begin),
                     Fraction(item->Interval.End - item->Interval.Begin), item->Interval.ClippedAtEnd});
            }
        }
        layout.Groups.push_back(std::move(group));
        previousEnd = groupEnd;
        i = next;
    }
    if (items.empty()) {
        layout.Rows.push_back({1.0, -1});
    } else if (previousEnd < Day) {
        // A last group that ends exactly at midnight already fills the day.
        layout.Rows.push_back({Fraction(Day - previousEnd), -1});
    }
}

} // namespace

bool AppointmentLayout::IsShown(const AppointmentSpan& item)
{
    // An end before the begin passes on purpose; GetDayInterval gives such an item a length.
    return item.HasBegin && item.HasEnd && item.End != item.Begin;
}

AppointmentLayout::DayInterval AppointmentLayout::GetDayInterval(const AppointmentSpan& item)
{
    // The remainder is made non-negative first, because % keeps the sign: a begin one hour before
    // the epoch gives 23 hours into the previous day, not minus one.
    const std::int64_t midnight = item.Begin - (((item.Begin % Day) + Day) % Day);
    DayInterval interval;
    interval.Begin = item.Begin - midnight;
    // A reversed item at 23:50 would end at 24:05 and is cut to 24:00, leaving ten minutes. It is
    // marked as clipped even when it stays within the day.
    const std::int64_t end = item.End < item.Begin ? item.Begin + ReversedItemMsecs : item.End;
    interval.End = std::min(end - midnight, Day);
    interval.ClippedAtEnd = item.End < item.Begin || item.End - midnight > Day;
    return interval;
}

WeekLayout AppointmentLayout::LayoutWeek(std::span<const AppointmentSpan> items, QDate weekStart,
                                         int daysPerWeek)
{
    WeekLayout week;
    const int days = std::max(0, daysPerWeek);
    week.Days.resize(static_cast<std::size_t>(days));
    // A week holds seven days even when more columns are shown; the rest of the columns stay empty.
    const int daysWithItems = std::min(days, 7);
    const std::int64_t weekBegin = DateTimeHelper::WallClockMsecs(weekStart);

    std::vector<std::vector<DayItem>> perDay(static_cast<std::size_t>(daysWithItems));
    for (std::size_t index = 0; index < items.size(); ++index) {
        const AppointmentSpan& item = items[index];
        // Earlier begins must go before the division below, which rounds toward zero and would put
        // the evening before the week on day 0.
        if (!IsShown(item) || item.Begin < weekBegin) {
            continue;
        }
        const std::int64_t day = (item.Begin - weekBegin) / Day;
        if (day >= daysWithItems) {
            continue;
        }
        perDay[static_cast<std::size_t>(day)].push_back({static_cast<int>(index), GetDayInterval(item)});
    }
    for (int day = 0; day < days; ++day) {
        if (day < daysWithItems) {
            auto& dayItems = perDay[static_cast<std::size_t>(day)];
            // Equal begins keep the order of the items.
            std::stable_sort(dayItems.begin(), dayItems.end(), [](const DayItem& a, const DayItem& b) {
                return a.Interval.Begin < b.Interval.Begin;
            });
            // Empty days are laid out too and get one empty row. Going through the days in order
            // keeps Placed in reading order.
            LayoutDay(dayItems, day, week.Days[static_cast<std::size_t>(day)], week.Placed);
        } else {
            week.Days[static_cast<std::size_t>(day)].Rows.push_back({1.0, -1});
        }
    }
    return week;
}

} // namespace vellora
