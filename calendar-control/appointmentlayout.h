#pragma once

#include <QDate>

#include <cstdint>
#include <span>
#include <vector>

namespace vellora {

// One timed item as the week view reads it: wall-clock milliseconds (DateTimeHelper::WallClockMsecs),
// or no value where the item left its begin or end unset.
struct AppointmentSpan
{
    std::int64_t Begin = 0;
    std::int64_t End = 0;
    bool HasBegin = false;
    bool HasEnd = false;
};

// A star-sized row: its weight is a fraction of the day (or of its group), and it holds an entry
// (a group of the day, or an item of a group column) or nothing.
struct LayoutRow
{
    double Weight = 0;
    int Entry = -1;
    friend bool operator==(const LayoutRow&, const LayoutRow&) = default;
};

// Items that overlap, directly or through others, share one group and split its width into columns.
struct AppointmentGroup
{
    double Begin = 0;  // fraction of the day
    double Length = 0; // fraction of the day
    int ColumnCount = 1;
    std::vector<std::vector<LayoutRow>> Columns; // rows relative to the group; entries are item indexes
};

struct DayLayout
{
    std::vector<LayoutRow> Rows; // add up to the whole day; entries are indexes into Groups
    std::vector<AppointmentGroup> Groups;
};

// Where one shown item lies, as fractions that the view scales to pixels.
struct PlacedAppointment
{
    int ItemIndex = -1;
    int Day = 0;
    int Group = 0; // index into the day's groups
    int Column = 0;
    int ColumnCount = 1;
    double Top = 0;            // fraction of the day
    double Height = 0;         // fraction of the day
    bool ClippedAtEnd = false; // runs past midnight, or ends before it begins
    friend bool operator==(const PlacedAppointment&, const PlacedAppointment&) = default;
};

struct WeekLayout
{
    std::vector<DayLayout> Days;
    // In reading order: day by day, group by group, column by column, by time. Keyboard selection
    // walks this list, so it must not change between key presses unless the items change.
    std::vector<PlacedAppointment> Placed;
};

// Places the timed items of one week: which day, which overlap group, which column, and the
// fractions of the day they cover. Needs no window and no pixel size.
class AppointmentLayout
{
public:
    // Items whose end lies before their begin are still shown, this long, so that they can be found and
    // corrected rather than silently missing.
    static constexpr std::int64_t ReversedItemMsecs = 15LL * 60 * 1000;

    // Lays out every item that begins in the week starting at weekStart, on one of the first
    // daysPerWeek days. Items with an unset begin or end, or an end equal to the begin, are not shown.
    static WeekLayout LayoutWeek(std::span<const AppointmentSpan> items, QDate weekStart, int daysPerWeek);

    // The part of the day an item covers, in milliseconds since its midnight: begin in [0, day),
    // end in (begin, day], cut at midnight when it runs into the next day.
    struct DayInterval
    {
        std::int64_t Begin = 0;
        std::int64_t End = 0;
        bool ClippedAtEnd = false;
    };
    static bool IsShown(const AppointmentSpan& item);
    static DayInterval GetDayInterval(const AppointmentSpan& item);
};

} // namespace vellora
